/*
 * Answers each prompt the program raises from the test's public queues and records it in `shown`
 * first. Every dialog method passes a Shown entry to record(), then dequeues its answer; an empty
 * queue adds a non-fatal failure and returns a cancel-like fallback, so the test goes on instead
 * of hanging. With `modal` set, record() runs posted events while the box is "open", which lets
 * nested boxes be counted. The destructor settles the script: untaken error boxes and leftover
 * answers fail the test. takeErrors() hands out only the error texts shown since its last call.
 */
#include "tests/support/ScriptedPrompts.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <utility>

namespace tw::test {

namespace {
// Dequeues the next scripted answer. When the queue is empty it records a failure, lets the test
// continue, and returns `fallback`; for the file dialogs that is "", which means cancelled.
template <typename T>
T take(QQueue<T>& queue, const char* what, T fallback) {
    if (queue.isEmpty()) {
        ADD_FAILURE() << "no scripted answer for a " << what << " dialog";
        return fallback;
    }
    return queue.dequeue();
}
}  // namespace

void ScriptedPrompts::record(Shown what) {
    // The parent is read before the entry is stored, so each entry keeps the window that was
    // current when it opened.
    what.over = dialogParent();
    shown.append(std::move(what));
    if (modal) {
        // A real box runs the event loop until it is answered: what the program posted
        // meanwhile runs now, and a box it opens stands over this one.
        if (++open_ > 1) {
            ++overlapped;
        }
        QCoreApplication::processEvents();
        // open_ is lowered only after the events have run. A box opened by one of those events
        // therefore sees open_ at 2 or more: the first box sets open_ to 1, a nested one raises it
        // to 2, and overlapped becomes 1.
        --open_;
    }
}

ScriptedPrompts::~ScriptedPrompts() {
    // Untaken error boxes are reported even when the test already failed or was skipped, because
    // this check runs before the early return.
    const QStringList untaken = takeErrors();
    for (const QString& text : untaken) {
        ADD_FAILURE() << "unexpected error box: " << text.toStdString();
    }
    // After a failure or a skip the rest of the script was never reached; saying so adds noise.
    if (::testing::Test::HasFailure() || ::testing::Test::IsSkipped()) {
        return;
    }
    // Reports each queue that still holds answers, with its count.
    const auto unused = [](qsizetype left, const char* what) {
        if (left > 0) {
            ADD_FAILURE() << left << " scripted " << what << " left unused";
        }
    };
    unused(answers.size(), "answer(s) to questions");
    unused(files.size(), "file or folder choice(s)");
    unused(colors.size(), "colour choice(s)");
    unused(fonts.size(), "font choice(s)");
    unused(integers.size(), "number input(s)");
    unused(printers.size(), "print dialog answer(s)");
    unused(saveChoices.size(), "save dialog list choice(s)");
}

void ScriptedPrompts::message(const QString& text, BoxKind kind, const QString& title) {
    record({"message", text, title, kind, Buttons::Ok, {}});
}

Answer ScriptedPrompts::ask(const QString& text, Buttons buttons, BoxKind kind,
                            const QString& title) {
    record({"ask", text, title, kind, buttons, {}});
    if (answers.isEmpty()) {
        ADD_FAILURE() << "no scripted answer for the question: " << text.toStdString();
        // The fallback matches the buttons: YesNo gives No, and any other set gives Cancel.
        return buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
    }
    return answers.dequeue();
}

void ScriptedPrompts::error(const QString& text) {
    record({"error", text, {}, BoxKind::Error, Buttons::Ok, {}});
}

QString ScriptedPrompts::openFile(const FileDialogSpec& spec) {
    record({"open", spec.title, spec.title, BoxKind::Information, Buttons::Ok, spec});
    return take(files, "open", QString());
}

QString ScriptedPrompts::saveFile(const FileDialogSpec& spec) {
    record({"save", spec.title, spec.title, BoxKind::Information, Buttons::Ok, spec});
    return take(files, "save", QString());
}

SaveChoice ScriptedPrompts::saveFileWithChoices(const FileDialogSpec& spec,
                                                const QList<DialogChoice>& choices) {
    // The entry is built here rather than inline because `choices` must be set on it before
    // record() stores it.
    Shown shown{"save", spec.title, spec.title, BoxKind::Information, Buttons::Ok, spec};
    shown.choices = choices;
    record(shown);
    SaveChoice answer;
    answer.path = take(files, "save", QString());
    // An unscripted dialog gets an empty list, so the loop below gives every list its current
    // item.
    answer.chosen = saveChoices.isEmpty() ? QList<int>() : saveChoices.dequeue();
    // The picks are padded to one per list. With one scripted pick and three lists, lists 1 and 2
    // keep their `current` items.
    for (qsizetype i = answer.chosen.size(); i < choices.size(); ++i) {
        answer.chosen << choices[i].current;
    }
    return answer;
}

QString ScriptedPrompts::chooseFolder(const QString& title, const QString&) {
    record({"folder", title, title, BoxKind::Information, Buttons::Ok, {}});
    return take(files, "folder", QString());
}

FontChoice ScriptedPrompts::chooseFont(const QFont& initial, const QColor& initialColor,
                                       const std::function<void(const QFont&)>&) {
    record({"font", {}, {}, BoxKind::Information, Buttons::Ok, {}});
    // The fallback hands back the initial font and colour, with false as the first field.
    return take(fonts, "font", FontChoice{false, initial, initialColor});
}

std::optional<QColor> ScriptedPrompts::chooseColor(const QColor&) {
    record({"color", {}, {}, BoxKind::Information, Buttons::Ok, {}});
    return take(colors, "colour", std::optional<QColor>());
}

bool ScriptedPrompts::choosePrinter(QPrinter&) {
    record({"print", {}, {}, BoxKind::Information, Buttons::Ok, {}});
    return take(printers, "print", false);
}

std::optional<int> ScriptedPrompts::askInteger(const QString& title, const QString& label, int, int,
                                               int) {
    record({"integer", label, title, BoxKind::Information, Buttons::Ok, {}});
    return take(integers, "number input", std::optional<int>());
}

void ScriptedPrompts::beep() {
    record({"beep", {}, {}, BoxKind::Error, Buttons::Ok, {}});
}

QStringList ScriptedPrompts::texts(const QString& what) const {
    QStringList result;
    for (const Shown& s : shown) {
        if (s.what == what) {
            result << s.text;
        }
    }
    return result;
}

int ScriptedPrompts::count(const QString& what) const {
    return static_cast<int>(texts(what).size());
}

// errorsTaken_ marks how many error texts were already handed out. If three errors were shown, the
// first call returns all three and stores 3; after a fourth error, the next call returns only that
// one.
QStringList ScriptedPrompts::takeErrors() {
    const QStringList all = texts(QStringLiteral("error"));
    const QStringList fresh = all.mid(errorsTaken_);
    errorsTaken_ = all.size();
    return fresh;
}

ScriptedPrompts& InstallScriptedPrompts() {
    auto prompts = std::make_unique<ScriptedPrompts>();
    // The reference is taken before the move, because the move empties `prompts`.
    ScriptedPrompts& ref = *prompts;
    Prompts::install(std::move(prompts));
    return ref;
}

}  // namespace tw::test
