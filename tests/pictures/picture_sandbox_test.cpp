// The picture helper's box: the helper itself, set up as for a picture, cannot open a socket,
// create, change or remove a file, while it still reads; run as an unprivileged user too; and
// on a kernel that has none of the layers it still reads a metafile.
#include <gtest/gtest.h>

#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <iostream>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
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
    struct Way {
        const char* name;
        QStringList prefix;
    };
    QList<Way> ways = {{"as this user", {}}};
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (::getuid() == 0 && !setpriv.isEmpty()) {
        ways.append({"as nobody", {setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"}});
    }
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        QTemporaryDir dir;
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7755));
        const QString folder = OpenFolder(dir);
        const QHash<QString, QString> r = Probe(way.prefix, folder);
        std::cout << way.name << ": " << r.value("layers").toStdString() << "\n";
        // (Whether an unprivileged user may make namespaces is the system's choice.)
        const QString network = way.prefix.isEmpty()
                                    ? QStringLiteral("network=%1").arg(kernel.namespaces)
                                    : r.value("layers").section(' ', 0, 0);
        EXPECT_EQ(r.value("layers"), QStringLiteral("%1 landlock=%2 seccomp=%3")
                                         .arg(network)
                                         .arg(kernel.landlock)
                                         .arg(kernel.seccomp));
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
    QTemporaryDir dir;
    const QHash<QString, QString> r = Probe({}, OpenFolder(dir), RefuseTheLayers);
    EXPECT_EQ(r.value("layers").toStdString(), "network=0 landlock=0 seccomp=0");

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
