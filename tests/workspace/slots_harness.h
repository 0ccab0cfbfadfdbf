#pragma once
// The real main window, shown offscreen, with handy access to the document workspace in it:
// the editor view, the four buffers, the tab bar, the status bar, the slots and the file
// commands. Files for a test live in its own temporary folder.

#include <QAction>
#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QTemporaryDir>

#include <memory>
#include <ostream>
#include <stdexcept>

#include "app/Unit1.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

// Readable texts in test failures.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace tw::test {

// The program in a child task (tests/support/ChildTask.h): its application object and its main
// window, shown.
struct ChildProgram {
    int argc = 1;
    char name[10] = "tagwright";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    TForm1 form;
    ChildProgram() { form.show(); }
};

class Workspace {
  public:
    Workspace() : form_(std::make_unique<TForm1>()) { form_->show(); }

    TForm1& Form() { return *form_; }
    TDocumentSlots& Slots() { return *form_->Slots(); }
    TFileCommands& Files() { return *form_->Files(); }
    TDCMemo& View() { return *form_->View(); }
    TMemoSource& Source(int slot) { return *form_->Source(slot); }
    TMemoSource& Active() { return *Slots().ActiveSource(); }
    QTabBar& Tabs() { return *form_->TabBar(); }
    TStatusBar& Status() { return *form_->StatusBar(); }
    QString Panel(int i) const { return form_->StatusBar()->PanelText(i); }

    // Presses a menu item or toolbar button of the main window ("mnuSave1", "tbtnClose").
    void Press(const QString& action) {
        QAction* item = form_->Action(action);
        if (!item) {
            throw std::runtime_error("no action " + action.toStdString());
        }
        item->trigger();
    }

    QStringList Captions() const {
        QStringList captions;
        for (int i = 0; i < form_->TabBar()->count(); ++i) {
            captions << form_->TabBar()->tabText(i);
        }
        return captions;
    }

    // A file in this test's folder, written with `bytes`.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }
    QString PathOf(const QString& name) const { return dir_.filePath(name); }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }

  private:
    QTemporaryDir dir_;
    std::unique_ptr<TForm1> form_;
};

}  // namespace tw::test
