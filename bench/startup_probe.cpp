// Start-up probe for instruction counting: starts the program as its main() does (splash, main
// window, the other windows) and quits right after the main window's first paint, so that a
// profiler such as callgrind sees only the work done before the user sees the window.
//
//   valgrind --tool=callgrind build/bench/startup_probe -platform offscreen [--until-map]
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <memory>

#include "app/Application.h"
#include "app/Forms.h"
#include "app/Unit1.h"

namespace {

// Ends the event loop once the main window (or any widget in it) has painted for the first time.
class FirstPaint : public QObject {
  public:
    explicit FirstPaint(QWidget* window) : window_(window) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen_ && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget* window_;
    bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    tw::TApplication app(argc, argv);
    std::unique_ptr<tw::TForm1> main = tw::StartProgram();
    FirstPaint watcher(main.get());
    app.installEventFilter(&watcher);
    main->show();
    // With --until-map, stop once the main window has been asked onto the screen: the work
    // before the window first appears.
    if (QCoreApplication::arguments().contains(QStringLiteral("--until-map"))) {
        std::_Exit(0);
    }
    const int code = app.exec();
    // Stop here without tearing the windows down: only the start is of interest.
    std::_Exit(code);
}
