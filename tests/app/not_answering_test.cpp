// A document whose file system stops answering (a network server gone, a FUSE daemon hung):
// the window keeps answering, the user hears of it once, the other document, a local one,
// saves, and the hung one's save is refused at once with the reason.
#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cerrno>

#include "tests/app/MainWindowFixture.h"
#include "tests/support/Mounts.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"
#include "workspace/documents/DiskWatch.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

using test::Click;
using test::StartProgram;

const QByteArray kFar = "<P>on the server</P>\n";
const QByteArray kNear = "<P>on this disk</P>\n";

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(cannot read)");
}

// Whether the window handles an event posted to it now.
bool WindowAnswers(QObject& window) {
    bool handled = false;
    QMetaObject::invokeMethod(
        &window, [&] { handled = true; }, Qt::QueuedConnection);
    return test::WaitFor([&] { return handled; }, 10000);
}

TEST(NotAnsweringFileSystem, TheWindowAnswersAndTheLocalDocumentSaves) {
    auto& p = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("server");
    test::StallingDisk disk(mountPoint, "far.html", kFar);
    TW_REQUIRE_MOUNTED(disk);
    const QString far = mountPoint + "/far.html";
    const QString near = test::WriteFile(dir, "near.html", kNear);
    auto main = StartProgram();
    TFileCommands& files = *main->Files();
    TDocumentSlots& docs = *main->Slots();
    files.Watch().Looker().SetTimeLimit(300);
    ASSERT_TRUE(files.openfile(far));
    ASSERT_TRUE(files.openfile(near));
    ASSERT_EQ(docs.ActiveFileName(), near);
    docs.ActiveSource()->InsertText("mine ");

    // The server goes away (for 15 s at most, so that a window that waits on it for good
    // fails this test rather than hanging the suite); the program becomes active again and
    // looks at its files.
    disk.Stall(15000);
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(WindowAnswers(*main));
    EXPECT_EQ(p.texts("message"), QStringList{TDiskWatch::kNotAnswering.arg(far, mountPoint)});

    // The local document saves.
    Click(*main, "mnuSave1");
    EXPECT_EQ(Read(near), "mine " + kNear);
    EXPECT_FALSE(docs.ActiveSource()->IsModified());
    EXPECT_TRUE(p.takeErrors().isEmpty());

    // Looking again says nothing new, and asks nothing more of the hung file system.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_TRUE(WindowAnswers(*main));
    EXPECT_EQ(p.count("message"), 1);
    EXPECT_EQ(disk.Waiting(), 1);

    // The hung document's save is refused at once, with the reason; its text stays.
    docs.Activate(int(docs.TabHints().indexOf(far)));
    ASSERT_EQ(docs.ActiveFileName(), far);
    docs.ActiveSource()->InsertText("edited ");
    Click(*main, "mnuSave1");
    EXPECT_EQ(p.takeErrors(), QStringList{TFileCommands::kNotAnsweringSave.arg(far, mountPoint)});
    EXPECT_TRUE(docs.ActiveSource()->IsModified());
    EXPECT_EQ(docs.ActiveSource()->Text(), "edited " + QString::fromUtf8(kFar));
    EXPECT_EQ(disk.Waiting(), 1);
}

// A file system that answers with an error (its FUSE daemon ended) is not a deleted file: the
// user hears why the file cannot be looked at, once; the document is not marked as the only
// copy, and its save is refused with the reason instead of writing over what cannot be seen.
TEST(NotAnsweringFileSystem, AFileSystemThatEndsIsNotADeletedFile) {
    auto& p = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("server");
    test::StallingDisk disk(mountPoint, "far.html", kFar);
    TW_REQUIRE_MOUNTED(disk);
    const QString far = mountPoint + "/far.html";
    auto main = StartProgram();
    TFileCommands& files = *main->Files();
    TDocumentSlots& docs = *main->Slots();
    ASSERT_TRUE(files.openfile(far));

    disk.HangUp();
    const QString why = qt_error_string(ENOTCONN);
    for (int look = 0; look < 2; ++look) {
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    }
    EXPECT_EQ(p.texts("message"), QStringList{TDiskWatch::kCannotLook.arg(far, why)});
    EXPECT_FALSE(docs.ActiveSource()->IsModified());

    docs.ActiveSource()->InsertText("edited ");
    Click(*main, "mnuSave1");
    EXPECT_EQ(p.takeErrors(), QStringList{TFileCommands::kCannotLookSave.arg(far, why)});
    EXPECT_TRUE(docs.ActiveSource()->IsModified());
    EXPECT_EQ(p.count("ask"), 0);
}

// Save As into a folder on a file system that does not answer: the window does not wait on
// it; the user is told and chooses again.
TEST(NotAnsweringFileSystem, SaveAsOntoAHungFileSystemIsRefusedAtOnce) {
    auto& p = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString mountPoint = dir.filePath("server");
    test::StallingDisk disk(mountPoint, "far.html", kFar);
    TW_REQUIRE_MOUNTED(disk);
    const QString near = test::WriteFile(dir, "near.html", kNear);
    auto main = StartProgram();
    TFileCommands& files = *main->Files();
    TDocumentSlots& docs = *main->Slots();
    files.Watch().Looker().SetTimeLimit(300);
    ASSERT_TRUE(files.openfile(near));

    disk.Stall(15000);
    const QString target = mountPoint + "/copy.html";
    p.files << target << dir.filePath("copy.html");
    Click(*main, "mnuSaveAs1");
    EXPECT_EQ(p.takeErrors(),
              QStringList{TFileCommands::kNotAnsweringSave.arg(target, mountPoint)});
    EXPECT_EQ(docs.ActiveFileName(), dir.filePath("copy.html"));
    EXPECT_EQ(Read(dir.filePath("copy.html")), kNear);
    EXPECT_TRUE(WindowAnswers(*main));
}

}  // namespace
}  // namespace tw
