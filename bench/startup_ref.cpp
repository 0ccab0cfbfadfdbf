// The floor for the start-up benchmark: a bare Qt main window holding one QScintilla editor,
// titled "Tagwright-ref" so that the same watcher can time it beside the program.
#include <QApplication>
#include <QMainWindow>

#include <Qsci/qsciscintilla.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tagwright"));
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tagwright-ref"));
    window.setCentralWidget(new QsciScintilla(&window));
    window.resize(644, 406);
    window.show();
    return app.exec();
}
