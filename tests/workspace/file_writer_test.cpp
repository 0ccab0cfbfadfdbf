// What a save leaves on disk: the new bytes, and the file as the user and the system know it
// (owner, group, mode with setgid, access control list, extended attributes, hard links,
// symbolic links), whether the file is replaced or written in place; and a failed save leaves
// the file exactly as it was and says why.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>

#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/support/ChildTask.h"
#include "tests/support/Mounts.h"
#include "workspace/files/FileWriter.h"

namespace tw {
namespace {

// A user who is not root, and the group she shares with the web server's files.
constexpr uid_t kMember = 2001;
constexpr gid_t kMemberGroup = 2001;
constexpr gid_t kShared = 100;
constexpr uid_t kServer = 33;

QByteArray Read(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray Attribute(const QString& path, const char* name) {
    char value[512];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray() : QByteArray(value, size);
}

// Everything about a file that a save must keep.
struct Meta {
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0;
    nlink_t links = 0;
    QByteArray acl;
    QByteArray note;
    friend bool operator==(const Meta&, const Meta&) = default;
};

Meta MetaOf(const QString& path) {
    struct stat info {};
    Meta meta;
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        meta = {info.st_uid, info.st_gid, info.st_mode & 07777, info.st_nlink, {}, {}};
    }
    meta.acl = Attribute(path, "system.posix_acl_access");
    meta.note = Attribute(path, "user.note");
    return meta;
}

void PrintTo(const Meta& m, std::ostream* out) {
    *out << "uid " << m.uid << " gid " << m.gid << " mode " << std::oct << m.mode << std::dec
         << " links " << m.links << " acl " << m.acl.size() << " bytes, note \""
         << m.note.toStdString() << '"';
}

ino_t InodeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

int RunTool(const QString& program, const QStringList& args) {
    return QProcess::execute(program, args);
}

// Becomes the member of the shared group (no longer root) for the rest of this process.
bool BecomeMember() {
    const gid_t groups[] = {kShared};
    return ::setgroups(1, groups) == 0 &&
           ::setresgid(kMemberGroup, kMemberGroup, kMemberGroup) == 0 &&
           ::setresuid(kMember, kMember, kMember) == 0;
}

// Saves args[1] as the member would, and exits with 0 when it was written, 10 + the error's
// kind when not; 2 when the member's rights could not be taken.
TW_CHILD_TASK(SaveAsMember) {
    if (!BecomeMember()) {
        return 2;
    }
    const QByteArray bytes = args.value(1).toUtf8();
    const WriteResult result = WriteFileBytes(args.value(0), {QByteArrayView(bytes)});
    return result.ok() ? 0 : 10 + int(result.error->kind);
}

int SaveAsMember(const QString& path, const QByteArray& bytes) {
    auto child = test::StartChildTask("SaveAsMember", {path, QString::fromUtf8(bytes)});
    child->waitForFinished(60000);
    return child->exitCode();
}

class FileWriterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // The member must be able to reach the test's folder.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0755);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

const QByteArray kOld = "<P>the page as it was</P>\n";
const QByteArray kNew = "<P>the page as saved, somewhat longer than before</P>\n";

// Each way a file can stand: saved by root or by a member of its group, it keeps everything.
TEST_F(FileWriterTest, SavesKeepTheFilesIdentity) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to give files other owners";
    }
    struct Case {
        const char* name;
        std::function<void(const QString& path)> setUp;
        bool asMember;
        bool sameInode;  // written in place
    };
    const Case cases[] = {
        {"plain file", [](const QString&) {}, false, false},
        {"another owner and group, setgid",
         [](const QString& p) {
             ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kServer, kShared), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 02660), 0);
         },
         false, false},
        {"access control list and attribute",
         [](const QString& p) {
             ASSERT_EQ(RunTool("setfacl", {"-m", "u:1234:rw,g:4321:r", p}), 0);
             ASSERT_EQ(RunTool("setfattr", {"-n", "user.note", "-v", "kept", p}), 0);
         },
         false, false},
        {"second hard link",
         [](const QString& p) {
             ASSERT_EQ(::link(QFile::encodeName(p).constData(),
                              QFile::encodeName(p + ".other").constData()),
                       0);
         },
         false, true},
        {"group member saves the server's file (another owner)",
         [](const QString& p) {
             ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kServer, kShared), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 02660), 0);
             ASSERT_EQ(RunTool("setfacl", {"-m", "u:1234:rw", p}), 0);
         },
         true, true},
        {"member saves her own file with the shared group",
         [](const QString& p) {
             ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kMember, kShared), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(p).constData(), 0664), 0);
             ASSERT_EQ(RunTool("setfattr", {"-n", "user.note", "-v", "hers", p}), 0);
         },
         true, false},
        {"member's writable file in a folder she cannot write",
         [](const QString& p) {
             const QString folder = QFileInfo(p).path();
             ASSERT_EQ(::chown(QFile::encodeName(p).constData(), kMember, kMemberGroup), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
         },
         true, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Path(QString::number(n++));
        ASSERT_TRUE(QDir().mkpath(folder));
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        const QString path = folder + "/page.html";
        Write(path, kOld);
        c.setUp(path);
        const Meta before = MetaOf(path);
        const ino_t inode = InodeOf(path);
        if (c.asMember) {
            ASSERT_EQ(SaveAsMember(path, kNew), 0);
        } else {
            const WriteResult result = WriteFileBytes(path, {QByteArrayView(kNew)});
            ASSERT_TRUE(result.ok());
            EXPECT_EQ(result.inPlace, c.sameInode);
            EXPECT_EQ(result.identity.inode, InodeOf(path));
            EXPECT_EQ(result.identity.size, kNew.size());
        }
        EXPECT_EQ(Read(path), kNew);
        EXPECT_EQ(MetaOf(path), before);
        EXPECT_EQ(InodeOf(path) == inode, c.sameInode);
        if (QFileInfo::exists(path + ".other")) {
            EXPECT_EQ(Read(path + ".other"), kNew);
        }
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
                  QFileInfo::exists(path + ".other") ? 2 : 1);  // no temporary file left
    }
}

// A symbolic link stays a link, and the file it names gets the bytes; a link that names no
// file yet creates it.
TEST_F(FileWriterTest, SymbolicLinksStayLinks) {
    const QString real = Path("real.html");
    Write(real, kOld);
    ASSERT_TRUE(QFile::link("real.html", Path("link.html")));
    ASSERT_TRUE(WriteFileBytes(Path("link.html"), {QByteArrayView(kNew)}).ok());
    EXPECT_TRUE(QFileInfo(Path("link.html")).isSymLink());
    EXPECT_EQ(Read(real), kNew);

    ASSERT_TRUE(QFile::link("new.html", Path("dangling.html")));
    ASSERT_TRUE(WriteFileBytes(Path("dangling.html"), {QByteArrayView(kNew)}).ok());
    EXPECT_TRUE(QFileInfo(Path("dangling.html")).isSymLink());
    EXPECT_EQ(Read(Path("new.html")), kNew);
}

// The pieces are one file, in order (a byte-order mark and the text).
TEST_F(FileWriterTest, PiecesAreWrittenInOrder) {
    const QString path = Path("bom.html");
    ASSERT_TRUE(
        WriteFileBytes(path, {QByteArrayView("\xEF\xBB\xBF", 3), QByteArrayView(kNew)}).ok());
    EXPECT_EQ(Read(path), "\xEF\xBB\xBF" + kNew);
}

// What the member is refused says what stands in the way.
TEST_F(FileWriterTest, RefusalsNameTheirCause) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to set up another user's files";
    }
    const QString locked = Path("locked");
    ASSERT_TRUE(QDir().mkpath(locked));
    const QString theirs = locked + "/theirs.html";
    Write(theirs, kOld);
    ::chown(QFile::encodeName(theirs).constData(), kServer, kServer);
    ::chmod(QFile::encodeName(theirs).constData(), 0644);
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_EQ(SaveAsMember(theirs, kNew), 10 + int(WriteError::Kind::FileNotWritable));
    EXPECT_EQ(SaveAsMember(locked + "/new.html", kNew),
              10 + int(WriteError::Kind::FolderNotWritable));
    EXPECT_EQ(Read(theirs), kOld);
    EXPECT_FALSE(QFileInfo::exists(locked + "/new.html"));

    struct Words {
        WriteError::Kind kind;
        int error;
        const char* text;
    };
    const Words words[] = {
        {WriteError::Kind::FolderNotWritable, EACCES, "the folder is not writable"},
        {WriteError::Kind::FileNotWritable, EACCES, "the file is not writable"},
        {WriteError::Kind::DiskFull, ENOSPC, "the disk is full"},
        {WriteError::Kind::InputOutput, EIO, "an input/output error"},
        {WriteError::Kind::ReadOnlyDisk, EROFS, "the disk is read-only"},
        {WriteError::Kind::NotAFile, EISDIR, "it is a folder"},
    };
    for (const Words& w : words) {
        WriteError error;
        error.kind = w.kind;
        error.systemError = w.error;
        EXPECT_EQ(DescribeWriteError(error), w.text);
    }
}

// Replaces one of the writer's system calls for the life of the object.
class FailingCall {
  public:
    enum class Which { Fsync, Close, Write };
    FailingCall(Which which, int error) : saved_(WriterCalls()) {
        error_ = error;
        switch (which) {
            case Which::Fsync:
                WriterCalls().fsync = [](int) {
                    errno = error_;
                    return -1;
                };
                break;
            case Which::Close:
                // The descriptor is closed, as a real close that reports an error does.
                WriterCalls().close = [](int fd) {
                    ::close(fd);
                    errno = error_;
                    return -1;
                };
                break;
            case Which::Write:
                WriterCalls().pwrite = [](int, const void*, size_t, off_t) -> ssize_t {
                    errno = error_;
                    return -1;
                };
                break;
        }
    }
    ~FailingCall() { WriterCalls() = saved_; }
    FailingCall(const FailingCall&) = delete;
    FailingCall& operator=(const FailingCall&) = delete;

  private:
    FileWriterCalls saved_;
    static inline int error_ = 0;
};

// A flush or close that fails (as on a network file system) or a write that fails is a failed
// save, replaced or in place: the file keeps its old bytes and nothing is left beside it.
TEST_F(FileWriterTest, FailuresAtTheEndLeaveTheFileAsItWas) {
    struct Case {
        const char* name;
        FailingCall::Which which;
        int error;
        WriteError::Kind kind;
    };
    const Case cases[] = {
        {"flush", FailingCall::Which::Fsync, EIO, WriteError::Kind::InputOutput},
        {"close", FailingCall::Which::Close, EDQUOT, WriteError::Kind::DiskFull},
        {"write", FailingCall::Which::Write, ENOSPC, WriteError::Kind::DiskFull},
    };
    for (const bool secondLink : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (secondLink ? ", in place" : ", replaced"));
            const QString folder = Path(QString("%1-%2").arg(c.name).arg(secondLink));
            ASSERT_TRUE(QDir().mkpath(folder));
            const QString path = folder + "/page.html";
            Write(path, kOld);
            if (secondLink) {
                ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                                 QFile::encodeName(folder + "/other.html").constData()),
                          0);
            }
            WriteResult result;
            {
                FailingCall failing(c.which, c.error);
                result = WriteFileBytes(path, {QByteArrayView(kNew)});
            }
            ASSERT_FALSE(result.ok());
            EXPECT_EQ(result.error->kind, c.kind);
            EXPECT_EQ(Read(path), kOld);
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(),
                      secondLink ? 2 : 1);
            // Written into the file itself, the old bytes were put back: the result says what
            // the file is now, so that its moved times do not pass for another program's change
            // (where the writes themselves fail, so does putting back: nothing is claimed).
            const bool putBack = secondLink && c.which != FailingCall::Which::Write;
            ASSERT_EQ(bool(result.putBack), putBack);
            if (putBack) {
                EXPECT_EQ(result.putBack->bytesHash, HashOfBytes(kOld));
                EXPECT_TRUE(Unchanged(result.putBack, IdentityOf(path)));
            }
        }
    }
}

// A page bind-mounted over another file cannot be replaced by a rename: it is written in place.
TEST_F(FileWriterTest, BindMountedFileIsWrittenInPlace) {
    const QString source = Path("source.html");
    const QString page = Path("page.html");
    Write(source, kOld);
    Write(page, "placeholder\n");
    test::BindMount mount(source, page);
    TW_REQUIRE_MOUNTED(mount);
    const WriteResult result = WriteFileBytes(page, {QByteArrayView(kNew)});
    ASSERT_TRUE(result.ok()) << int(result.error->kind);
    EXPECT_TRUE(result.inPlace);
    EXPECT_EQ(Read(page), kNew);
    EXPECT_EQ(Read(source), kNew);
}

// A disk that cannot hold the longer text refuses before a byte of the file changes, even
// where the file must be written in place.
TEST_F(FileWriterTest, InPlaceOnAFullDiskKeepsTheOldBytes) {
    test::SmallDisk disk(Path("small"), 64);
    TW_REQUIRE_MOUNTED(disk);
    const QString path = Path("small/page.html");
    Write(path, kOld);
    ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                     QFile::encodeName(Path("small/other.html")).constData()),
              0);
    ASSERT_TRUE(disk.Fill());
    const QByteArray big(256 * 1024, 'x');
    const WriteResult result = WriteFileBytes(path, {QByteArrayView(big)});
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error->kind, WriteError::Kind::DiskFull);
    EXPECT_EQ(Read(path), kOld);
}

}  // namespace
}  // namespace tw
