#include "tests/support/Mounts.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tw::test {

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Moves this process into a mount namespace of its own, once; mounts made afterwards stay
// inside it. The empty string when that worked, else why not.
QString OwnMountNamespace() {
    static const QString why = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return QStringLiteral("no own mount namespace (%1)").arg(Reason(errno));
        }
        // Keep our mounts from spreading to the machine's own tree.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return QStringLiteral("mounts cannot be made private (%1)").arg(Reason(errno));
        }
        return QString();
    }();
    return why;
}

}  // namespace

SmallDisk::SmallDisk(const QString& dir, int kilobytes) : dir_(QFile::encodeName(dir)) {
    QDir().mkpath(dir);
    why_ = OwnMountNamespace();
    if (!why_.isEmpty()) {
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", dir_.constData(), "tmpfs", 0, options.constData()) != 0) {
        why_ = QStringLiteral("mount failed (%1)").arg(Reason(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    if (mounted_) {
        ::umount2(dir_.constData(), MNT_DETACH);
    }
}

bool SmallDisk::MakeReadOnly() {
    return mounted_ &&
           ::mount(nullptr, dir_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

bool SmallDisk::Fill() {
    if (!mounted_) {
        return false;
    }
    const QByteArray name = dir_ + "/.filler";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const QByteArray block(4096, 'f');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last few bytes of the last page.
    while (::write(fd, "f", 1) > 0) {
    }
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

BindMount::BindMount(const QString& source, const QString& target)
    : target_(QFile::encodeName(target)) {
    why_ = OwnMountNamespace();
    if (!why_.isEmpty()) {
        return;
    }
    if (::mount(QFile::encodeName(source).constData(), target_.constData(), nullptr, MS_BIND,
                nullptr) != 0) {
        why_ = QStringLiteral("bind mount failed (%1)").arg(Reason(errno));
        return;
    }
    mounted_ = true;
}

BindMount::~BindMount() {
    if (mounted_) {
        ::umount2(target_.constData(), MNT_DETACH);
    }
}

bool MountsRequired() {
    return qEnvironmentVariable("TW_REQUIRE_MOUNTS") == QLatin1String("1");
}

}  // namespace tw::test
