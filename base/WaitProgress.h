#pragma once
// A wait the user sits through without a frozen window. While something slow runs outside the
// program's hands (the HTML checker, the picture helper, a very large open), the wait turns the
// event loop so that every window keeps being painted, yet takes no input from the user:
// nothing else can be done meanwhile, as with a wait that blocks. A wait longer than half a
// second shows a small progress window whose Cancel button (or its close button) ends it.
//
// Owns its progress window, made only when it is first shown, and the nested event loop while
// Wait runs. Made and used on the GUI thread; where the program has no widgets (a command-line
// tool) or the caller is another thread, the process waits below fall back to QProcess's own
// blocking waits, without a window.

#include <QObject>
#include <QPointer>
#include <QString>

class QEventLoop;
class QProcess;
class QProgressDialog;
class QTimer;

namespace tw {

// How a wait ended.
enum class WaitEnd { Finished, TimedOut, Cancelled };

class TWaitProgress : public QObject {
    Q_OBJECT
  public:
    // How long a wait runs before its progress window shows.
    static constexpr int kShowAfterMs = 500;
    // The object names tests find the window and its button by.
    static constexpr const char* kWindowName = "frmWaitProgress";
    static constexpr const char* kCancelName = "btnWaitCancel";

    // `text` is what the progress window says (shown as plain text).
    explicit TWaitProgress(const QString& text, QObject* parent = nullptr);
    ~TWaitProgress() override;
    TWaitProgress(const TWaitProgress&) = delete;
    TWaitProgress& operator=(const TWaitProgress&) = delete;

    void SetText(const QString& text);
    // Done so far of `total`; a total of 0 or less shows a busy bar (the default).
    void SetProgress(qint64 done, qint64 total);

    // Turns the event loop until Finish() is called, `timeoutMs` has passed (negative: no
    // limit) or the user cancels. The time before the window shows counts from the first Wait;
    // the window stays up across later Waits of the same object (a process that starts, then
    // runs) until the object goes. A Finish() that came before Wait makes it return at once;
    // each Wait consumes one. Once cancelled, every later Wait returns Cancelled at once.
    // The program quitting while a wait runs counts as Cancel.
    WaitEnd Wait(int timeoutMs);
    // Ends the wait under way (or the next one) as finished.
    void Finish();
    // Ends the wait as the Cancel button does.
    void Cancel();
    bool Cancelled() const { return cancelled_; }

    // The progress window shown now, if any: tests press its Cancel button.
    static QProgressDialog* ShownWindow();

    // Whether a wait on this thread can turn the event loop (an application object exists and
    // this is its thread).
    static bool CanTurnEvents();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void showWindow();
    void wake();

    QString text_;
    qint64 done_ = 0, total_ = 0;
    bool finished_ = false;
    bool cancelled_ = false;
    bool timedOut_ = false;
    bool started_ = false;         // the first Wait has begun: the clock for the window runs
    QTimer* showTimer_ = nullptr;  // shows the window once kShowAfterMs have passed
    QEventLoop* loop_ = nullptr;   // the loop of the Wait under way
    bool woken_ = false;           // this object ended that loop (else the program quits)
    QPointer<QProgressDialog> window_;
    bool arrowPushed_ = false;  // the window pushed an arrow cursor over the caller's
};

// Waits for `process`, just started, to be running or to have failed to start. Finished then
// means one or the other happened (look at the process's state); TimedOut and Cancelled leave
// the process as it is (StopProcess ends it). `wait` null: QProcess's blocking wait.
WaitEnd WaitForProcessStarted(QProcess& process, TWaitProgress* wait, int timeoutMs);
// Waits for `process` to end (Finished), for `timeoutMs` (TimedOut) or for the user (Cancelled).
WaitEnd WaitForProcessFinished(QProcess& process, TWaitProgress* wait, int timeoutMs);
// Kills `process` and waits briefly for it to be gone.
void StopProcess(QProcess& process);

}  // namespace tw
