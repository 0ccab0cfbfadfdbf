/*
 * Tests the command line three ways. A table feeds arguments to ParseCommandLine. The built
 * program is run as a child process with no display, checking what it prints and its exit code.
 * Files are opened through the running main window, by OpenFiles and by drag and drop.
 * OpenFilesTest starts the program and a temporary folder for each test. Tests that expect boxes
 * install scripted prompts first, so errors and messages are recorded instead of shown, and the
 * checks read them back in the order they appeared.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUrl>

#include "app/CommandLine.h"
#include "app/FileDrop.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

using Action = CommandLine::Action;

// One row of the parse table. The expected files are written relative to /home/u and made absolute
// by the test before comparing.
struct ParseCase {
    QStringList args;  // after the program name
    Action action;
    int exitCode;
    QStringList files;  // relative to /home/u
};

class ParseCommandLineTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseCommandLineTable, ReadsTheArguments) {
    const ParseCase& c = GetParam();
    // The program path is put in front so the arguments under test start at index 1, as in a real
    // argv; /home/u is the folder relative names resolve against.
    const CommandLine result = ParseCommandLine(
        QStringList{QStringLiteral("/usr/bin/tagwright")} + c.args, QStringLiteral("/home/u"));
    EXPECT_EQ(result.action, c.action);
    EXPECT_EQ(result.exitCode, c.exitCode);
    QStringList expected;
    for (const QString& file : c.files) {
        // Builds the expected paths, cleaned. For example "../site/a.htm" becomes
        // "/home/site/a.htm", while "/abs/b.asp" stays as it is.
        expected.append(QDir::cleanPath(QDir(QStringLiteral("/home/u")).absoluteFilePath(file)));
    }
    EXPECT_EQ(result.files, expected);
}

// Help and version end with code 0 and an unknown option ends with code 2. Both keep no files,
// even when a file follows the unknown option. Toolkit options and their values are left out of
// the file list.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCommandLineTable,
    ::testing::Values(
        ParseCase{{}, Action::Run, 0, {}},
        ParseCase{{"index.html", "about.html"}, Action::Run, 0, {"index.html", "about.html"}},
        ParseCase{{"../site/a.htm", "/abs/b.asp"}, Action::Run, 0, {"../site/a.htm", "/abs/b.asp"}},
        ParseCase{{"my page.html"}, Action::Run, 0, {"my page.html"}},
        // The toolkit's own options are its business, not ours.
        ParseCase{{"-platform", "offscreen", "a.html"}, Action::Run, 0, {"a.html"}},
        ParseCase{{"-style", "Fusion", "-reverse"}, Action::Run, 0, {}},
        // A file whose name begins with a dash, after "--".
        ParseCase{{"--", "-odd.html"}, Action::Run, 0, {"-odd.html"}},
        ParseCase{{"--help"}, Action::Exit, 0, {}}, ParseCase{{"-h"}, Action::Exit, 0, {}},
        ParseCase{{"--version"}, Action::Exit, 0, {}},
        ParseCase{{"--bogus", "a.html"}, Action::Exit, 2, {}},
        ParseCase{{"-x"}, Action::Exit, 2, {}}));

// The real program, as a shell runs it: no window for --help and --version, not even a display.
struct ProcessResult {
    // The child's exit code and both output streams, decoded with the local 8-bit encoding.
    int exitCode;
    QString out;
    QString err;
};

ProcessResult RunProgram(const QStringList& args) {
    QProcess process;
    // Every display variable is removed, so --help and --version must finish without the program
    // reaching any display platform.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(TW_PROGRAM), args);
    // Standard input is closed at once, so the child cannot block waiting to read it.
    process.closeWriteChannel();
    // A timeout only fails the expectation; the exit code and output are still read and returned.
    EXPECT_TRUE(process.waitForFinished(30000));
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

TEST(CommandLineProcess, VersionAndHelpPrintAndEndWithoutAWindow) {
    const ProcessResult version = RunProgram({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    // Exact text with its trailing newline, and nothing at all on standard error.
    EXPECT_EQ(version.out, QStringLiteral("Tagwright 1.15\n"));
    EXPECT_EQ(version.err, QString());

    const ProcessResult help = RunProgram({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("Usage: tagwright [options] [FILE...]")))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains(QStringLiteral("--version")));
    EXPECT_EQ(help.err, QString());
}

TEST(CommandLineProcess, AnUnknownOptionPrintsTheUsageToStandardErrorAndEndsWith2) {
    const ProcessResult bad =
        RunProgram({QStringLiteral("--frobnicate"), QStringLiteral("a.html")});
    // An unknown option writes nothing to standard output; its name and the usage go to standard
    // error.
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(bad.out, QString());
    EXPECT_TRUE(bad.err.contains(QStringLiteral("frobnicate")));
    EXPECT_TRUE(bad.err.contains(QStringLiteral("Usage: tagwright")));
}

// Files named on the command line, or dropped, open through the main window.
class OpenFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The folder must exist before Write puts files in it, so a failure here stops the test.
        ASSERT_TRUE(dir_.isValid());
        main_ = test::StartProgram();
    }
    QString Write(const QString& name, const QByteArray& bytes) {
        // Uses EXPECT rather than ASSERT because the helper returns a value; the path is returned
        // even when writing failed.
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QStringList Captions() const {
        // Tab captions in tab order, the first tab included.
        QStringList captions;
        for (int i = 0; i < main_->TabBar()->count(); ++i) {
            captions.append(main_->TabBar()->tabText(i));
        }
        return captions;
    }
    QString ActiveText() const { return main_->Slots()->ActiveSource()->Text(); }

    QTemporaryDir dir_;
    std::unique_ptr<TForm1> main_;
};

TEST_F(OpenFilesTest, OpenInTheOrderGiven) {
    const QString a = Write(QStringLiteral("a.html"), "<P>a</P>\n");
    const QString b = Write(QStringLiteral("b page.js"), "var b;\n");
    main_->OpenFiles({a, b});
    // The "Untitled" tab the program starts with stays first; the files follow in the order given,
    // and the last one opened becomes active.
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Untitled"), QStringLiteral("a.html"),
                                       QStringLiteral("b page.js")}));
    EXPECT_EQ(main_->Slots()->ActiveFileName(), b);
    EXPECT_EQ(ActiveText(), QStringLiteral("var b;\n"));
}

TEST_F(OpenFilesTest, AMissingFileIsReportedNothingIsCreatedAndTheOthersStillOpen) {
    auto& prompts = test::InstallScriptedPrompts();
    const QString missing = dir_.filePath(QStringLiteral("nowhere.html"));
    const QString folder = dir_.filePath(QStringLiteral("sub"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString b = Write(QStringLiteral("b.html"), "b\n");
    // A missing path and a folder each give one error, in argument order. The missing path is not
    // created, and the readable file after them still opens.
    main_->OpenFiles({missing, folder, b});
    const QStringList errors = prompts.takeErrors();
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors[0].contains(missing));
    EXPECT_TRUE(errors[1].contains(folder));
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(main_->Slots()->ActiveFileName(), b);
    EXPECT_EQ(ActiveText(), QStringLiteral("b\n"));
}

TEST_F(OpenFilesTest, TheFourDocumentLimitHolds) {
    auto& prompts = test::InstallScriptedPrompts();
    QStringList files;
    for (int i = 1; i <= 4; ++i) {
        files.append(Write(QStringLiteral("p%1.html").arg(i), "x\n"));
    }
    main_->OpenFiles(files);
    // Four files are given but only three open next to the first tab; the one message shown is the
    // four-document notice.
    EXPECT_EQ(main_->TabBar()->count(), 4);  // the first tab and three files
    ASSERT_EQ(prompts.count(QStringLiteral("message")), 1);
    EXPECT_EQ(prompts.shown.last().text, TFileCommands::kFourDocuments);
}

QMimeData* FileDrag(const QStringList& paths) {
    // Ownership of the new object passes to the caller; the tests hold it in a unique_ptr or on
    // the stack.
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls.append(QUrl::fromLocalFile(path));
    }
    data->setUrls(urls);
    return data;
}

// Sends a whole drag and drop to `target`; true when the drop was taken.
bool DropOn(QWidget* target, QMimeData* data) {
    const QPoint at(10, 10);
    // Both events are sent synchronously at point (10, 10) of the target. The result is true only
    // when the target accepted the enter and also the drop.
    QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

TEST_F(OpenFilesTest, FilesDroppedOnTheWindowOrTheEditorOpen) {
    const QString a = Write(QStringLiteral("a.html"), "A\n");
    const QString b = Write(QStringLiteral("b.html"), "B\n");
    std::unique_ptr<QMimeData> first(FileDrag({a}));
    EXPECT_TRUE(DropOn(main_.get(), first.get()));
    // Waits for the tab count rather than checking at once, so an opening done after the drop
    // event returns still counts.
    EXPECT_TRUE(test::WaitFor([&] { return main_->TabBar()->count() == 2; }));
    std::unique_ptr<QMimeData> second(FileDrag({b}));
    // The second drop goes to the editor's viewport instead of the window, and must open a file
    // there as well.
    EXPECT_TRUE(DropOn(main_->View()->viewport(), second.get()));
    EXPECT_TRUE(test::WaitFor([&] { return main_->TabBar()->count() == 3; }));
    EXPECT_EQ(Captions().mid(1), (QStringList{QStringLiteral("a.html"), QStringLiteral("b.html")}));
    EXPECT_EQ(ActiveText(), QStringLiteral("B\n"));
}

TEST(DroppedFiles, OnlyDropsOfLocalFilesOpen) {
    QMimeData text;
    text.setText(QStringLiteral("<B>bold</B>"));
    // Plain text, a web address, and a mix of local and web addresses all give an empty list, and
    // so does a null pointer; only an all-local list gives its paths, in order, with spaces kept.
    EXPECT_TRUE(DroppedFiles(&text).isEmpty());
    QMimeData web;
    web.setUrls({QUrl(QStringLiteral("https://example.com/a.html"))});
    EXPECT_TRUE(DroppedFiles(&web).isEmpty());
    QMimeData mixed;
    mixed.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.html")),
                   QUrl(QStringLiteral("https://example.com/b.html"))});
    EXPECT_TRUE(DroppedFiles(&mixed).isEmpty());
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.html")),
                   QUrl::fromLocalFile(QStringLiteral("/tmp/b c.html"))});
    EXPECT_EQ(DroppedFiles(&files),
              (QStringList{QStringLiteral("/tmp/a.html"), QStringLiteral("/tmp/b c.html")}));
    EXPECT_TRUE(DroppedFiles(nullptr).isEmpty());
}

TEST_F(OpenFilesTest, TextDroppedOnTheEditorStaysTheEditorsOwnDrop) {
    QMimeData text;
    text.setText(QStringLiteral("dropped"));
    // The return value is ignored here. Pending events are processed next so any queued handling
    // has run before the checks.
    DropOn(main_->View()->viewport(), &text);
    QCoreApplication::processEvents();
    // No tab is added; the dropped text goes into the editor and becomes the active document's
    // whole text.
    EXPECT_EQ(main_->TabBar()->count(), 1);
    EXPECT_EQ(ActiveText(), QStringLiteral("dropped"));
}

}  // namespace
}  // namespace tw
