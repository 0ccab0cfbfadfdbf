// "Validate HTML" from the real main window while the checker takes its time: the window
// stays painted behind a progress window whose Cancel ends the checker, and the last report
// is gone as soon as a run starts. The checker is a fake tidy found on PATH, as the program
// finds the real one.
#include <gtest/gtest.h>

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>

#include "base/WaitProgress.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tools/HtmlCheck.h"
#include "tools/HtmlValidation.h"
#include "workspace/documents/FileCommands.h"

namespace tw {
namespace {

using test::Click;
using test::StartProgram;

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// PATH with `folder` first, for one test.
class PathWith {
  public:
    explicit PathWith(const QString& folder) : old_(qgetenv("PATH")) {
        qputenv("PATH", QFile::encodeName(folder) + ":" + old_);
    }
    ~PathWith() { qputenv("PATH", old_); }
    PathWith(const PathWith&) = delete;
    PathWith& operator=(const PathWith&) = delete;

  private:
    QByteArray old_;
};

// Runs `step` every 20 ms while the command waits, until it returns true.
class Poller {
  public:
    explicit Poller(std::function<bool()> step) : step_(std::move(step)) {
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (step_()) {
                timer_.stop();
            }
        });
        timer_.start();
    }

  private:
    std::function<bool()> step_;
    QTimer timer_;
};

// A checker that hangs: the progress window appears after half a second; the pane already
// holds nothing of the last report; pressing Cancel ends the checker's process at once and is
// reported as a stop, the pane then showing what the checker wrote before it.
TEST(ValidateHtml, CancelInTheProgressWindowEndsAHangingChecker) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("tidy.pid");
    const QString checker =
        WriteFile(dir.filePath("bin/tidy"),
                  "#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) +
                      "'\necho 'line 1 column 1 - Warning: written before the stop' > errs.txt\n"
                      "exec sleep 60\n");
    QFile::setPermissions(checker, QFile::permissions(checker) | QFile::ExeOwner);
    PathWith path(dir.filePath("bin"));
    auto main = StartProgram();
    ASSERT_EQ(main->HtmlCheck()->Checker(), checker);  // the same lookup as for the real one
    ASSERT_TRUE(main->Files()->openfile(WriteFile(dir.filePath("page.html"), "<p>x</p>\n")));
    main->ResultsPane()->setPlainText("line 4 column 12 - Error: <foo> is not recognized!");

    std::optional<QString> paneDuringRun;
    QString windowText;
    bool runningWhenCancelled = false;
    qint64 pid = 0;
    Poller poll([&] {
        QProgressDialog* window = TWaitProgress::ShownWindow();
        auto* cancel =
            window ? window->findChild<QPushButton*>(QLatin1String(TWaitProgress::kCancelName))
                   : nullptr;
        QFile pids(pidFile);
        if (!cancel || !pids.open(QIODevice::ReadOnly)) {
            return false;
        }
        pid = pids.readAll().trimmed().toLongLong();
        if (pid <= 0) {
            return false;
        }
        paneDuringRun = main->ResultsPane()->toPlainText();
        windowText = window->findChild<QLabel*>()->text();
        runningWhenCancelled = ::kill(static_cast<pid_t>(pid), 0) == 0;
        QTest::mouseClick(cancel, Qt::LeftButton);
        return true;
    });
    Click(*main, "tbtnCheckhtml");

    ASSERT_TRUE(paneDuringRun.has_value()) << "no progress window with a Cancel button";
    EXPECT_EQ(paneDuringRun->toStdString(), "");
    EXPECT_EQ(windowText.toStdString(), "The HTML checker is checking the page...");
    EXPECT_TRUE(runningWhenCancelled);
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);  // the checker is gone
    EXPECT_EQ(TWaitProgress::ShownWindow(), nullptr);
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              "The HTML checker was cancelled before it finished and was stopped.");
    EXPECT_EQ(TForm1::SplitterPercent(*main->EditorSplitter()), 70);
    const QStringList lines = main->ResultsPane()->toPlainText().split('\n');
    EXPECT_EQ(lines.value(2).toStdString(), "line 1 column 1 - Warning: written before the stop");
}

}  // namespace
}  // namespace tw
