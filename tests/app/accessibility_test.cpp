// The program's windows as a screen reader sees them, over the real accessibility interface:
// every list and tree hands over each of its items, with the item's name, and nothing a tool
// that walks the window tree meets is missing.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QFile>
#include <QListView>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QTreeWidget>

#include <memory>

#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tools/Unit_frmClipbrd.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/filepane/FilePane.h"
#include "workspace/filepane/FilePaneModels.h"

namespace tw::test {
namespace {

void Write(const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x\n");
}

QAccessibleInterface* Accessible(QObject* object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The names of an accessible object's children; "(null)" for a child it does not hand over.
QStringList ChildNames(QAccessibleInterface* iface) {
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i) {
        QAccessibleInterface* child = iface->child(i);
        names << (child ? child->text(QAccessible::Name) : QStringLiteral("(null)"));
    }
    return names;
}

bool IsItem(QAccessible::Role role) {
    return role == QAccessible::ListItem || role == QAccessible::TreeItem ||
           role == QAccessible::Cell;
}

// Walks everything below `iface` as an assistive tool does and notes each child that is not
// handed over and each list or tree item without a name. `seen` bounds the walk.
void Walk(QAccessibleInterface* iface, const QString& path, QStringList& faults, int& seen) {
    const int count = iface->childCount();
    for (int i = 0; i < count && seen < 20000; ++i, ++seen) {
        QAccessibleInterface* child = iface->child(i);
        const QString where = path + QStringLiteral(" / %1").arg(i);
        if (!child) {
            faults << where + QStringLiteral(" is null (of %1)").arg(count);
            continue;
        }
        if (IsItem(child->role()) && child->text(QAccessible::Name).isEmpty()) {
            faults << where + QStringLiteral(" has no name");
        }
        Walk(child, where + QLatin1Char(' ') + child->text(QAccessible::Name), faults, seen);
    }
}

class Accessibility : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir(folder.path()).mkdir("pictures"));
        for (const char* name : {"index.html", "notes.txt", ".htaccess"}) {
            Write(folder.filePath(name));
        }
        WriteSetting("Settings", "startupdir", folder.path());
        main = StartProgram();
        list = main->FileList();
        ASSERT_TRUE(WaitFor([&] { return main->FilePane()->ListModel()->rowCount() == 3; }));
        // A screen reader switched on once the program runs, as the platform announces it when
        // the accessibility bus answers. (Offscreen no bus answers, and the platform says
        // "off" while the program starts, so it is switched on after that.)
        QAccessible::setActive(true);
    }
    void TearDown() override {
        main.reset();
        QAccessible::setActive(false);
    }

    QTemporaryDir folder;
    ScriptedPrompts& prompts = InstallScriptedPrompts();
    std::unique_ptr<TForm1> main;
    QListView* list = nullptr;
};

// The file list hands over one item per file, each with the file's name, whose names begin
// with a dot too; the folder tree hands over the folder shown, by its name.
TEST_F(Accessibility, FileListAndFolderTreeGiveEveryItemWithItsName) {
    QAccessibleInterface* files = Accessible(list);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->role(), QAccessible::List);
    QStringList names = ChildNames(files);
    names.sort();
    EXPECT_EQ(names, QStringList({".htaccess", "index.html", "notes.txt"}));
    ASSERT_NE(files->tableInterface(), nullptr);
    EXPECT_EQ(files->tableInterface()->rowCount(), 3);
    EXPECT_EQ(files->tableInterface()->columnCount(), 1);

    // Another folder: the list's items are those of the new folder. (Offscreen no accessibility
    // bus carries the list's change events to its accessible object, so the items are asked of
    // a fresh one, as a screen reader starting now would.)
    Write(folder.filePath("pictures/logo.gif"));
    main->FilePane()->ShowFolder(folder.filePath("pictures"));
    ASSERT_TRUE(WaitFor([&] { return main->FilePane()->ListModel()->rowCount() == 1; }));
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(files));
    files = Accessible(list);
    EXPECT_EQ(ChildNames(files), QStringList{"logo.gif"});

    QTreeView* tree = main->FolderTree();
    QAccessibleInterface* folders = Accessible(tree);
    ASSERT_NE(folders, nullptr);
    EXPECT_EQ(folders->role(), QAccessible::Tree);
    ASSERT_TRUE(WaitFor([&] { return ChildNames(folders).contains("pictures"); }))
        << ChildNames(folders).join(", ").toStdString();
    EXPECT_FALSE(ChildNames(folders).contains("(null)"));
    EXPECT_FALSE(ChildNames(folders).contains("Folder")) << "one column: no type column";
}

// Every list and tree of the main window and of the other windows: no child of anything a
// screen reader walks is missing, and no item lacks its name. The character list, the tag tree,
// the clipboard history and the results pane are checked by name.
TEST_F(Accessibility, EveryWindowCanBeWalked) {
    QStringList faults;
    int seen = 0;
    Walk(Accessible(main.get()), "Form1", faults, seen);
    for (const QString& windowClass : main->WindowClasses()) {
        main->ShowWindow(windowClass);
        QWidget* window = main->Window(windowClass);
        ASSERT_NE(window, nullptr) << windowClass.toStdString();
        QAccessibleInterface* iface = Accessible(window);
        ASSERT_NE(iface, nullptr) << windowClass.toStdString();
        Walk(iface, windowClass, faults, seen);
        window->hide();
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
    EXPECT_LT(seen, 20000);

    auto* characters = main->Window("TfrmCharMap")->findChild<QListWidget*>("ListBox1");
    ASSERT_NE(characters, nullptr);
    const QStringList entries = ChildNames(Accessible(characters));
    ASSERT_EQ(entries.size(), 171);
    EXPECT_EQ(entries[36], "65: A");

    auto* tags = main->Window("TfrmTags")->findChild<QTreeWidget*>("RzTreeView1");
    ASSERT_NE(tags, nullptr);
    const QStringList nodes = ChildNames(Accessible(tags));
    for (const char* node : {"HTML Tags", "Attributes", "ASP Tags"}) {
        EXPECT_TRUE(nodes.contains(node)) << node;
    }

    // The clipboard history's view and the results pane are read as text.
    auto* history = static_cast<TfrmClipbrd*>(main->Window("TfrmClipbrd"));
    history->View()->MemoSource()->SetText("copied text");
    QAccessibleInterface* historyText = Accessible(history->View());
    ASSERT_TRUE(historyText && historyText->textInterface());
    EXPECT_EQ(historyText->textInterface()->text(0, 11), "copied text");
    main->ResultsPane()->setPlainText("line 1 column 1 - Warning: x");
    QAccessibleInterface* results = Accessible(main->ResultsPane());
    ASSERT_TRUE(results && results->textInterface());
    EXPECT_EQ(results->textInterface()->text(0, 4), "line");
}

}  // namespace
}  // namespace tw::test
