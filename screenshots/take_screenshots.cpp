// Photographs every window of the program as a user sees it: the main window with a page
// open, then each of the other windows shown in turn, each saved as a PNG named after its
// class. Run it on a real X server (scripts/screenshots.sh starts a private Xvfb).
//
//   take_screenshots OUTPUT_FOLDER [PAGE]
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdio>

#include "app/Application.h"
#include "app/Forms.h"
#include "app/Unit1.h"

namespace {

// Lets the window system map and paint what was just shown.
void Settle() {
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(50);
        QCoreApplication::processEvents();
    }
}

bool Save(QWidget* window, const QString& folder, const QString& name) {
    window->raise();
    window->activateWindow();
    Settle();
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    // The screen's own pixels inside the window's frame: what is really on the display.
    const QRect frame = window->frameGeometry();
    QPixmap shot = screen->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (shot.isNull()) {
        shot = window->grab();
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool saved = shot.save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "FAILED", qPrintable(path), shot.width(),
                shot.height());
    return saved;
}

}  // namespace

int main(int argc, char** argv) {
    tw::TApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: take_screenshots OUTPUT_FOLDER [PAGE]\n");
        return 2;
    }
    const QString folder = args.at(1);
    QDir().mkpath(folder);
    std::unique_ptr<tw::TForm1> main = tw::CreateForms();
    main->show();
    Settle();
    if (args.size() > 2) {
        main->OpenFiles({QDir::current().absoluteFilePath(args.at(2))});
    }
    bool ok = Save(main.get(), folder, QStringLiteral("TForm1"));
    for (const QString& windowClass : main->WindowClasses()) {
        QWidget* window = main->Window(windowClass);
        main->ShowWindow(windowClass);
        ok = Save(window, folder, windowClass) && ok;
        window->hide();
        Settle();
    }
    // The editor's own search dialogs, opened from the Search menu.
    const std::pair<const char*, const char*> searches[] = {{"mnuFind1", "FindDialog"},
                                                            {"mnuReplace1", "ReplaceDialog"},
                                                            {"mnuGotoLine1", "GoToLineDialog"}};
    for (const auto& [action, name] : searches) {
        if (QAction* item = main->Action(QLatin1String(action))) {
            item->trigger();
            Settle();
            QDialog* shown = nullptr;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<QDialog*>(top); dialog && dialog->isVisible()) {
                    shown = dialog;
                }
            }
            if (shown) {
                ok = Save(shown, folder, QLatin1String(name)) && ok;
                shown->reject();
                Settle();
            }
        }
    }
    return ok ? 0 : 1;
}
