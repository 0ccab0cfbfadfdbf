// Start-up: the splash first, then the main window and every other window, then the event
// loop. The program ends when the main window closes.
#include <QIcon>

#include "app/Application.h"
#include "app/Forms.h"
#include "app/Unit1.h"
#include "app/Unit_splash.h"

int main(int argc, char** argv) {
    // Errors escaping a handler end that handler only and show in the general error box.
    tw::TApplication app(argc, argv);
    tw::InitProgramResources();

    auto* splash = new tw::TfrmSplash();
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    splash->repaint();

    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));
    // Other windows may still be open when the main window closes; the program ends anyway.
    QApplication::setQuitOnLastWindowClosed(false);

    std::unique_ptr<tw::TForm1> main = tw::CreateForms();
    QObject::connect(main.get(), &tw::TForm1::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    main->show();
    return app.exec();
}
