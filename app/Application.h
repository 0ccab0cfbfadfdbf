#pragma once
// The application object. Its one job beyond QApplication: an error that escapes an event
// handler (a file that cannot be read, a setting that is not a number, ...) ends that handler
// only. Its message is shown in the general error box and the program goes on.

#include <QApplication>
#include <QString>

class QEvent;
class QObject;

namespace tw {

// Shows `text` in the application's general error box ("Unknown error" when empty).
void ReportError(const QString& text);

class TApplication : public QApplication {
    Q_OBJECT
  public:
    TApplication(int& argc, char** argv);

    // Delivers every event through DeliverEvent.
    bool notify(QObject* receiver, QEvent* event) override;

    // Delivers `event` to `receiver` through the running application's own event delivery;
    // an exception escaping the handler is reported with ReportError and the event counts as
    // not handled (false).
    static bool DeliverEvent(QObject* receiver, QEvent* event);
};

}  // namespace tw
