// A save into the file itself (a page with a second hard link, another owner, a folder the
// user cannot write) is safe from a kill at any moment: the old and the new bytes are on disk
// before the first byte of the page changes, and the next start finishes the save or puts the
// old text back, as the user chooses, keeping the page's links.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ChildTask.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/slots_harness.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/RecoveryJournal.h"
#include "workspace/files/FileWriter.h"
#include "workspace/files/SaveGuard.h"

namespace tw {
namespace {

using test::Workspace;

// A record reads back exactly; one cut anywhere, or with a byte changed, is refused.
TEST(SaveGuard, RecordsReadBackExactlyAndRefuseDamage) {
    SaveGuardRecord record;
    record.path = QStringLiteral("/srv/www/caf\u00e9.html");
    record.device = 2049;
    record.inode = 123456;
    record.oldBytes = QByteArray("old\0text", 8);
    record.newBytes = "new text, longer";
    const QByteArray bytes = EncodeSaveGuard(record);
    const auto back = DecodeSaveGuard(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->path, record.path);
    EXPECT_EQ(back->device, record.device);
    EXPECT_EQ(back->inode, record.inode);
    EXPECT_EQ(back->oldBytes, record.oldBytes);
    EXPECT_EQ(back->newBytes, record.newBytes);
    for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
        ASSERT_FALSE(DecodeSaveGuard(bytes.first(cut))) << cut;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        QByteArray damaged = bytes;
        damaged[i] = char(damaged[i] ^ 0x01);
        ASSERT_FALSE(DecodeSaveGuard(damaged)) << i;
    }
}

ino_t InodeOf(const QString& path, nlink_t* links = nullptr) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    if (links) {
        *links = info.st_nlink;
    }
    return info.st_ino;
}

ino_t g_killAt = 0;  // the child dies at its first write into this file

ssize_t WriteHalfThenDie(int fd, const void* data, size_t size, off_t at) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && info.st_ino == g_killAt) {
        ::pwrite(fd, data, size / 2, at);
        ::raise(SIGKILL);
    }
    return ::pwrite(fd, data, size, at);
}

// The program types one character at the start of the page and saves it; it is killed in the
// middle of its first write into the page. args: the page.
TW_CHILD_TASK(SaveIntoTheFileAndDie) {
    test::ChildProgram program;
    TForm1& form = program.form;
    if (!form.Files()->openfile(args.value(0))) {
        return 3;
    }
    QTest::keyClicks(form.View(), QStringLiteral("x"));
    g_killAt = InodeOf(args.value(0));
    WriterCalls().pwrite = &WriteHalfThenDie;
    form.Files()->SaveDocument();
    return 4;  // the save ran to its end: the test failed to stop it
}

// Killed in the middle of a save into a page with a second hard link: the next start says which
// page it is; Yes finishes the save, No puts the old text back; either way the page keeps its
// inode and its second name, and nothing of the save is left behind.
TEST(SaveGuard, AKillDuringASaveIntoTheFileItselfIsFinishedOrPutBack) {
    for (const Answer answer : {Answer::Yes, Answer::No}) {
        SCOPED_TRACE(answer == Answer::Yes ? "finished" : "put back");
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QByteArray old = "<P>" + QByteArray(200000, 'a') + "</P>\n";
        const QString page = w.Write("page.html", old);
        const QString other = page + ".other-name.html";
        ASSERT_EQ(::link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()),
                  0);
        const ino_t inode = InodeOf(page);

        auto child = test::StartChildTask("SaveIntoTheFileAndDie", {page});
        ASSERT_TRUE(child->waitForFinished(30000));
        ASSERT_EQ(child->exitStatus(), QProcess::CrashExit)
            << child->exitCode() << child->readAllStandardError().constData();
        const QByteArray torn = Workspace::Read(page);
        ASSERT_NE(torn, old);  // the kill did tear the page
        ASSERT_NE(torn, "x" + old);

        p.answers << answer;
        w.Files().OfferRecovery();
        EXPECT_EQ(p.texts("ask"), QStringList{TFileCommands::kStoppedSave.arg(page)});
        EXPECT_TRUE(Workspace::Read(page) == (answer == Answer::Yes ? "x" + old : old));
        nlink_t links = 0;
        EXPECT_EQ(InodeOf(page, &links), inode);
        EXPECT_EQ(links, nlink_t(2));
        EXPECT_TRUE(Workspace::Read(other) == Workspace::Read(page));
        EXPECT_EQ(QDir(RecoveryFolder()).entryList({"*.twsave"}, QDir::Files), QStringList{});
        // Mended: the next start has nothing to ask.
        w.Files().OfferRecovery();
        EXPECT_EQ(p.count("ask"), 1);
    }
}

// A save into the file itself that ends, well or not, leaves no record; one whose record cannot
// be written does not touch the file.
TEST(SaveGuard, NothingIsLeftAndNoRecordMeansNoWrite) {
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    const QString other = dir.filePath("other.html");
    {
        QFile f(page);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ASSERT_EQ(::link(QFile::encodeName(page).constData(), QFile::encodeName(other).constData()), 0);
    const QString guard = dir.filePath("guard.twsave");
    const WriteResult written = WriteFileBytes(page, {QByteArrayView("new text")}, guard);
    ASSERT_TRUE(written.ok());
    EXPECT_TRUE(written.inPlace);
    EXPECT_FALSE(QFile::exists(guard));
    const WriteResult refused =
        WriteFileBytes(page, {QByteArrayView("newer")}, dir.filePath("no-such-folder/g.twsave"));
    EXPECT_FALSE(refused.ok());
    QFile f(page);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "new text");
}

}  // namespace
}  // namespace tw
