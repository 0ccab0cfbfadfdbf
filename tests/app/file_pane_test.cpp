// The file pane of the real main window offscreen, on real files in a temporary folder: the
// folder tree and the file list kept in step, opening by double-click and "&Edit", the
// refresh, and the messages.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QListView>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <memory>

#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/filepane/FilePane.h"
#include "workspace/filepane/FilePaneModels.h"

namespace tw::test {
namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// The main window started on a folder holding a page and a text file.
class FilePane : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        Write(folder.filePath("page.html"), "<P>Hello</P>\n");
        Write(folder.filePath("notes.txt"), "notes\n");
        WriteSetting("Settings", "startupdir", folder.path());
        main = StartProgram();
        pane = main->FilePane();
        list = main->FileList();
        ASSERT_TRUE(WaitFor([&] { return rows() == 2; }));
    }
    void TearDown() override {
        for (int i = 0; i < 4; ++i) {
            main->Source(i)->SetModified(false);
        }
    }
    int rows() const { return pane->ListModel()->rowCount(); }
    QModelIndex item(const QString& name) const { return pane->ListModel()->File(name); }
    void select(const QString& name) {
        list->selectionModel()->setCurrentIndex(item(name), QItemSelectionModel::ClearAndSelect);
    }
    void doubleClick(const QString& name) {
        const QRect rect = list->visualRect(item(name));
        ASSERT_TRUE(rect.isValid()) << name.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    }
    QAction* popup(const char* name) const {
        return pane->PopupMenu()->findChild<QAction*>(QLatin1String(name));
    }

    QTemporaryDir folder;
    ScriptedPrompts& prompts = InstallScriptedPrompts();
    std::unique_ptr<TForm1> main;
    TFilePane* pane = nullptr;
    QListView* list = nullptr;
};

// The start-up folder is picked in the tree, in view once the way to it has been read, and
// listed, files only; the tree shows folders only.
TEST_F(FilePane, ShowsTheStartUpFolder) {
    EXPECT_EQ(pane->Folder(), folder.path());
    QTreeView* tree = main->FolderTree();
    EXPECT_EQ(pane->FolderModel()->filePath(tree->currentIndex()), folder.path());
    EXPECT_TRUE(WaitFor(
        [&] { return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex())); }));
    EXPECT_TRUE(item("page.html").isValid());
    EXPECT_TRUE(item("notes.txt").isValid());
    EXPECT_TRUE(pane->FolderModel()->filter() & QDir::AllDirs);
    EXPECT_FALSE(pane->FolderModel()->filter() & QDir::Files);
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// A double-click on a file opens it as a new document named after it.
TEST_F(FilePane, DoubleClickOpensTheFile) {
    doubleClick("page.html");
    EXPECT_EQ(main->Slots()->TabCount(), 2);
    EXPECT_EQ(main->Slots()->TabCaption(1), "page.html");
    EXPECT_EQ(main->Slots()->ActiveFileName(), folder.filePath("page.html"));
    EXPECT_EQ(main->View()->MemoSource()->Text(), "<P>Hello</P>\n");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// "&Edit" and Enter open the selected file as a double-click does.
TEST_F(FilePane, EditAndEnterOpenTheSelectedFile) {
    select("notes.txt");
    popup("mnuFLEdit1")->trigger();
    EXPECT_EQ(main->Slots()->TabCount(), 2);
    EXPECT_EQ(main->View()->MemoSource()->Text(), "notes\n");

    select("page.html");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(main->Slots()->TabCount(), 3);
    EXPECT_EQ(main->View()->MemoSource()->Text(), "<P>Hello</P>\n");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// "&Edit" with nothing selected says what to do and opens no document (not even an empty
// one: the four slots are precious).
TEST_F(FilePane, EditWithNothingSelectedShowsTheMessage) {
    list->selectionModel()->clear();
    popup("mnuFLEdit1")->trigger();
    EXPECT_EQ(prompts.texts("message"), QStringList{"Please select the file you want to open."});
    EXPECT_EQ(main->Slots()->TabCount(), 1);
}

// With four documents open a double-click brings only the four-document message.
TEST_F(FilePane, DoubleClickWithFourDocumentsOpen) {
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(main->Files()->NewDocument());
    }
    doubleClick("page.html");
    EXPECT_EQ(prompts.texts("message"), QStringList{TFileCommands::kFourDocuments});
    EXPECT_EQ(main->Slots()->TabCount(), 4);
}

// A file that cannot be read is reported with its cause by the file commands (the empty tab
// made for it stays, as for the Open command), not as "select a file".
TEST_F(FilePane, UnreadableFileIsReportedWithItsCause) {
    QFile::remove(folder.filePath("notes.txt"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("notes.txt"));  // now a folder under that name
    select("page.html");
    QFile::remove(folder.filePath("page.html"));
    popup("mnuFLEdit1")->trigger();
    const QStringList errors = prompts.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(folder.filePath("page.html"))) << errors[0].toStdString();
    EXPECT_EQ(prompts.count("message"), 0);
}

// Refresh reads the folder again: a file made since appears.
TEST_F(FilePane, RefreshSeesANewFile) {
    Write(folder.filePath("later.htm"), "x");
    popup("mnuRefresh1")->trigger();
    EXPECT_TRUE(WaitFor([&] { return rows() == 3; }));
    EXPECT_TRUE(item("later.htm").isValid());
    EXPECT_EQ(pane->Folder(), folder.path());
    doubleClick("later.htm");
    EXPECT_EQ(main->View()->MemoSource()->Text(), "x");
}

// Picking another folder in the tree lists its files.
TEST_F(FilePane, TreeAndListStayInStep) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
    Write(folder.filePath("sub/inner.css"), "P {}");
    QTreeView* tree = main->FolderTree();
    tree->setCurrentIndex(pane->FolderModel()->index(folder.filePath("sub")));
    EXPECT_EQ(pane->Folder(), folder.filePath("sub"));
    EXPECT_TRUE(WaitFor([&] { return rows() == 1; }));
    EXPECT_TRUE(item("inner.css").isValid());

    pane->ShowFolder(folder.path());
    EXPECT_EQ(pane->FolderModel()->filePath(tree->currentIndex()), folder.path());
    EXPECT_TRUE(WaitFor([&] { return rows() == 2; }));
}

// The list shows every file, those whose names begin with a dot too (".htaccess" is a file web
// authors edit); one opens like any other.
TEST_F(FilePane, ListsFilesWhoseNamesBeginWithADot) {
    ASSERT_TRUE(QDir(folder.path()).mkdir("site"));
    Write(folder.filePath("site/.htaccess"), "Options -Indexes\n");
    Write(folder.filePath("site/index.html"), "<P>Hi</P>\n");
    main->FolderTree()->setCurrentIndex(pane->FolderModel()->index(folder.filePath("site")));
    ASSERT_TRUE(WaitFor([&] { return rows() == 2; }));
    EXPECT_TRUE(item(".htaccess").isValid());
    doubleClick(".htaccess");
    EXPECT_EQ(main->Slots()->TabCaption(1), ".htaccess");
    EXPECT_EQ(main->View()->MemoSource()->Text(), "Options -Indexes\n");
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// The popup menu of the list: "&Edit", "&Delete File" hidden and disabled, "&Refresh File List".
TEST_F(FilePane, PopupMenu) {
    QStringList items;
    for (QAction* action : pane->PopupMenu()->actions()) {
        QString line = action->isSeparator() ? QStringLiteral("-") : action->text();
        if (!action->isVisible()) {
            line += " (hidden)";
        }
        if (!action->isEnabled()) {
            line += " (disabled)";
        }
        items << line;
    }
    EXPECT_EQ(items, QStringList({"&Edit", "-", "&Delete File (hidden) (disabled)", "-",
                                  "&Refresh File List"}));
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(list->font().family(), "Arial");
    EXPECT_EQ(list->font().pixelSize(), 11);
    EXPECT_EQ(main->FolderTree()->indentation(), 19);
}

}  // namespace
}  // namespace tw::test
