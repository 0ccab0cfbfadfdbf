#pragma once
// The editor's own find, replace and go-to-line dialogs. They only collect what the user asks
// for: the text, the shared search settings, the line. The editor commands (EditorCommands.h)
// show them and run the search through the editor adapter. Each is made once and keeps its
// fields between uses.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "workspace/editor/EditorAdapter.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace tw {

// The options the find and replace dialogs share: case, whole words, regular expressions,
// direction, scope and origin.
class TSearchOptions : public QWidget {
    Q_OBJECT
  public:
    explicit TSearchOptions(QWidget* parent = nullptr);
    void Load(const SearchSettings& settings);
    SearchSettings Settings() const;

    QCheckBox* ckCaseSensitive = nullptr;
    QCheckBox* ckWholeWords = nullptr;
    QCheckBox* ckRegularExpression = nullptr;
    QRadioButton* radioForward = nullptr;
    QRadioButton* radioBackward = nullptr;
    QRadioButton* radioGlobal = nullptr;
    QRadioButton* radioSelectedText = nullptr;
    QRadioButton* radioFromCursor = nullptr;
    QRadioButton* radioEntireScope = nullptr;
};

// "Find Text": the text to find (with the texts searched before) and the options.
class TFindDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TFindDialog(QWidget* parent = nullptr);
    // Fills the fields before showing: `text` first, the earlier texts below it.
    void Prepare(const QString& text, const QStringList& history, const SearchSettings& settings);
    QString Text() const;
    SearchSettings Settings() const { return options_->Settings(); }

    QComboBox* cboFindText = nullptr;
    QPushButton* rbtnOkay = nullptr;
    QPushButton* rbtnCancel = nullptr;
    TSearchOptions* Options() const { return options_; }

  private:
    TSearchOptions* options_ = nullptr;
};

// "Replace Text": the text to find, its replacement, the options and "Prompt on replace".
// OK replaces the next match, "Replace All" every match.
class TReplaceDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TReplaceDialog(QWidget* parent = nullptr);
    void Prepare(const QString& text, const QStringList& history, const QString& replacement,
                 const QStringList& replacements, const SearchSettings& settings);
    QString Text() const;
    QString Replacement() const;
    SearchSettings Settings() const { return options_->Settings(); }
    bool PromptOnReplace() const;
    bool ReplaceAll() const { return all_; }  // the dialog closed with "Replace All"

    QComboBox* cboFindText = nullptr;
    QComboBox* cboReplaceText = nullptr;
    QCheckBox* ckPrompt = nullptr;
    QPushButton* rbtnOkay = nullptr;
    QPushButton* rbtnReplaceAll = nullptr;
    QPushButton* rbtnCancel = nullptr;
    TSearchOptions* Options() const { return options_; }

  private:
    TSearchOptions* options_ = nullptr;
    bool all_ = false;
};

// "Go to Line Number": a line number from 1 to the document's last line.
class TGoToLineDialog : public QDialog {
    Q_OBJECT
  public:
    explicit TGoToLineDialog(QWidget* parent = nullptr);
    void Prepare(int line, int lastLine);  // both counted from 1
    int Line() const;                      // counted from 1

    QSpinBox* EditLine = nullptr;
    QPushButton* rbtnOkay = nullptr;
    QPushButton* rbtnCancel = nullptr;
};

// Puts `text` at the head of a list of earlier texts (no duplicates, at most 16 kept).
QStringList WithHistory(const QStringList& history, const QString& text);

}  // namespace tw
