// Start-up: the splash first, then the main window and every other window, then the event
// loop. The program ends when the main window closes.
#include "app/Application.h"
#include "app/Forms.h"
#include "app/Unit1.h"

int main(int argc, char** argv) {
    // Errors escaping a handler end that handler only and show in the general error box.
    tw::TApplication app(argc, argv);
    std::unique_ptr<tw::TForm1> main = tw::StartProgram();
    QObject::connect(main.get(), &tw::TForm1::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    main->show();
    return app.exec();
}
