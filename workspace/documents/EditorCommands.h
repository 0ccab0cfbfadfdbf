#pragma once
// The Edit and Search commands that need more than one editor operation, and the view
// options: the find, replace and go-to-line dialogs, Find Next, printing, the editor font,
// word wrap and line numbers. Each acts on the active document or on the one editor view,
// so the view options hold for all four documents.
//
// Owns the three search dialogs (made on first use, kept with their fields between uses) and
// the texts searched for before; the view and the document slots belong to the main window.

#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "workspace/editor/TextSearch.h"

class QWidget;

namespace tw {

// Tells the user what a search that found nothing came to, in a box of its own: the notice
// for nothing found, the error for a search that could not run. Nothing for a match.
void TellSearchOutcome(const SearchResult& result);

class TDCMemo;
class TDocumentSlots;
class TFindDialog;
class TGoToLineDialog;
class TMemoSource;
class TReplaceDialog;

class TEditorCommands : public QObject {
    Q_OBJECT
  public:
    // `dialogParent` is the window the dialogs belong to (the main window).
    TEditorCommands(TDocumentSlots& documents, QWidget* dialogParent, QObject* parent = nullptr);

    // The dialogs are modal: they block the main window but not the caller, and act when
    // closed with OK (or Replace All).
    void ShowFindDialog();
    void ShowReplaceDialog();
    void ShowGoToLineDialog();
    // Repeats the last search; before any search it opens the find dialog.
    void FindNext();
    // The print dialog, then the active document printed with its colours.
    void PrintDocument();
    // The font dialog: Apply shows a font in the editor at once; OK keeps it and stores it
    // (fontcolor, fontname, fontsize); Cancel goes back to the font the editor had before.
    void ChooseFont();
    // Word wrap on (horizontal scrolling limited to 50 columns) or off (512); the new state.
    bool ToggleWordWrap();
    // Line numbers in place of the gutter, or the white gutter back; the new state.
    bool ToggleLineNumbers();

    // The dialogs, once shown (for tests and screenshots).
    TFindDialog* FindDialog() const { return find_; }
    TReplaceDialog* ReplaceDialog() const { return replace_; }
    TGoToLineDialog* GoToLineDialog() const { return goToLine_; }
    // The font the font dialog shows next.
    QFont DialogFont() const { return dialogFont_; }

    // The question asked before each replacement when "Prompt on replace" is on.
    static QString ReplaceQuestion(const QString& text);
    // The status text after replacing.
    static QString ReplacedText(int count);

  private:
    TMemoSource* active() const;
    void findAccepted();
    void replaceAccepted();
    void goToLineAccepted();
    void backToEditor();

    TDocumentSlots& slots_;
    TDCMemo& view_;
    QPointer<QWidget> dialogParent_;
    // The dialogs are children of the dialog parent, made on first use.
    TFindDialog* find_ = nullptr;
    TReplaceDialog* replace_ = nullptr;
    TGoToLineDialog* goToLine_ = nullptr;
    QString lastSearch_;  // what Find Next looks for
    QStringList searched_, replacedWith_;
    QFont dialogFont_;
    QColor dialogColor_ = Qt::black;
};

// A colour as the settings store colour constants: "clRed" for the sixteen named colours,
// else "$00BBGGRR" (blue, green, red in hexadecimal).
QString ColorConstantText(const QColor& colour);

}  // namespace tw
