#pragma once
// Every question the program puts to the user goes through this one seam: message and
// confirmation boxes, the general error box, file, font, colour, folder and print dialogs,
// the go-to-line input and the short beep. The real implementation shows Qt dialogs; tests
// install a scripted one that answers from a queue and records what was shown.
//
// The boxes show their texts as plain text: a box often quotes a path, a file name or a
// server's reply. A box or dialog opens over the dialog parent (the main window); a window of
// its own that asks, such as a tag dialog that stays on top, names itself with over() so that
// the box does not open behind it.

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QPrinter;
class QWidget;

namespace tw {

enum class Answer { Ok, Yes, No, Cancel };

// Which buttons a question offers.
// RestoreDiscard: Yes and No, labelled Restore and Discard.
enum class Buttons { Ok, YesNo, YesNoCancel, RestoreDiscard };

// The icon of a box: plain information, a question (confirmation), a warning or an error.
enum class BoxKind { Information, Confirmation, Warning, Error };

struct FileDialogSpec {
    QString title;
    QString filter;         // "HTML Documents|*.htm;*.html|All Files|*.*" (pairs split by '|')
    QString defaultSuffix;  // "html", added when the chosen name has none
    QString directory;      // start folder; empty: the dialog's own choice
    // Adds to the real dialog before it shows (the picture dialogs' preview); not called by
    // scripted prompts.
    std::function<void(QFileDialog&)> extend;
};

// A drop-down list a save dialog shows under its file name (an encoding, a line break).
struct DialogChoice {
    QString label;  // "Encoding:"
    QStringList items;
    int current = 0;  // the item chosen when the dialog opens
};

// What a save dialog with choices ended with: the path (empty when cancelled) and the item
// picked in each list, in the order of the lists.
struct SaveChoice {
    QString path;
    QList<int> chosen;
};

// Answer of the font dialog: whether OK was pressed, and the font and colour it ended with.
// Fonts applied before that were handed to the apply callback as Apply was pressed.
struct FontChoice {
    bool accepted = false;
    QFont font;
    QColor color;
};

class PromptsOver;

class Prompts {
  public:
    virtual ~Prompts() = default;

    // A box with an OK button. `title` empty: the application title.
    virtual void message(const QString& text, BoxKind kind = BoxKind::Information,
                         const QString& title = QString()) = 0;
    // A question; the answer is one of the offered buttons.
    virtual Answer ask(const QString& text, Buttons buttons, BoxKind kind = BoxKind::Confirmation,
                       const QString& title = QString()) = 0;
    // The application's general error box for an error that escaped a handler.
    virtual void error(const QString& text) = 0;
    // File dialogs: the chosen path, or an empty string when cancelled.
    virtual QString openFile(const FileDialogSpec& spec) = 0;
    virtual QString saveFile(const FileDialogSpec& spec) = 0;
    // The save dialog with drop-down lists of `choices` under the file name. Without a dialog
    // of its own for them, the prompts ask saveFile and answer each list's current item.
    virtual SaveChoice saveFileWithChoices(const FileDialogSpec& spec,
                                           const QList<DialogChoice>& choices);
    // Folder dialog: the chosen folder, or empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& start) = 0;
    // Font dialog with an Apply button; `onApply` runs for every press of Apply.
    virtual FontChoice chooseFont(const QFont& initial, const QColor& initialColor,
                                  const std::function<void(const QFont&)>& onApply) = 0;
    // Colour dialog: the chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;
    // Print dialog: true when the user asked to print (the printer is then set up).
    virtual bool choosePrinter(QPrinter& printer) = 0;
    // A small input box for a whole number; nothing when cancelled.
    virtual std::optional<int> askInteger(const QString& title, const QString& label, int value,
                                          int min, int max) = 0;
    // The short error sound.
    virtual void beep() = 0;

    // The prompts in use. Until one is installed, the Qt dialogs.
    static Prompts& get();
    // Installs `prompts` (the program keeps it); nullptr goes back to the Qt dialogs.
    static void install(std::unique_ptr<Prompts> prompts);

    // The widget dialogs are parented to (the main window once it exists).
    static void setDialogParent(QWidget* parent);
    static QWidget* dialogParent();

    // The prompts for one call whose box or dialog opens over the window of `asking` (nullptr:
    // over the usual parent):  Prompts::over(this)->error(text);
    static PromptsOver over(QWidget* asking);
};

// The prompts with another dialog parent until the end of the statement that made it (see
// Prompts::over).
class PromptsOver {
  public:
    explicit PromptsOver(QWidget* asking);
    ~PromptsOver();
    PromptsOver(const PromptsOver&) = delete;
    PromptsOver& operator=(const PromptsOver&) = delete;

    Prompts* operator->() const { return &Prompts::get(); }

  private:
    QPointer<QWidget> previous_;
    bool changed_ = false;
};

// Splits a filter of the form "Name|pattern;pattern|Name|pattern" into Qt's
// "Name (pattern pattern);;Name (pattern)" notation.
QString QtFilterFromPairs(const QString& pairs);

}  // namespace tw
