#include "workspace/files/FileLooks.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QSet>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include <sys/sysmacros.h>

namespace tw {

FileLook LookAtFile(const QString& path, const FileIdentity& kept) {
    FileLook look;
    int error = 0;
    look.identity = IdentityOf(path, &error);
    if (!look.identity) {
        // Nothing there, or a file system that answers with an error (a FUSE daemon that ended,
        // an NFS handle gone stale, a folder the user may no longer enter): not the same thing.
        if (error != ENOENT && error != ENOTDIR) {
            look.kind = FileLook::Kind::Failed;
            look.error = error;
        }
        return look;
    }
    look.kind = FileLook::Kind::There;
    if (kept.bytesHash && OnlyChangeTimeMoved(kept, *look.identity)) {
        // A change of rights, owner or links, or bytes rewritten with the old time put back.
        if (const std::optional<FileIdentity> withBytes = IdentityWithBytes(path)) {
            look.identity = withBytes;
        }
    }
    return look;
}

// What the looker and its workers share; a worker that outlives the looker keeps it alive.
struct FileLooker::Shared {
    std::mutex mutex;
    QSet<dev_t> busy;  // file systems with a look that has not come back
};

namespace {

// One look, between the looker and its worker.
struct Job {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<FileLook> look;
};

}  // namespace

FileLooker::FileLooker() : shared_(std::make_shared<Shared>()) {}

FileLooker::~FileLooker() = default;

bool FileLooker::Answering(dev_t device) const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return !shared_->busy.contains(device);
}

FileLook FileLooker::Look(const QString& path, const FileIdentity& kept) {
    FileLook notAnswering;
    notAnswering.kind = FileLook::Kind::NotAnswering;
    const dev_t device = kept.device;
    {
        const std::lock_guard<std::mutex> lock(shared_->mutex);
        if (shared_->busy.contains(device)) {
            return notAnswering;  // the last look there has not come back
        }
        shared_->busy.insert(device);
    }
    auto job = std::make_shared<Job>();
    try {
        std::thread([shared = shared_, job, device, path, kept] {
            FileLook found = LookAtFile(path, kept);
            {
                const std::lock_guard<std::mutex> lock(shared->mutex);
                shared->busy.remove(device);
            }
            const std::lock_guard<std::mutex> lock(job->mutex);
            job->look = found;
            job->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the look is made here.
        {
            const std::lock_guard<std::mutex> lock(shared_->mutex);
            shared_->busy.remove(device);
        }
        return LookAtFile(path, kept);
    }
    std::unique_lock<std::mutex> lock(job->mutex);
    if (!job->done.wait_for(lock, std::chrono::milliseconds(limitMs_),
                            [&] { return job->look.has_value(); })) {
        return notAnswering;
    }
    return *job->look;
}

namespace {

struct Mount {
    dev_t device = 0;
    QString point;
};

// The mounts of this process, in the order the kernel lists them (a later mount over the same
// point hides an earlier one).
QList<Mount> Mounts() {
    QList<Mount> mounts;
    QFile table(QStringLiteral("/proc/self/mountinfo"));
    if (!table.open(QIODevice::ReadOnly)) {
        return mounts;
    }
    // Each line: id, parent id, major:minor, root, mount point, ...; a space, tab, newline or
    // backslash in the mount point is written as an octal escape.
    for (const QByteArray& line : table.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 5) {
            continue;
        }
        const QList<QByteArray> numbers = fields[2].split(':');
        bool majorOk = false;
        bool minorOk = false;
        const uint majorNumber = numbers.value(0).toUInt(&majorOk);
        const uint minorNumber = numbers.value(1).toUInt(&minorOk);
        if (numbers.size() != 2 || !majorOk || !minorOk) {
            continue;
        }
        const QByteArray& escaped = fields[4];
        QByteArray point;
        for (qsizetype i = 0; i < escaped.size(); ++i) {
            bool octal = false;
            if (escaped[i] == '\\' && i + 3 < escaped.size()) {
                const int value = escaped.mid(i + 1, 3).toInt(&octal, 8);
                if (octal) {
                    point.append(char(value));
                    i += 3;
                }
            }
            if (!octal) {
                point.append(escaped[i]);
            }
        }
        mounts.append({makedev(majorNumber, minorNumber), QFile::decodeName(point)});
    }
    return mounts;
}

}  // namespace

QString MountPointOf(dev_t device) {
    for (const Mount& mount : Mounts()) {
        if (mount.device == device) {
            return mount.point;
        }
    }
    return {};
}

dev_t DeviceOfPlace(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(QDir::currentPath()).absoluteFilePath(path));
    dev_t device = 0;
    qsizetype longest = -1;
    for (const Mount& mount : Mounts()) {
        const bool under = mount.point == QLatin1String("/") || absolute == mount.point ||
                           absolute.startsWith(mount.point + QLatin1Char('/'));
        if (under && mount.point.size() >= longest) {
            longest = mount.point.size();
            device = mount.device;
        }
    }
    return device;
}

}  // namespace tw
