#include "base/WaitProgress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "base/Prompts.h"

namespace tw {

namespace {

bool HasWidgets() {
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

// The window the progress window stands over: a modal dialog that waits (the image dialog
// reading a picture), else the program's main window.
QWidget* OwnerWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    if (QWidget* parent = Prompts::dialogParent()) {
        return parent;
    }
    return QApplication::activeWindow();
}

// The time left of `deadline` in milliseconds for a wait; negative: no limit.
int Remaining(const QDeadlineTimer& deadline) {
    if (deadline.isForever()) {
        return -1;
    }
    return static_cast<int>(qMax<qint64>(0, deadline.remainingTime()));
}

}  // namespace

TWaitProgress::TWaitProgress(const QString& text, QObject* parent) : QObject(parent), text_(text) {
    showTimer_ = new QTimer(this);
    showTimer_->setSingleShot(true);
    connect(showTimer_, &QTimer::timeout, this, &TWaitProgress::showWindow);
}

TWaitProgress::~TWaitProgress() {
    delete window_.data();
    if (arrowPushed_) {
        QApplication::restoreOverrideCursor();
    }
}

bool TWaitProgress::CanTurnEvents() {
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void TWaitProgress::SetText(const QString& text) {
    text_ = text;
    if (window_) {
        window_->setLabelText(text_);
    }
}

void TWaitProgress::SetProgress(qint64 done, qint64 total) {
    done_ = done;
    total_ = total;
    if (window_) {
        // The bar counts in ints: large totals are scaled to thousandths.
        if (total_ > 0) {
            window_->setRange(0, 1000);
            window_->setValue(
                static_cast<int>(qBound(qint64{0}, done_ * 1000 / total_, qint64{1000})));
        } else {
            window_->setRange(0, 0);
        }
    }
}

QProgressDialog* TWaitProgress::ShownWindow() {
    if (!HasWidgets()) {
        return nullptr;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window->objectName() == QLatin1String(kWindowName) && window->isVisible()) {
            return qobject_cast<QProgressDialog*>(window);
        }
    }
    return nullptr;
}

void TWaitProgress::showWindow() {
    if (window_ || !HasWidgets() || cancelled_) {
        return;
    }
    auto* window = new QProgressDialog(OwnerWindow());
    window->setObjectName(QLatin1String(kWindowName));
    window->setWindowTitle(QApplication::applicationName());
    window->setWindowModality(Qt::ApplicationModal);
    window->setAutoReset(false);
    window->setAutoClose(false);
    auto* label = new QLabel(window);
    label->setTextFormat(Qt::PlainText);  // the text may hold a file name
    window->setLabel(label);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), window);
    cancel->setObjectName(QLatin1String(kCancelName));
    window->setCancelButton(cancel);
    window->setLabelText(text_);
    window_ = window;
    SetProgress(done_, total_);
    // The button, the window's close button and Escape all end the wait as Cancel.
    connect(window, &QProgressDialog::canceled, this, &TWaitProgress::Cancel);
    connect(window, &QDialog::rejected, this, &TWaitProgress::Cancel);
    // The hourglass the caller may show stays off the Cancel button.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    arrowPushed_ = true;
    window->show();
    // The loop under way excludes the user's input; it goes round again taking it, which the
    // modal window now keeps from the other windows.
    wake();
}

void TWaitProgress::wake() {
    if (loop_) {
        woken_ = true;
        loop_->exit();
    }
}

void TWaitProgress::Finish() {
    finished_ = true;
    wake();
}

void TWaitProgress::Cancel() {
    cancelled_ = true;
    wake();
}

bool TWaitProgress::eventFilter(QObject* watched, QEvent* event) {
    // Nothing else happens during the wait: a window other than the progress window does not
    // close (the close query would ask its questions in the middle of the wait).
    if (event->type() == QEvent::Close && watched != window_.data() && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

WaitEnd TWaitProgress::Wait(int timeoutMs) {
    if (cancelled_) {
        return WaitEnd::Cancelled;
    }
    if (finished_) {
        finished_ = false;
        return WaitEnd::Finished;
    }
    if (!CanTurnEvents()) {
        return WaitEnd::TimedOut;  // nothing can end a wait here
    }
    if (!started_) {
        started_ = true;
        if (HasWidgets()) {
            showTimer_->start(kShowAfterMs);
        }
    }
    timedOut_ = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    if (timeoutMs >= 0) {
        connect(&deadline, &QTimer::timeout, this, [this] {
            timedOut_ = true;
            wake();
        });
        deadline.start(timeoutMs);
    }
    QCoreApplication::instance()->installEventFilter(this);
    while (!finished_ && !cancelled_ && !timedOut_) {
        QEventLoop loop;
        loop_ = &loop;
        woken_ = false;
        const bool shown = window_ && window_->isVisible();
        loop.exec(shown ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        loop_ = nullptr;
        if (!woken_) {
            // The loop was ended from outside: the program is quitting. End the wait as a
            // Cancel, so that the caller stops what it waited for.
            cancelled_ = true;
        }
    }
    QCoreApplication::instance()->removeEventFilter(this);
    if (cancelled_) {
        return WaitEnd::Cancelled;
    }
    if (finished_) {
        finished_ = false;
        return WaitEnd::Finished;
    }
    return WaitEnd::TimedOut;
}

WaitEnd WaitForProcessStarted(QProcess& process, TWaitProgress* wait, int timeoutMs) {
    if (!wait || !TWaitProgress::CanTurnEvents()) {
        if (process.waitForStarted(timeoutMs) || process.state() == QProcess::NotRunning) {
            return WaitEnd::Finished;
        }
        return WaitEnd::TimedOut;
    }
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever
                                                : QDeadlineTimer(timeoutMs));
    QObject watch;  // the connections below end with it
    QObject::connect(&process, &QProcess::stateChanged, &watch, [wait] { wait->Finish(); });
    QObject::connect(&process, &QProcess::errorOccurred, &watch, [wait] { wait->Finish(); });
    while (process.state() == QProcess::Starting) {
        const WaitEnd end = wait->Wait(Remaining(deadline));
        if (end != WaitEnd::Finished) {
            return end;
        }
    }
    return WaitEnd::Finished;
}

WaitEnd WaitForProcessFinished(QProcess& process, TWaitProgress* wait, int timeoutMs) {
    if (!wait || !TWaitProgress::CanTurnEvents()) {
        if (process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs)) {
            return WaitEnd::Finished;
        }
        return process.state() == QProcess::NotRunning ? WaitEnd::Finished : WaitEnd::TimedOut;
    }
    const QDeadlineTimer deadline(timeoutMs < 0 ? QDeadlineTimer::Forever
                                                : QDeadlineTimer(timeoutMs));
    QObject watch;
    QObject::connect(&process, &QProcess::finished, &watch, [wait] { wait->Finish(); });
    QObject::connect(&process, &QProcess::stateChanged, &watch, [wait] { wait->Finish(); });
    while (process.state() != QProcess::NotRunning) {
        const WaitEnd end = wait->Wait(Remaining(deadline));
        if (end != WaitEnd::Finished) {
            return end;
        }
    }
    return WaitEnd::Finished;
}

void StopProcess(QProcess& process) {
    if (process.state() == QProcess::NotRunning) {
        return;
    }
    process.kill();
    process.waitForFinished(5000);
}

}  // namespace tw
