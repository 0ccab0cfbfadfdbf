#pragma once
// Prompts for tests: every box and dialog is answered from a script and recorded. A question
// with no scripted answer fails the test (and answers Cancel) instead of hanging.
//
// The script must fit the test exactly. When the prompts are dropped (at the end of every test,
// or when a test installs fresh ones) the test fails if
//  - the general error box was shown and the test did not take it with takeErrors(), or
//  - scripted answers are left over (a question the test expected was never asked).

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointer>
#include <QQueue>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "base/Prompts.h"

namespace tw::test {

struct Shown {
    QString what;  // "message", "ask", "error", "open", "save", "folder", "font", "color",
                   // "print", "integer", "beep"
    QString text;  // the box's text, or the dialog's title
    QString title;
    BoxKind kind = BoxKind::Information;
    Buttons buttons = Buttons::Ok;
    FileDialogSpec file;               // for "open" and "save"
    QList<DialogChoice> choices = {};  // the lists a save dialog showed
    // The window it opened over: the prompts' dialog parent at the time (see Prompts::over).
    QPointer<QWidget> over = nullptr;
};

class ScriptedPrompts final : public Prompts {
  public:
    ScriptedPrompts() = default;
    ScriptedPrompts(const ScriptedPrompts&) = delete;
    ScriptedPrompts& operator=(const ScriptedPrompts&) = delete;
    // Fails the running test on an untaken error box or an unused answer (see above).
    ~ScriptedPrompts() override;

    // Scripted answers, used in order.
    QQueue<Answer> answers;
    QQueue<QString> files;  // open / save / folder dialogs; "" = cancelled
    QQueue<std::optional<QColor>> colors;
    QQueue<FontChoice> fonts;
    QQueue<std::optional<int>> integers;
    QQueue<bool> printers;
    // The items picked in a save dialog's lists, one entry per dialog that has lists; when
    // none is scripted, the lists keep their current items.
    QQueue<QList<int>> saveChoices;

    // What was shown, in order.
    QList<Shown> shown;

    // With `modal`, every box and dialog lets the program's posted events run while it is
    // open, as a real one does; `overlapped` counts those that opened while another was open.
    bool modal = false;
    int overlapped = 0;

    void message(const QString& text, BoxKind kind, const QString& title) override;
    Answer ask(const QString& text, Buttons buttons, BoxKind kind, const QString& title) override;
    void error(const QString& text) override;
    QString openFile(const FileDialogSpec& spec) override;
    QString saveFile(const FileDialogSpec& spec) override;
    SaveChoice saveFileWithChoices(const FileDialogSpec& spec,
                                   const QList<DialogChoice>& choices) override;
    QString chooseFolder(const QString& title, const QString& start) override;
    FontChoice chooseFont(const QFont& initial, const QColor& initialColor,
                          const std::function<void(const QFont&)>& onApply) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
    bool choosePrinter(QPrinter& printer) override;
    std::optional<int> askInteger(const QString& title, const QString& label, int value, int min,
                                  int max) override;
    void beep() override;

    // The texts of everything shown of one kind ("message", "ask", "error", ...).
    QStringList texts(const QString& what) const;
    int count(const QString& what) const;

    // The texts of the general error boxes shown since the last call: the test expected them.
    // Check what it returns; an error box nobody takes fails the test.
    QStringList takeErrors();

  private:
    void record(Shown what);  // notes the window it opens over, and adds it to `shown`
    qsizetype errorsTaken_ = 0;
    int open_ = 0;
};

// Installs a fresh ScriptedPrompts as the program's prompts and returns it.
ScriptedPrompts& InstallScriptedPrompts();

// A fresh, empty folder for this test's settings (XDG_CONFIG_HOME points at it).
QString TestConfigHome();

}  // namespace tw::test
