// Saves that cannot be completed: the file on disk stays exactly as it was, the document
// stays modified with its text, and the error is shown. And what a successful save keeps:
// the file's permissions and a symbolic link.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

#include "tests/support/Mounts.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/workspace/slots_harness.h"
#include "workspace/documents/DiskWatch.h"
#include "workspace/files/FileWriter.h"

namespace tw {
namespace {

using test::SmallDisk;
using test::Workspace;

// Files larger than `bytes` cannot be written by this process while it lives (a full disk as
// far as the program can tell).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

QStringList Entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

const QByteArray kOnDisk = "<P>the version on disk</P>\r\n";

// Opens `path` (holding kOnDisk), makes the text large, saves it with `save` under the fault
// `breakIt` sets up, and checks that nothing was lost or half-written.
void ExpectFailedSaveKeepsEverything(Workspace& w, test::ScriptedPrompts& p, const QString& path,
                                     const std::function<void()>& breakIt,
                                     const std::function<bool()>& save) {
    ASSERT_TRUE(w.Files().openfile(path));
    const QString folder = QFileInfo(path).path();
    const QStringList before = Entries(folder);
    w.Active().SetCaret(1, 0);
    w.Active().InsertText(QString(200000, QLatin1Char('x')));
    const QString text = w.Active().Text();
    const QStringList hints = w.Slots().TabHints();
    const QStringList captions = w.Captions();
    const QString activeName = w.Slots().ActiveFileName();
    breakIt();
    EXPECT_FALSE(save());
    EXPECT_EQ(Workspace::Read(path), kOnDisk);
    EXPECT_EQ(Entries(folder), before);  // no temporary file left behind
    EXPECT_EQ(w.Active().Text(), text);
    EXPECT_TRUE(w.Active().IsModified());
    EXPECT_EQ(w.Panel(2), "File not saved...");
    EXPECT_EQ(w.Slots().TabHints(), hints);
    EXPECT_EQ(w.Captions(), captions);
    EXPECT_EQ(w.Slots().ActiveFileName(), activeName);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no busy cursor left behind
    const QStringList errors = p.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QFileInfo(path).fileName())) << qPrintable(errors[0]);
}

// The disk fills up while saving: the old file stays whole.
TEST(FileCommandsFaults, DiskFullLeavesTheFileAsItWas) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("page.html", kOnDisk);
    std::unique_ptr<FileSizeLimit> limit;
    ExpectFailedSaveKeepsEverything(
        w, p, path, [&] { limit = std::make_unique<FileSizeLimit>(16 * 1024); },
        [&] { return w.Files().SaveDocument(); });
}

// A real small file system runs out of space while saving (needs root to mount it).
TEST(FileCommandsFaults, FullFileSystemLeavesTheFileAsItWas) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    SmallDisk disk(w.PathOf("small"));
    TW_REQUIRE_MOUNTED(disk);
    const QString path = w.Write("small/page.html", kOnDisk);
    ExpectFailedSaveKeepsEverything(
        w, p, path, [] {}, [&] { return w.Files().SaveDocument(); });
}

// Save As onto an existing file (Yes to overwrite) on a full disk: the old file stays whole
// and the document keeps its own name.
TEST(FileCommandsFaults, SaveAsOntoAFileOnAFullDisk) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("page.html", kOnDisk);
    const QString target = w.Write("target.html", kOnDisk);
    p.files << target;
    p.answers << Answer::Yes;
    ASSERT_TRUE(w.Files().openfile(path));
    w.Active().InsertText(QString(200000, QLatin1Char('y')));
    {
        FileSizeLimit full(16 * 1024);
        EXPECT_FALSE(w.Files().SaveDocumentAs());
    }
    EXPECT_EQ(Workspace::Read(target), kOnDisk);
    EXPECT_EQ(w.Slots().ActiveFileName(), path);
    EXPECT_EQ(w.Slots().TabHints()[1], path);
    EXPECT_EQ(w.Captions().last(), "page.html");
    EXPECT_TRUE(w.Active().IsModified());
    EXPECT_EQ(p.takeErrors().size(), 1);
}

// The file's folder was removed after opening: Save says the file is gone, and when told to
// write it again reports that it cannot, and keeps the document.
TEST(FileCommandsFaults, VanishedFolderKeepsTheDocument) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("site/page.html", kOnDisk);
    ASSERT_TRUE(w.Files().openfile(path));
    w.Active().InsertText("new ");
    ASSERT_TRUE(QDir(w.PathOf("site")).removeRecursively());
    p.answers << Answer::Yes;
    EXPECT_FALSE(w.Files().SaveDocument());
    EXPECT_EQ(p.texts("ask"), QStringList{TFileCommands::kGoneBeforeSave.arg("page.html")});
    EXPECT_FALSE(QFileInfo::exists(w.PathOf("site")));
    EXPECT_TRUE(w.Active().Text().startsWith("new <P>"));
    EXPECT_TRUE(w.Active().IsModified());
    EXPECT_EQ(w.Panel(2), "File not saved...");
    EXPECT_EQ(p.takeErrors().size(), 1);
}

// Save As onto a folder's name (Yes to the overwrite question) cannot write: the folder and
// the document stay as they were.
TEST(FileCommandsFaults, SaveAsOntoAFolder) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString folder = QFileInfo(w.Write("pages/inside.html", "x")).path();
    w.Active().InsertText("draft");
    p.files << folder;
    p.answers << Answer::Yes;
    EXPECT_FALSE(w.Files().SaveDocumentAs());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(Workspace::Read(folder + "/inside.html"), "x");
    EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
    EXPECT_TRUE(w.Slots().ActiveFileName().isEmpty());
    EXPECT_TRUE(w.Active().IsModified());
    EXPECT_EQ(p.takeErrors().size(), 1);
}

// A place the program may not write to: a folder without write permission, or (as root, who
// ignores permissions) a file system mounted read-only.
TEST(FileCommandsFaults, UnwritablePlaceLeavesTheFileAsItWas) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    SmallDisk disk(w.PathOf("locked"));
    // Root ignores permissions: only a read-only file system stops it.
    const bool root = ::geteuid() == 0;
    if (root) {
        TW_REQUIRE_MOUNTED(disk);
    }
    const QString path = w.Write("locked/page.html", kOnDisk);
    const QString folder = QFileInfo(path).path();
    const auto restore = QFile::permissions(folder);
    ExpectFailedSaveKeepsEverything(
        w, p, path,
        [&] {
            if (root) {
                ASSERT_TRUE(disk.MakeReadOnly());
            } else {
                QFile::setPermissions(path, QFileDevice::ReadOwner);
                QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            }
        },
        [&] { return w.Files().SaveDocument(); });
    if (!root) {
        QFile::setPermissions(folder, restore);
    }
}

// A successful save replaces the file but keeps its permissions, and saving through a
// symbolic link writes the file it points to and leaves the link a link.
TEST(FileCommandsFaults, SaveKeepsPermissionsAndLinks) {
    test::InstallScriptedPrompts();
    Workspace w;
    const QString real = w.Write("real/page.html", kOnDisk);
    const auto perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(real, perms));
    const QString link = w.PathOf("link.html");
    ASSERT_TRUE(QFile::link(real, link));

    ASSERT_TRUE(w.Files().openfile(link));
    w.Active().InsertText("via link ");
    ASSERT_TRUE(w.Files().SaveDocument());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Workspace::Read(real), "via link " + kOnDisk);
    const auto ownerGroupOther = QFileDevice::Permissions::fromInt(0x7077);
    EXPECT_EQ(QFile::permissions(real) & ownerGroupOther, perms & ownerGroupOther);
}

// A save into the file itself (a second hard link) fails at the flush and puts the old bytes
// back, which moves the file's times: that is no change by another program. Nothing is asked,
// not by the watch and not at the next save, which writes the file.
TEST(FileCommandsFaults, FailedSaveInPlaceIsNoChangeByAnotherProgram) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("page.html", kOnDisk);
    const QByteArray name = QFile::encodeName(path);
    ASSERT_EQ(::link(name.constData(), (name + ".link").constData()), 0);
    ASSERT_TRUE(w.Files().openfile(path));
    w.Active().InsertText("mine ");
    ASSERT_TRUE(test::ChangeClockPast(path));
    // The flush of the page itself fails (the guard beside the journal is written as usual).
    static QByteArray page;
    page = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    const FileWriterCalls calls = WriterCalls();
    WriterCalls().fsync = [](int fd) {
        const QFileInfo open(QStringLiteral("/proc/self/fd/%1").arg(fd));
        if (open.symLinkTarget().toLocal8Bit() == page) {
            errno = EIO;
            return -1;
        }
        return ::fsync(fd);
    };
    EXPECT_FALSE(w.Files().SaveDocument());
    WriterCalls() = calls;
    EXPECT_EQ(p.takeErrors().size(), 1);
    EXPECT_EQ(Workspace::Read(path), kOnDisk);
    w.Files().Watch().CheckFilesOnDisk();
    EXPECT_TRUE(w.Files().SaveDocument());
    EXPECT_EQ(p.count("ask"), 0);
    EXPECT_EQ(Workspace::Read(path), "mine " + kOnDisk);
}

}  // namespace
}  // namespace tw
