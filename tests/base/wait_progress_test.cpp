// The wait that keeps the windows painted: a short wait shows nothing, a long one a modal
// progress window whose Cancel ends it; time-outs, early finishes and the processes it waits
// for. Every wait is bounded: nothing here can hang.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "base/WaitProgress.h"

namespace tw {
namespace {

// Runs `step` every 20 ms while a wait turns the loop, until it returns true (at most 10 s).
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

QPushButton* CancelButton(QProgressDialog* window) {
    return window ? window->findChild<QPushButton*>(QLatin1String(TWaitProgress::kCancelName))
                  : nullptr;
}

// Finished before half a second: no window at all.
TEST(WaitProgress, AShortWaitShowsNoWindow) {
    TWaitProgress wait(QStringLiteral("Reading"));
    bool seen = false;
    Poller poll([&] {
        seen = seen || TWaitProgress::ShownWindow() != nullptr;
        return false;
    });
    QTimer::singleShot(100, &wait, &TWaitProgress::Finish);
    EXPECT_EQ(wait.Wait(5000), WaitEnd::Finished);
    EXPECT_FALSE(seen);
    EXPECT_EQ(TWaitProgress::ShownWindow(), nullptr);
}

// A longer wait shows a modal window with the text as written (a tag in it stays text) and an
// arrow over the caller's hourglass; its Cancel button ends the wait as Cancelled, and every
// later wait of the same object too. The hourglass is back when the wait goes.
TEST(WaitProgress, ALongWaitShowsAWindowWhoseCancelEndsIt) {
    QMainWindow main;
    main.show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString text = QStringLiteral("Reading <img src=/dev/zero> now...");
    auto wait = std::make_unique<TWaitProgress>(text);
    QString shownText;
    bool modal = false;
    Qt::CursorShape cursor = Qt::WaitCursor;
    Poller poll([&] {
        QProgressDialog* window = TWaitProgress::ShownWindow();
        QPushButton* cancel = CancelButton(window);
        if (!cancel) {
            return false;
        }
        const QLabel* label = window->findChild<QLabel*>();
        shownText = label ? label->text() : QString();
        modal = label && label->textFormat() == Qt::PlainText &&
                QApplication::activeModalWidget() == window;
        cursor = QApplication::overrideCursor()->shape();
        QTest::mouseClick(cancel, Qt::LeftButton);
        return true;
    });
    EXPECT_EQ(wait->Wait(10000), WaitEnd::Cancelled);
    EXPECT_EQ(shownText, text);
    EXPECT_TRUE(modal);
    EXPECT_EQ(cursor, Qt::ArrowCursor);
    EXPECT_TRUE(wait->Cancelled());
    EXPECT_EQ(wait->Wait(10000), WaitEnd::Cancelled);  // at once
    wait.reset();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    QApplication::restoreOverrideCursor();
}

// The time-out ends a wait; a Finish that came first ends the next wait at once, once.
TEST(WaitProgress, TimeOutAndEarlyFinish) {
    TWaitProgress wait(QStringLiteral("Waiting"));
    EXPECT_EQ(wait.Wait(50), WaitEnd::TimedOut);
    wait.Finish();
    EXPECT_EQ(wait.Wait(5000), WaitEnd::Finished);
    EXPECT_EQ(wait.Wait(50), WaitEnd::TimedOut);
}

// While the wait runs, no other window closes (its close query would run in the middle).
TEST(WaitProgress, OtherWindowsDoNotCloseDuringTheWait) {
    QMainWindow main;
    main.show();
    TWaitProgress wait(QStringLiteral("Waiting"));
    bool accepted = true;
    QTimer::singleShot(50, [&] {
        QCloseEvent close;
        QApplication::sendEvent(&main, &close);
        accepted = close.isAccepted();
        wait.Finish();
    });
    EXPECT_EQ(wait.Wait(5000), WaitEnd::Finished);
    EXPECT_FALSE(accepted);
    EXPECT_TRUE(main.isVisible());
    // After the wait the window closes as usual.
    EXPECT_TRUE(main.close());
}

// The process waits: a program that starts and ends; one that cannot start; one that hangs
// until the time-out, and one that hangs until the user cancels (both left for StopProcess).
TEST(WaitProgress, ProcessWaits) {
    {
        QProcess process;
        process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 3")});
        TWaitProgress wait(QStringLiteral("Running"));
        EXPECT_EQ(WaitForProcessStarted(process, &wait, 5000), WaitEnd::Finished);
        EXPECT_EQ(WaitForProcessFinished(process, &wait, 5000), WaitEnd::Finished);
        EXPECT_EQ(process.exitCode(), 3);
    }
    {
        QProcess process;
        process.start(QStringLiteral("/no/such/program"));
        TWaitProgress wait(QStringLiteral("Running"));
        EXPECT_EQ(WaitForProcessStarted(process, &wait, 5000), WaitEnd::Finished);
        EXPECT_EQ(process.state(), QProcess::NotRunning);
        EXPECT_EQ(process.error(), QProcess::FailedToStart);
    }
    {
        QProcess process;
        process.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        TWaitProgress wait(QStringLiteral("Running"));
        ASSERT_EQ(WaitForProcessStarted(process, &wait, 5000), WaitEnd::Finished);
        EXPECT_EQ(WaitForProcessFinished(process, &wait, 200), WaitEnd::TimedOut);
        EXPECT_EQ(process.state(), QProcess::Running);
        StopProcess(process);
        EXPECT_EQ(process.state(), QProcess::NotRunning);
    }
    {
        QProcess process;
        process.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        TWaitProgress wait(QStringLiteral("Running"));
        Poller poll([&] {
            QPushButton* cancel = CancelButton(TWaitProgress::ShownWindow());
            if (cancel) {
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
            return cancel != nullptr;
        });
        ASSERT_EQ(WaitForProcessStarted(process, &wait, 5000), WaitEnd::Finished);
        EXPECT_EQ(WaitForProcessFinished(process, &wait, 20000), WaitEnd::Cancelled);
        StopProcess(process);
        EXPECT_EQ(process.state(), QProcess::NotRunning);
    }
}

}  // namespace
}  // namespace tw
