#include "workspace/files/FileWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "workspace/files/SaveGuard.h"

namespace tw {

FileWriterCalls& WriterCalls() {
    static FileWriterCalls calls{&::pwrite, &::fsync, &::close};
    return calls;
}

namespace {

WriteError Error(int systemError) {
    WriteError error;
    error.systemError = systemError;
    switch (systemError) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            error.kind = WriteError::Kind::DiskFull;
            break;
        case EROFS:
            error.kind = WriteError::Kind::ReadOnlyDisk;
            break;
        case EIO:
            error.kind = WriteError::Kind::InputOutput;
            break;
        case EISDIR:
            error.kind = WriteError::Kind::NotAFile;
            break;
        default:
            error.kind = WriteError::Kind::Other;
            break;
    }
    return error;
}

WriteError ErrorOfKind(WriteError::Kind kind, int systemError) {
    WriteError error;
    error.kind = kind;
    error.systemError = systemError;
    return error;
}

WriteResult Failure(const WriteError& error) {
    WriteResult result;
    result.error = error;
    return result;
}

// The file a path names once every symbolic link on the way is followed; the last link's
// target when it names nothing yet (a save through a dangling link creates its file).
QByteArray FollowLinks(const QByteArray& path) {
    QByteArray current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info {};
        if (::lstat(current.constData(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            return current;
        }
        std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 256) + 1);
        const ssize_t got = ::readlink(current.constData(), target.data(), target.size());
        if (got <= 0 || size_t(got) >= target.size()) {
            return current;
        }
        QByteArray next(target.data(), got);
        if (!next.startsWith('/')) {
            const qsizetype slash = current.lastIndexOf('/');
            next = (slash >= 0 ? current.left(slash + 1) : QByteArray("./")) + next;
        }
        current = next;
    }
    return current;
}

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0) {
        return ".";
    }
    return slash == 0 ? QByteArray("/") : path.left(slash);
}

bool WriteAll(int fd, const QList<QByteArrayView>& pieces, int& systemError) {
    off_t at = 0;
    for (const QByteArrayView piece : pieces) {
        const char* p = piece.data();
        qsizetype left = piece.size();
        while (left > 0) {
            const ssize_t put = WriterCalls().pwrite(fd, p, size_t(left), at);
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                systemError = errno;
                return false;
            }
            if (put == 0) {
                systemError = ENOSPC;
                return false;
            }
            p += put;
            left -= put;
            at += put;
        }
    }
    return true;
}

quint64 HashOfPieces(const QList<QByteArrayView>& pieces) {
    BytesHasher hasher;
    for (const QByteArrayView piece : pieces) {
        hasher.Add(piece);
    }
    return hasher.Value();
}

// What the file at `target` looks like after `pieces` were written into it.
FileIdentity WrittenIdentity(const QByteArray& target, const QList<QByteArrayView>& pieces) {
    FileIdentity identity;
    if (const auto now = IdentityOf(QFile::decodeName(target))) {
        identity = *now;
        identity.bytesHash = HashOfPieces(pieces);
    }
    return identity;
}

qint64 TotalSize(const QList<QByteArrayView>& pieces) {
    qint64 total = 0;
    for (const QByteArrayView piece : pieces) {
        total += piece.size();
    }
    return total;
}

// Flushes and closes a file just written, checking both, and that it holds `size` bytes; the
// descriptor is closed whatever happens.
bool FinishFile(int fd, qint64 size, int& systemError) {
    struct stat info {};
    bool ok = true;
    // NOLINTNEXTLINE(bugprone-branch-clone): one branch per step, each taking its own errno
    if (::fstat(fd, &info) != 0) {
        systemError = errno;
        ok = false;
    } else if (info.st_size != size) {
        systemError = EIO;
        ok = false;
    } else if (WriterCalls().fsync(fd) != 0) {
        systemError = errno;
        ok = false;
    }
    if (WriterCalls().close(fd) != 0 && ok) {
        systemError = errno;
        ok = false;
    }
    return ok;
}

void SyncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// Gives `fd` every extended attribute of the file at `from` (the access control list is one of
// them); false when one cannot be kept.
bool CopyAttributes(const QByteArray& from, int fd) {
    ssize_t size = ::listxattr(from.constData(), nullptr, 0);
    if (size < 0) {
        return errno == ENOTSUP;
    }
    if (size == 0) {
        return true;
    }
    std::vector<char> names(size_t(size) + 1);
    size = ::listxattr(from.constData(), names.data(), names.size());
    if (size < 0) {
        return false;
    }
    for (const char* name = names.data(); name < names.data() + size;
         name += std::strlen(name) + 1) {
        ssize_t length = ::getxattr(from.constData(), name, nullptr, 0);
        if (length < 0) {
            return false;
        }
        std::vector<char> value(size_t(length) + 1);
        length = ::getxattr(from.constData(), name, value.data(), value.size());
        if (length < 0 || ::fsetxattr(fd, name, value.data(), size_t(length), 0) != 0) {
            return false;
        }
    }
    return true;
}

enum class Outcome { Done, Failed, WriteInPlace };

// A file that does not exist yet: created with the rights the folder gives new files (the
// umask and a default access control list apply), and removed again if it cannot be written
// whole.
WriteResult CreateFile(const QByteArray& target, const QList<QByteArrayView>& pieces) {
    const int fd =
        ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM) {
            return Failure(ErrorOfKind(WriteError::Kind::FolderNotWritable, error));
        }
        return Failure(Error(error));
    }
    int error = 0;
    const bool written = WriteAll(fd, pieces, error);
    if (!written) {
        WriterCalls().close(fd);
    }
    if (!written || !FinishFile(fd, TotalSize(pieces), error)) {
        ::unlink(target.constData());
        return Failure(Error(error));
    }
    SyncFolder(FolderOf(target));
    WriteResult result;
    result.identity = WrittenIdentity(target, pieces);
    return result;
}

// Writes a new file beside `target` and renames it over it, with the owner, group, mode and
// attributes of the file it replaces. WriteInPlace when that cannot keep them or the rename
// is refused; Failed (with `error`) when writing failed.
Outcome ReplaceByRename(const QByteArray& target, const struct stat& original,
                        const QList<QByteArrayView>& pieces, const QString& tag,
                        WriteError& error) {
    const QByteArray folder = FolderOf(target);
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray start = folder + "/." + target.mid(slash + 1) + ".tw-";
    QByteArray temporary = start + (tag.isEmpty() ? QByteArray() : tag.toUtf8() + '-') + "XXXXXX";
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0 && errno == ENAMETOOLONG && !tag.isEmpty()) {
        temporary = start + "XXXXXX";  // a long name keeps the room it had without the tag
        fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    }
    if (fd < 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM) {
            return Outcome::WriteInPlace;  // the folder cannot be written, the file perhaps can
        }
        error = Error(e);
        return Outcome::Failed;
    }
    const auto discard = [&] { ::unlink(temporary.constData()); };
    // Owner and group first: changing them clears the setuid and setgid bits, which the mode
    // then puts back.
    const bool kept = (::fchown(fd, original.st_uid, original.st_gid) == 0 ||
                       (original.st_uid == ::geteuid() && original.st_gid == ::getegid())) &&
                      ::fchmod(fd, original.st_mode & 07777) == 0 && CopyAttributes(target, fd);
    if (!kept) {
        ::close(fd);
        discard();
        return Outcome::WriteInPlace;
    }
    int e = 0;
    const bool written = WriteAll(fd, pieces, e);
    if (!written) {
        WriterCalls().close(fd);
    }
    if (!written || !FinishFile(fd, TotalSize(pieces), e)) {
        discard();
        error = Error(e);
        return Outcome::Failed;
    }
    if (::rename(temporary.constData(), target.constData()) != 0) {
        e = errno;
        discard();
        if (e == EBUSY || e == EXDEV || e == EPERM || e == EACCES) {
            return Outcome::WriteInPlace;  // a file mounted in place, a sticky folder
        }
        error = Error(e);
        return Outcome::Failed;
    }
    SyncFolder(folder);
    return Outcome::Done;
}

// Writes a save guard to `file` (mode 0600), flushed with its folder; the system error when
// that failed (no guard is left then).
int WriteGuard(const QString& file, const SaveGuardRecord& record) {
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return errno;
    }
    const QByteArray bytes = EncodeSaveGuard(record);
    int error = 0;
    const bool written = WriteAll(fd, {QByteArrayView(bytes)}, error);
    if (!written) {
        WriterCalls().close(fd);
    }
    if (!written || !FinishFile(fd, bytes.size(), error)) {
        ::unlink(name.constData());
        return error;
    }
    SyncFolder(FolderOf(name));
    return 0;
}

bool ReadOld(int fd, qint64 size, QByteArray& old, int& systemError) {
    old = QByteArray(size, Qt::Uninitialized);
    qint64 at = 0;
    while (at < size) {
        const ssize_t got = ::pread(fd, old.data() + at, size_t(size - at), at);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            systemError = errno;
            return false;
        }
        if (got == 0) {
            old.truncate(at);  // it shrank meanwhile: what is there is what is kept
            break;
        }
        at += got;
    }
    return true;
}

// Writes into the file itself: its identity stays whole because it stays the same file. With a
// `guardFile`, the old and the new bytes are on disk there before the first byte of the file
// changes, and stay there until the file is whole again (see SaveGuard.h).
WriteResult WriteInPlace(const QByteArray& target, const QList<QByteArrayView>& pieces,
                         const QString& guardFile) {
    const int fd = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM) {
            return Failure(ErrorOfKind(WriteError::Kind::FileNotWritable, e));
        }
        return Failure(Error(e));
    }
    bool open = true;
    const auto closeIt = [&] {
        if (open) {
            ::close(fd);
            open = false;
        }
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        const int e = errno;
        closeIt();
        return Failure(Error(e));
    }
    const qint64 total = TotalSize(pieces);
    int e = 0;
    QByteArray old;
    try {
        if (!ReadOld(fd, info.st_size, old, e)) {
            closeIt();
            return Failure(Error(e));
        }
    } catch (const std::bad_alloc&) {
        closeIt();
        return Failure(Error(ENOMEM));
    }
    if (!guardFile.isEmpty()) {
        SaveGuardRecord record;
        record.path = QFile::decodeName(target);
        record.device = info.st_dev;
        record.inode = info.st_ino;
        try {
            record.oldBytes = old;
            record.newBytes.reserve(total);
            for (const QByteArrayView piece : pieces) {
                record.newBytes.append(piece);
            }
        } catch (const std::bad_alloc&) {
            closeIt();
            return Failure(Error(ENOMEM));
        }
        const int guarded = WriteGuard(guardFile, record);
        if (guarded != 0) {
            // Without the copy a kill could tear the file: it is not touched.
            closeIt();
            return Failure(Error(guarded));
        }
    }
    // The guard goes once the file is whole again (the new bytes, or the old put back).
    const auto dropGuard = [&] {
        if (!guardFile.isEmpty()) {
            QFile::remove(guardFile);
        }
    };
    // A failed write that left the old bytes in the file: the file as it is now, for the
    // caller to know it still holds what it held (its times moved).
    const auto failedWithOldBytes = [&](int openFd, const WriteError& error) {
        WriteResult result = Failure(error);
        result.putBack = IdentityOfDescriptor(openFd);
        if (result.putBack) {
            result.putBack->bytesHash = HashOfBytes(old);
        }
        return result;
    };
    // The room first: a disk that cannot hold the new text refuses before a byte changes.
    if (total > old.size()) {
        const int r = ::posix_fallocate(fd, 0, total);
        if (r != 0 && r != EOPNOTSUPP && r != EINVAL) {
            WriteResult result = Failure(Error(r));
            if (::ftruncate(fd, old.size()) == 0) {
                dropGuard();
                result = failedWithOldBytes(fd, *result.error);
            }
            closeIt();
            return result;
        }
    }
    // The old bytes written back; the guard stays when that failed, for the next start.
    const auto putBack = [&](int reopenedFd) {
        int ignored = 0;
        const bool rewritten = WriteAll(reopenedFd, {QByteArrayView(old)}, ignored);
        const bool cut = ::ftruncate(reopenedFd, old.size()) == 0;
        if (rewritten && cut && ::fsync(reopenedFd) == 0) {
            dropGuard();
            return true;
        }
        return false;
    };
    bool ok = WriteAll(fd, pieces, e);
    if (ok && ::ftruncate(fd, total) != 0) {
        e = errno;
        ok = false;
    }
    if (ok && WriterCalls().fsync(fd) != 0) {
        e = errno;
        ok = false;
    }
    if (!ok) {
        const WriteResult result =
            putBack(fd) ? failedWithOldBytes(fd, Error(e)) : Failure(Error(e));
        closeIt();
        return result;
    }
    const bool closed = WriterCalls().close(fd) == 0;
    open = false;
    if (!closed) {
        e = errno;
        WriteResult result = Failure(Error(e));
        const int again = ::open(target.constData(), O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (again >= 0) {
            if (putBack(again)) {
                result = failedWithOldBytes(again, *result.error);
            }
            ::close(again);
        }
        return result;
    }
    dropGuard();
    WriteResult result;
    result.inPlace = true;
    result.identity = WrittenIdentity(target, pieces);
    return result;
}

}  // namespace

WriteResult WriteFileBytes(const QString& path, const QList<QByteArrayView>& pieces,
                           const QString& guardFile, const QString& temporaryTag) {
    const QByteArray target = FollowLinks(QFile::encodeName(path));
    struct stat original {};
    if (::stat(target.constData(), &original) != 0) {
        const int e = errno;
        if (e != ENOENT) {
            return Failure(Error(e));
        }
        return CreateFile(target, pieces);
    }
    if (!S_ISREG(original.st_mode)) {
        return Failure(
            ErrorOfKind(WriteError::Kind::NotAFile, S_ISDIR(original.st_mode) ? EISDIR : 0));
    }
    // A file the user may not write is not replaced behind its back.
    if (::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) != 0) {
        const int e = errno;
        if (e == EACCES || e == EPERM) {
            return Failure(ErrorOfKind(WriteError::Kind::FileNotWritable, e));
        }
        return Failure(Error(e));
    }
    // Replacing the file would lose a hard link, or an owner this user cannot give back.
    const bool inPlace =
        original.st_nlink > 1 || (::geteuid() != 0 && original.st_uid != ::geteuid());
    if (!inPlace) {
        WriteError error;
        switch (ReplaceByRename(target, original, pieces, temporaryTag, error)) {
            case Outcome::Done: {
                WriteResult result;
                result.identity = WrittenIdentity(target, pieces);
                return result;
            }
            case Outcome::Failed:
                return Failure(error);
            case Outcome::WriteInPlace:
                break;
        }
    }
    return WriteInPlace(target, pieces, guardFile);
}

QString DescribeWriteError(const WriteError& error) {
    switch (error.kind) {
        case WriteError::Kind::FolderNotWritable:
            return QStringLiteral("the folder is not writable");
        case WriteError::Kind::FileNotWritable:
            return QStringLiteral("the file is not writable");
        case WriteError::Kind::DiskFull:
            return QStringLiteral("the disk is full");
        case WriteError::Kind::ReadOnlyDisk:
            return QStringLiteral("the disk is read-only");
        case WriteError::Kind::InputOutput:
            return QStringLiteral("an input/output error");
        case WriteError::Kind::NotAFile:
            return error.systemError == EISDIR ? QStringLiteral("it is a folder")
                                               : QStringLiteral("it is not a regular file");
        case WriteError::Kind::Other:
            break;
    }
    return qt_error_string(error.systemError);
}

}  // namespace tw
