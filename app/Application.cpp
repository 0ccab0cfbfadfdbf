/*
 * Sends every event through one static function that calls the base class's delivery directly, so
 * an exception thrown by any handler becomes an error message instead of ending the program.
 */
#include "app/Application.h"

#include <QCoreApplication>

#include <exception>

#include "base/Prompts.h"

namespace tw {

void ReportError(const QString& text) {
    Prompts::get().error(text.isEmpty() ? QStringLiteral("Unknown error") : text);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    return DeliverEvent(receiver, event);
}

bool TApplication::DeliverEvent(QObject* receiver, QEvent* event) {
    try {
        QCoreApplication* app = QCoreApplication::instance();
        // The qualified calls skip virtual dispatch, so TApplication::notify is not entered again;
        // the cast lets a non-GUI application deliver too.
        if (auto* gui = qobject_cast<QApplication*>(app)) {
            return gui->QApplication::notify(receiver, event);
        }
        return app->QCoreApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ReportError(QString::fromUtf8(e.what()));
    } catch (...) {
        ReportError(QString());
    }
    return false;
}

}  // namespace tw
