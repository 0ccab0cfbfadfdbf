#pragma once
// Looking at files on disk without waiting on a file system that does not answer. A look runs
// on a thread of its own and is waited for a short time at most: a file system that does not
// answer in time (a network server that went away, a FUSE daemon that hangs) is noted as not
// answering, and every later look at a file on it is answered at once, without touching it,
// until the look that did not return comes back. A thread stuck in the kernel cannot be
// stopped: it is left to finish on its own (or with the process), and nothing waits behind it.
// Knows nothing of documents or questions: it answers what it found.

#include <QString>

#include <memory>
#include <optional>

#include <sys/types.h>

#include "workspace/files/FileReader.h"

namespace tw {

struct FileLook {
    enum class Kind {
        There,         // `identity` is the file as it is now
        Gone,          // nothing stands at the path
        Failed,        // the file system answered with an error (`error`: an errno value)
        NotAnswering,  // the file system did not answer in time
    };
    Kind kind = Kind::Gone;
    std::optional<FileIdentity> identity;
    int error = 0;
};

// Looks at the file at `path`, now, on the calling thread: its identity, with the hash of its
// bytes when its inode change time alone moved since `kept` (only the bytes can tell then).
FileLook LookAtFile(const QString& path, const FileIdentity& kept);

class FileLooker {
  public:
    // How long a look is waited for at most, unless told otherwise.
    static constexpr int kTimeLimitMs = 2000;

    FileLooker();
    ~FileLooker();
    FileLooker(const FileLooker&) = delete;
    FileLooker& operator=(const FileLooker&) = delete;

    // LookAtFile on a worker, waited for at most the time limit. `kept.device` names the file
    // system the file is on.
    FileLook Look(const QString& path, const FileIdentity& kept);
    // False while a look at a file on `device` has not come back.
    bool Answering(dev_t device) const;
    void SetTimeLimit(int milliseconds) { limitMs_ = milliseconds; }

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    int limitMs_ = kTimeLimitMs;
};

// Where the file system of `device` is mounted, read from /proc/self/mountinfo (which never
// waits on that file system); empty when it is not found.
QString MountPointOf(dev_t device);
// The file system a path that may not exist yet would be on: the device of the mount whose
// point is the longest leading part of the absolute path, read from /proc/self/mountinfo alone
// (symbolic links are not followed: it names where the look will go first). 0 when not found.
dev_t DeviceOfPlace(const QString& path);

}  // namespace tw
