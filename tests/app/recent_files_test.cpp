// The File menu's recent files and Save All, through the real window.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include "app/RecentMenu.h"
#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/RecentFiles.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {
namespace {

using test::StartProgram;
using test::WriteFile;

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The ReOpen submenu as the user sees it when the File menu opens: its captions, and whether
// it can be opened at all.
struct Shown {
    bool enabled = false;
    QStringList captions;
    QStringList hints;
};
Shown OpenFileMenu(TForm1& main) {
    emit main.findChild<QMenu*>(QStringLiteral("mnuFile1"))->aboutToShow();
    QMenu* reopen = main.findChild<QMenu*>(QStringLiteral("mnuReOpen1"));
    Shown shown;
    shown.enabled = reopen->menuAction()->isEnabled();
    for (QAction* item : reopen->actions()) {
        shown.captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
        if (item->objectName().startsWith("mnuReOpenFile")) {
            shown.hints << item->toolTip();
        }
    }
    return shown;
}

QAction* ReopenItem(TForm1& main, const QString& name) {
    return main.findChild<QMenu*>(QStringLiteral("mnuReOpen1"))->findChild<QAction*>(name);
}

// The list keeps the last files opened or saved, newest first, at most ten, each file once;
// it survives a restart; choosing an entry opens it; a vanished file is reported and dropped;
// Clear List empties it.
TEST(RecentFiles, OrderLimitMissingFileAndClearAcrossARestart) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    QStringList paths;
    for (int i = 1; i <= 12; ++i) {
        paths << WriteFile(dir, QStringLiteral("page%1.html").arg(i),
                           "<P>" + QByteArray::number(i));
    }
    {
        auto main = StartProgram();
        EXPECT_FALSE(OpenFileMenu(*main).enabled);  // nothing used yet
        // Twelve files opened four at a time (closing them again), the third one twice.
        for (int i = 0; i < 12; ++i) {
            ASSERT_TRUE(main->Files()->openfile(paths[i]));
            if (main->Slots()->TabCount() == 4) {
                for (int k = 0; k < 4; ++k) {
                    main->Files()->CloseDocument();
                }
            }
        }
        ASSERT_TRUE(main->Files()->openfile(paths[2]));
        EXPECT_TRUE(test::WaitFor([&] { return ReadRecentFiles().value(0) == paths[2]; }));
    }
    auto main = StartProgram();
    Shown shown = OpenFileMenu(*main);
    EXPECT_TRUE(shown.enabled);
    EXPECT_EQ(shown.captions,
              (QStringList{"&1 page3.html", "&2 page12.html", "&3 page11.html", "&4 page10.html",
                           "&5 page9.html", "&6 page8.html", "&7 page7.html", "&8 page6.html",
                           "&9 page5.html", "1&0 page4.html", "-", "Clear List"}));
    EXPECT_EQ(shown.hints.value(0), paths[2]);
    EXPECT_EQ(shown.hints.value(9), paths[3]);

    // Choosing an entry opens it in a new tab, as Open does.
    ReopenItem(*main, "mnuReOpenFile2")->trigger();
    EXPECT_EQ(main->Slots()->ActiveFileName(), paths[11]);
    EXPECT_EQ(main->Slots()->ActiveSource()->Text(), "<P>12");

    // A file deleted meanwhile: reported, dropped, nothing opened.
    ASSERT_TRUE(QFile::remove(paths[10]));
    OpenFileMenu(*main);
    const int tabs = main->Slots()->TabCount();
    ReopenItem(*main, "mnuReOpenFile3")->trigger();
    EXPECT_EQ(prompts.texts("message"), QStringList{TRecentMenu::kGone.arg(paths[10])});
    EXPECT_EQ(main->Slots()->TabCount(), tabs);
    shown = OpenFileMenu(*main);
    EXPECT_FALSE(shown.hints.contains(paths[10]));
    EXPECT_EQ(shown.hints.value(0), paths[11]);  // the one just reopened went first
    EXPECT_EQ(shown.hints.size(), 9);

    ReopenItem(*main, "mnuClearRecent1")->trigger();
    shown = OpenFileMenu(*main);
    EXPECT_FALSE(shown.enabled);
    EXPECT_TRUE(shown.captions.isEmpty());
    EXPECT_TRUE(ReadRecentFiles().isEmpty());
}

// Two running copies share the list through the settings store: what one stored, the other
// shows the next time its File menu opens, and its own additions keep the other's.
TEST(RecentFiles, SharedWithAnotherCopyThroughTheStore) {
    QTemporaryDir dir;
    const QString mine = WriteFile(dir, "mine.html", "a");
    const QString theirs = WriteFile(dir, "theirs.html", "b");
    auto main = StartProgram();
    ASSERT_TRUE(main->Files()->openfile(mine));
    main->RecentFiles()->Flush();
    // The other copy writes the whole list at once, its file first.
    WriteRecentFiles(WithRecentFile(ReadRecentFiles(), theirs));
    EXPECT_EQ(OpenFileMenu(*main).hints, (QStringList{theirs, mine}));
}

// The pure list rules: newest first, each file once, at most ten; the captions number the
// entries and tell files of the same name apart by their folder.
TEST(RecentFiles, ListRulesAndCaptions) {
    QStringList list;
    for (int i = 0; i < 12; ++i) {
        list = WithRecentFile(list, QStringLiteral("/w/f%1").arg(i));
    }
    EXPECT_EQ(list.size(), kRecentFiles);
    EXPECT_EQ(list.first(), "/w/f11");
    EXPECT_EQ(list.last(), "/w/f2");
    list = WithRecentFile(list, "/w/./f5");
    EXPECT_EQ(list.first(), "/w/./f5");
    EXPECT_EQ(list.count(), kRecentFiles);
    EXPECT_FALSE(list.contains("/w/f5"));

    const QStringList named = {"/a/index.html", "/b/index.html", "/c/R&D.html"};
    EXPECT_EQ(RecentFileCaption(named, 0), "&1 index.html (/a)");
    EXPECT_EQ(RecentFileCaption(named, 1), "&2 index.html (/b)");
    EXPECT_EQ(RecentFileCaption(named, 2), "&3 R&&D.html");
}

// Save All writes every modified document that has a file, asks a name for each modified
// Untitled one, leaves unmodified ones alone, and keeps the active tab.
TEST(SaveAll, SavesModifiedFilesAndAsksNamesForUntitledOnes) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString first = WriteFile(dir, "first.html", "one");
    const QString second = WriteFile(dir, "second.html", "two");
    auto main = StartProgram();
    TFileCommands& files = *main->Files();
    TDocumentSlots& docs = *main->Slots();
    docs.ActiveSource()->InsertText("new ");  // the Untitled document at start
    ASSERT_TRUE(files.openfile(first));
    docs.ActiveSource()->InsertText("edited ");
    ASSERT_TRUE(files.openfile(second));  // left unchanged
    docs.SetActiveTab(1);
    docs.SelectSlot(1);
    const QString named = dir.filePath("named.html");
    prompts.files.enqueue(named);
    test::Click(*main, "tbtnSaveAll");
    EXPECT_EQ(prompts.count("save"), 1);
    EXPECT_EQ(ReadFile(named), "new ");
    EXPECT_EQ(ReadFile(first), "edited one");
    EXPECT_EQ(ReadFile(second), "two");
    EXPECT_EQ(docs.ActiveTab(), 1);
    EXPECT_EQ(docs.ActiveFileName(), first);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(docs.Source(i)->IsModified()) << i;
    }
    EXPECT_EQ(docs.TabCaption(0), "named.html");

    // Cancel in the dialog of one document: it stays modified, and the others are saved.
    ASSERT_TRUE(files.NewDocument());
    docs.ActiveSource()->InsertText("x");
    docs.SetActiveTab(0);
    docs.SelectSlot(0);
    docs.ActiveSource()->InsertText("more ");
    prompts.files.enqueue(QString());
    test::Click(*main, "mnuSaveAll1");
    EXPECT_EQ(ReadFile(named), "new more ");
    EXPECT_TRUE(docs.Source(3)->IsModified());
    EXPECT_EQ(docs.ActiveTab(), 0);
}

}  // namespace
}  // namespace tw
