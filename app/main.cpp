// Start-up: the command line first (--help and --version need no window), then the splash,
// the main window and every other window, then the event loop. Files named on the command
// line open once the main window is shown. The program ends when the main window closes.
#include <QDir>
#include <QStringList>

#include <cstdio>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/Forms.h"
#include "app/Unit1.h"

int main(int argc, char** argv) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    const tw::CommandLine command = tw::ParseCommandLine(arguments, QDir::currentPath());
    if (command.action == tw::CommandLine::Action::Exit) {
        std::fputs(command.out.toLocal8Bit().constData(), stdout);
        std::fputs(command.err.toLocal8Bit().constData(), stderr);
        return command.exitCode;
    }

    // Errors escaping a handler end that handler only and show in the general error box.
    tw::TApplication app(argc, argv);
    std::unique_ptr<tw::TForm1> main = tw::StartProgram();
    QObject::connect(main.get(), &tw::TForm1::closed, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    main->show();
    main->StartUp(command.files);
    return app.exec();
}
