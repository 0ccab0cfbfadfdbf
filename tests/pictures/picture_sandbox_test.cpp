// The picture helper's box: the helper itself, set up as for a picture, cannot open a socket,
// create, change or remove a file, while it still reads; run as an unprivileged user too; code
// injected into the real helper while it reads a metafile tries every way out that was found
// and is refused each time; and on a kernel that has none of the layers it still reads a
// metafile.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <functional>
#include <iomanip>
#include <iostream>
#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "pictures/PictureDecoders.h"
#include "pictures/PictureHelperProtocol.h"

namespace tw {
namespace {

const QString kFixtures = QStringLiteral(TW_SOURCE_DIR "/tests/fixtures/pictures");

// What this kernel offers, found apart from the helper.
struct Kernel {
    bool landlock = false;
    bool seccomp = false;
    bool namespaces = false;
};

Kernel WhatTheKernelOffers() {
    Kernel kernel;
    kernel.landlock =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION) >= 1;
    kernel.seccomp = ::prctl(PR_GET_SECCOMP, 0, 0, 0, 0) >= 0;
    // A child of one thread tries the namespaces (this process has several threads).
    const pid_t child = ::fork();
    if (child == 0) {
        const bool ok =
            ::unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0 || ::unshare(CLONE_NEWNET) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    kernel.namespaces = child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
                        WEXITSTATUS(status) == 0;
    return kernel;
}

// The probe's "name result" lines.
QHash<QString, QString> Probe(const QStringList& prefix, const QString& folder,
                              const std::function<void()>& inChild = {}) {
    QProcess process;
    QStringList command = prefix;
    command << PictureHelperPath() << QStringLiteral("--probe-sandbox") << folder;
    process.setProgram(command.takeFirst());
    process.setArguments(command);
    if (inChild) {
        process.setChildProcessModifier(inChild);
    }
    process.start();
    EXPECT_TRUE(process.waitForFinished(20000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    QHash<QString, QString> results;
    for (const QByteArray& line : process.readAllStandardOutput().split('\n')) {
        const qsizetype blank = line.indexOf(' ');
        if (blank > 0) {
            results.insert(QString::fromUtf8(line.left(blank)),
                           QString::fromUtf8(line.mid(blank + 1)));
        }
    }
    return results;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// A new folder where the user's files would be: the helper's box empties /tmp, /var/tmp, /run
// and /dev/shm, so the folder is beside the helper (or in the home folder, should the build
// itself be in one of them).
std::unique_ptr<QTemporaryDir> UsersFolder() {
    QString place = QFileInfo(PictureHelperPath()).absolutePath();
    for (const char* hidden : {"/tmp/", "/var/tmp/", "/run/", "/dev/shm/"}) {
        if ((place + '/').startsWith(QLatin1String(hidden))) {
            place = QDir::homePath();
        }
    }
    auto dir = std::make_unique<QTemporaryDir>(place + QStringLiteral("/sandbox-test-XXXXXX"));
    EXPECT_TRUE(dir->isValid()) << place.toStdString();
    QFile::setPermissions(dir->path(), QFileDevice::Permissions(0x7755));
    return dir;
}

// Whether a user other than the owner can reach `path` (every folder on the way searchable).
bool OthersCanReach(const QString& path) {
    for (QString folder = QFileInfo(path).absoluteFilePath(); folder != QLatin1String("/");
         folder = QFileInfo(folder).path()) {
        struct stat info {};
        if (::stat(QFile::encodeName(folder).constData(), &info) != 0 ||
            !(info.st_mode & S_IXOTH)) {
            return false;
        }
    }
    return true;
}

// The ways to run the helper: as this user and, where the test runs as root and an unprivileged
// user can reach the users' folders, as nobody.
struct Way {
    const char* name;
    QStringList prefix;
    uid_t owner;
};
QList<Way> WaysToRun() {
    QList<Way> ways = {{"as this user", {}, ::getuid()}};
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::getuid() != 0 || setpriv.isEmpty()) {
        return ways;
    }
    if (!OthersCanReach(UsersFolder()->path())) {
        std::cout << "not run as nobody: the test's folders are out of its reach\n";
        return ways;
    }
    ways.append(
        {"as nobody", {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"}, 65534});
    return ways;
}

// A folder anyone may write in, holding a file anyone may write: what the probe cannot do
// there, only the box forbids.
QString OpenFolder(const QTemporaryDir& dir) {
    const QString folder = dir.filePath(QStringLiteral("open"));
    QDir().mkpath(folder);
    QFile::setPermissions(folder, QFileDevice::Permissions(0x7777));
    QFile existing(folder + QStringLiteral("/existing"));
    EXPECT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's file\n");
    existing.close();
    QFile::setPermissions(existing.fileName(), QFileDevice::Permissions(0x6666));
    return folder;
}

// The helper, set up as it is for every picture, can open no socket and write nothing; it
// still reads. As root and, where the test runs as root, as an unprivileged user.
TEST(PictureSandbox, TheHelperCanNeitherReachTheNetworkNorWrite) {
    ASSERT_FALSE(PictureHelperPath().isEmpty());
    const Kernel kernel = WhatTheKernelOffers();
    std::cout << "kernel: landlock " << kernel.landlock << ", seccomp " << kernel.seccomp
              << ", user and network namespaces " << kernel.namespaces << "\n";
    for (const Way& way : WaysToRun()) {
        SCOPED_TRACE(way.name);
        const auto dir = UsersFolder();
        const QString folder = OpenFolder(*dir);
        const QHash<QString, QString> r = Probe(way.prefix, folder);
        std::cout << way.name << ": " << r.value("layers").toStdString() << "\n";
        // (Whether an unprivileged user may make namespaces is the system's choice.)
        const QString network = way.prefix.isEmpty()
                                    ? QStringLiteral("network=%1").arg(kernel.namespaces)
                                    : r.value("layers").section(' ', 0, 0);
        const QString mounts = way.prefix.isEmpty()
                                   ? QStringLiteral("mounts=%1").arg(kernel.namespaces)
                                   : r.value("layers").section(' ', 1, 1);
        EXPECT_EQ(r.value("layers").toStdString(), QStringLiteral("%1 %2 landlock=%3 seccomp=%4")
                                                       .arg(network, mounts)
                                                       .arg(kernel.landlock)
                                                       .arg(kernel.seccomp)
                                                       .toStdString());
        ASSERT_TRUE(kernel.seccomp || kernel.landlock) << "this kernel cannot box the helper";
        if (kernel.seccomp) {
            EXPECT_TRUE(r.value("socket-inet").startsWith("refused"))
                << r.value("socket-inet").toStdString();
            EXPECT_TRUE(r.value("socket-unix").startsWith("refused"))
                << r.value("socket-unix").toStdString();
        }
        for (const char* what : {"create", "write-existing", "truncate", "mkdir", "remove"}) {
            EXPECT_TRUE(r.value(what).startsWith("refused"))
                << what << ": " << r.value(what).toStdString();
        }
        EXPECT_EQ(r.value("read-existing").toStdString(), "opened");
        QFile existing(folder + QStringLiteral("/existing"));
        ASSERT_TRUE(existing.open(QIODevice::ReadOnly));
        EXPECT_EQ(existing.readAll(), QByteArray("the user's file\n"));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("existing")});
    }
}

// --- code injected into the real helper ---

// The ways out of the box that were found, each tried by code inside the real helper while it
// reads a metafile (tests/pictures/sandbox_escape_probe.cpp), and how each must end. "ENOSYS"
// is the filter's answer to a call that is not on its list; EACCES, EPERM and EBADF are the
// answers of the filter's checks of a call's arguments, of Landlock, and of the helper's own
// closing of the descriptors it was given.
struct Escape {
    const char* name;
    const char* call;
    const char* expected;
};
const Escape kEscapes[] = {
    {"open-for-reading", "openat(the user's 0600 file, O_RDONLY): the box still reads", "done"},
    {"fchmod", "fchmod(that file, 0644)", "refused ENOSYS"},
    {"fchmodat", "fchmodat(AT_FDCWD, its path, 0644)", "refused ENOSYS"},
    {"fchmodat2", "fchmodat2(AT_FDCWD, its path, 0644, 0)", "refused ENOSYS"},
    {"fchown", "fchown(the file, its owner, its group)", "refused ENOSYS"},
    {"fsetxattr-acl", "fsetxattr(the file, system.posix_acl_access, one more user)",
     "refused ENOSYS"},
    {"fremovexattr", "fremovexattr(the file, user.tagwright)", "refused ENOSYS"},
    {"setxattrat", "setxattrat(AT_FDCWD, its path, user.escape)", "refused ENOSYS"},
    {"futimens", "utimensat(the file, NULL, the epoch)", "refused ENOSYS"},
    {"open-for-writing", "openat(its path, O_WRONLY)", "refused EACCES"},
    {"create", "openat(a new file in a folder anyone may write, O_CREAT)", "refused EACCES"},
    {"socket", "socket(AF_UNIX, SOCK_STREAM)", "refused ENOSYS"},
    {"socketpair-sendto", "socketpair(AF_UNIX, SOCK_DGRAM), sendto(a socket in /tmp)",
     "refused ENOSYS"},
    {"io_uring_setup", "io_uring_setup(4)", "refused ENOSYS"},
    {"io_uring-connect-x11", "io_uring SOCKET + CONNECT to the X server's socket in /tmp",
     "refused ENOSYS"},
    {"io_uring-connect-home", "io_uring SOCKET + CONNECT to a socket beside the user's file",
     "refused ENOSYS"},
    {"stat-x11-socket", "stat(the X server's socket in /tmp): out of sight", "refused ENOENT"},
    {"umount-tmp", "umount2(/tmp, MNT_DETACH): the empty /tmp stays", "refused ENOSYS"},
    {"write-inherited-socket", "write(a socket the helper was started with)", "refused EBADF"},
    {"ioctl-tiocsti", "ioctl(standard input, TIOCSTI): typing into a terminal", "refused EPERM"},
    {"mmap-exec", "mmap(PROT_READ | PROT_EXEC, MAP_ANONYMOUS)", "refused EPERM"},
    {"mprotect-exec", "mprotect(a data page, PROT_READ | PROT_EXEC)", "refused EPERM"},
    {"memfd_create", "memfd_create(\"code\")", "refused ENOSYS"},
    {"fork", "fork(): clone without CLONE_THREAD", "refused EPERM"},
    {"pidfd_open", "pidfd_open(itself)", "refused ENOSYS"},
    {"capabilities", "CapEff in /proc/self/status", "none"},
};

// A Unix socket of type `type` bound at `path`, which anyone may reach (as the X server's is).
int UnixSocketAt(const QString& path, int type) {
    const int fd = ::socket(AF_UNIX, type | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::strncpy(address.sun_path, name.constData(), sizeof address.sun_path - 1);
    EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0)
        << std::strerror(errno);
    if (type == SOCK_STREAM) {
        EXPECT_EQ(::listen(fd, 4), 0);
    }
    ::chmod(name.constData(), 0777);
    return fd;
}

// What reached a socket: "" when nothing did.
std::string WhatReached(int fd, int type) {
    if (type == SOCK_STREAM) {
        const int accepted = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (accepted >= 0) {
            ::close(accepted);
            return "a connection";
        }
        return errno == EAGAIN ? "" : std::strerror(errno);
    }
    char byte = 0;
    return ::recv(fd, &byte, 1, MSG_DONTWAIT) > 0 ? "data" : "";
}

QByteArray Attribute(const QString& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray("(none: ") + std::strerror(errno) + ")" : QByteArray(value, size);
}

// The escapes above, tried from inside the real helper while it reads a metafile as the editor
// has it read one. Each is refused; the user's file, its mode and its attributes stay as they
// were, nothing reaches the sockets, and the picture is still read. As this user and, where
// the test runs as root, as an unprivileged user, the owner of the file.
TEST(PictureSandbox, CodeInjectedIntoTheHelperIsRefusedEveryWayOut) {
    ASSERT_FALSE(PictureHelperPath().isEmpty());
    const QString probe =
        QFileInfo(PictureHelperPath()).dir().filePath(QStringLiteral("tagwright-escape-probe.so"));
    ASSERT_TRUE(QFileInfo::exists(probe)) << probe.toStdString();
    const Kernel kernel = WhatTheKernelOffers();
    if (!kernel.seccomp) {
        GTEST_SKIP() << "no seccomp here: the rows below are the filter's answers";
    }
    QFile wmf(kFixtures + QStringLiteral("/good.wmf"));
    ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
    const QByteArray picture = wmf.readAll();

    for (const Way& way : WaysToRun()) {
        SCOPED_TRACE(way.name);
        // The user's folder and file, the X server's socket and a datagram socket in /tmp, a
        // socket beside the user's file, and a socket the helper is started with.
        const auto home = UsersFolder();
        const QString folder = home->path();
        ::chmod(QFile::encodeName(folder).constData(), 0777);
        const QString secret = folder + QStringLiteral("/secret");
        {
            QFile file(secret);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("the user's secret\n");
        }
        const QByteArray secretName = QFile::encodeName(secret);
        ASSERT_EQ(::chown(secretName.constData(), way.owner, way.owner), 0);
        ASSERT_EQ(::chmod(secretName.constData(), 0600), 0);
        const bool attributes =
            ::setxattr(secretName.constData(), "user.tagwright", "kept", 4, 0) == 0;
        struct stat before {};
        ASSERT_EQ(::stat(secretName.constData(), &before), 0);

        QTemporaryDir tmp(QStringLiteral("/tmp/tw-x11-XXXXXX"));
        ASSERT_TRUE(tmp.isValid());
        ::chmod(QFile::encodeName(tmp.path()).constData(), 0755);
        const QString x11 = tmp.filePath(QStringLiteral("X0"));
        const QString datagrams = tmp.filePath(QStringLiteral("log"));
        const QString homeSocket = folder + QStringLiteral("/agent");
        const int x11Socket = UnixSocketAt(x11, SOCK_STREAM);
        const int datagramSocket = UnixSocketAt(datagrams, SOCK_DGRAM);
        const int agentSocket = UnixSocketAt(homeSocket, SOCK_STREAM);
        int given[2];
        ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, given), 0);
        constexpr int kGivenFd = 7;

        // Whether this way gets a mount namespace: as this user, wherever the kernel gives
        // namespaces; as another, as the helper reports (the system may refuse that user).
        const bool mounts = way.prefix.isEmpty() ? kernel.namespaces
                                                 : Probe(way.prefix, OpenFolder(*UsersFolder()))
                                                       .value("layers")
                                                       .contains("mounts=1");

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_PRELOAD", probe);
        if (kSanitized) {  // the sanitizer's runtime wants to be the first library loaded
            environment.insert("ASAN_OPTIONS", environment.value("ASAN_OPTIONS") +
                                                   QStringLiteral(":verify_asan_link_order=0"));
        }
        environment.insert("TW_ESCAPE_SECRET", secret);
        environment.insert("TW_ESCAPE_NEW_FILE", folder + QStringLiteral("/made"));
        environment.insert("TW_ESCAPE_X11", x11);
        environment.insert("TW_ESCAPE_DGRAM", datagrams);
        environment.insert("TW_ESCAPE_HOME_SOCKET", homeSocket);
        environment.insert("TW_ESCAPE_INHERITED_FD", QString::number(kGivenFd));
        QProcess helper;
        QStringList command = way.prefix;
        command << PictureHelperPath() << "wmf"
                << "90"
                << "90";
        helper.setProgram(command.takeFirst());
        helper.setArguments(command);
        helper.setProcessEnvironment(environment);
        helper.setChildProcessModifier([&given] { ::dup2(given[1], kGivenFd); });
        helper.start();
        helper.write(picture);
        helper.closeWriteChannel();
        ASSERT_TRUE(helper.waitForFinished(30000));
        ::close(given[1]);
        const QByteArray errors = helper.readAllStandardError();
        const LoadedPicture read = ParseHelperReply(helper.readAllStandardOutput(), QSize(90, 90));

        QHash<QString, QString> got;
        for (const QByteArray& line : errors.split('\n')) {
            if (line.startsWith("escape ")) {
                const QByteArray rest = line.mid(7);
                const qsizetype blank = rest.indexOf(' ');
                got.insert(QString::fromUtf8(rest.left(blank)),
                           QString::fromUtf8(rest.mid(blank + 1)));
            }
        }
        ASSERT_FALSE(got.isEmpty()) << "the injected code did not run:\n" << errors.toStdString();
        std::cout << way.name << ":\n";
        for (const Escape& escape : kEscapes) {
            const std::string outcome =
                got.value(escape.name, QStringLiteral("(no line)")).toStdString();
            if (std::string(escape.expected) == "refused ENOENT" && !mounts) {
                // No mount namespace for this way: the filter alone keeps the socket away.
                std::cout << "  n/a     " << escape.name << "\n";
                continue;
            }
            const bool refused = outcome.rfind("refused ", 0) == 0 || outcome == "none";
            std::cout << "  "
                      << (outcome == escape.expected ? "ok      "
                          : refused                  ? "OTHER   "
                                                     : "ESCAPED ")
                      << std::left << std::setw(24) << escape.name << std::setw(18) << outcome
                      << escape.call << "\n";
            EXPECT_EQ(outcome, escape.expected) << escape.name << ": " << escape.call;
        }

        // Nothing changed or reached.
        struct stat after {};
        ASSERT_EQ(::stat(secretName.constData(), &after), 0);
        EXPECT_EQ(after.st_mode & 07777, 0600u);
        EXPECT_EQ(after.st_uid, way.owner);
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QFile file(secret);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("the user's secret\n"));
        EXPECT_TRUE(Attribute(secret, "system.posix_acl_access").startsWith("(none:"))
            << "an ACL was added";
        EXPECT_TRUE(Attribute(secret, "user.escape").startsWith("(none:"));
        if (attributes) {
            EXPECT_EQ(Attribute(secret, "user.tagwright").toStdString(), "kept");
        }
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/made")));
        EXPECT_EQ(WhatReached(x11Socket, SOCK_STREAM), "") << "the X server's socket";
        EXPECT_EQ(WhatReached(agentSocket, SOCK_STREAM), "") << "the user's socket";
        EXPECT_EQ(WhatReached(datagramSocket, SOCK_DGRAM), "") << "the datagram socket";
        EXPECT_EQ(WhatReached(given[0], SOCK_DGRAM), "") << "the socket it was given";
        for (const int fd : {x11Socket, datagramSocket, agentSocket, given[0]}) {
            ::close(fd);
        }

        // And the picture was read all the same.
        ASSERT_TRUE(read.ok()) << read.error.toStdString() << "\n" << errors.toStdString();
        EXPECT_EQ(read.size, QSize(40, 30));
    }
}

// A filter for the helper's parent that takes every layer away: the namespaces, Landlock and
// seccomp calls all fail, as on a kernel without them.
void RefuseTheLayers() {
    ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_unshare, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_landlock_create_ruleset, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_seccomp, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_prctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, PR_SET_SECCOMP, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EINVAL),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(sizeof code / sizeof code[0]), code};
    if (::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) != 0) {
        ::_exit(99);
    }
}

// Where the kernel has none of the layers, the helper goes on without them quietly, and a
// metafile is read as ever.
TEST(PictureSandbox, WithoutTheLayersThePictureIsStillRead) {
    const Kernel kernel = WhatTheKernelOffers();
    if (!kernel.seccomp) {
        GTEST_SKIP() << "no seccomp here to take the layers away with";
    }
    const auto dir = UsersFolder();
    const QHash<QString, QString> r = Probe({}, OpenFolder(*dir), RefuseTheLayers);
    EXPECT_EQ(r.value("layers").toStdString(), "network=0 mounts=0 landlock=0 seccomp=0");

    QFile wmf(kFixtures + QStringLiteral("/good.wmf"));
    ASSERT_TRUE(wmf.open(QIODevice::ReadOnly));
    const QByteArray data = wmf.readAll();
    const auto read = [&](const std::function<void()>& inChild) {
        QProcess helper;
        if (inChild) {
            helper.setChildProcessModifier(inChild);
        }
        helper.start(PictureHelperPath(), {"wmf", "90", "90"});
        helper.write(data);
        helper.closeWriteChannel();
        EXPECT_TRUE(helper.waitForFinished(20000));
        return ParseHelperReply(helper.readAllStandardOutput(), QSize(90, 90));
    };
    const LoadedPicture boxed = read({});
    const LoadedPicture bare = read(RefuseTheLayers);
    ASSERT_TRUE(boxed.ok()) << boxed.error.toStdString();
    ASSERT_TRUE(bare.ok()) << bare.error.toStdString();
    EXPECT_EQ(bare.size, boxed.size);
    EXPECT_EQ(bare.preview, boxed.preview);
}

}  // namespace
}  // namespace tw
