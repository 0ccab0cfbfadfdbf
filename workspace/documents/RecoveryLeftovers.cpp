/*
 * Finds and removes the temporary copies that replace-saves of dead copies left beside pages. A
 * file counts as one only when its name parses to a session, that session's lock file in the
 * recovery folder can be locked without waiting, and the lock lists the file's folder.
 * ListFolderInLock must add a folder to the lock before a temporary copy is made there, so the
 * copy can later be traced back to its session.
 */
#include "workspace/documents/RecoveryLeftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

// A session is the process number and eight hexadecimal digits: nothing else is taken for one.
bool IsSession(QStringView text) {
    // Only lowercase hexadecimal and decimal digits pass, so a name with '/', '*' or '?' never
    // reaches a lock path or a glob.
    if (text.size() < 9 || text.size() > 40) {
        return false;
    }
    for (const QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f')))) {
            return false;
        }
    }
    return true;
}

// The session in a temporary copy's name ".NAME.tw-SESSION-XXXXXX", or nothing.
QString SessionOfTemporary(const QString& name) {
    // The last seven characters must be '-' and six more, the XXXXXX part.
    if (!name.startsWith(QLatin1Char('.')) || name.size() < 8 ||
        name.at(name.size() - 7) != QLatin1Char('-')) {
        return {};
    }
    // The backward search starts before that '-', so ".tw-" inside the XXXXXX part is not taken;
    // mark 0 would leave NAME empty.
    const qsizetype mark = name.lastIndexOf(QLatin1String(".tw-"), name.size() - 8);
    if (mark <= 0) {
        return {};
    }
    // For ".a.tw-123abcdef0-Xy12Zq" (size 23) mark is 2 and mid(6, 10) gives "123abcdef0".
    const QString session = name.mid(mark + 4, name.size() - 7 - mark - 4);
    return IsSession(session) ? session : QString();
}

QString Canonical(const QString& folder) {
    // canonicalFilePath is empty for a path that does not exist; the cleaned absolute path still
    // lets stored and looked-up folders compare equal.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) : canonical;
}

}  // namespace

QString FolderOfSave(const QString& path) {
    const QFileInfo info(path);
    const QString target = info.canonicalFilePath();
    // A page that exists is followed through links to its real folder; a new page uses its own
    // folder.
    return target.isEmpty() ? Canonical(info.absolutePath()) : QFileInfo(target).absolutePath();
}

QStringList FoldersListedInLock(int lockFd) {
    QByteArray bytes;
    char buffer[4096];
    off_t at = 0;
    for (;;) {
        // pread from offset 0 reads the whole list without moving the descriptor's file offset.
        const ssize_t got = ::pread(lockFd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        bytes.append(buffer, got);
        at += got;
    }
    QStringList folders;
    for (const QByteArray& line : bytes.split('\n')) {
        if (!line.isEmpty()) {
            folders << QString::fromUtf8(line);
        }
    }
    return folders;
}

bool ListFolderInLock(int lockFd, const QString& folder) {
    const QByteArray line = folder.toUtf8() + '\n';
    struct stat info {};
    if (::fstat(lockFd, &info) != 0) {
        return false;
    }
    // The line is written at the current end, wherever the file offset stands.
    off_t at = info.st_size;
    const char* p = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t put = ::pwrite(lockFd, p, size_t(left), at);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            // A line cut short names no folder: it is taken away again.
            [[maybe_unused]] const int cut = ::ftruncate(lockFd, info.st_size);
            return false;
        }
        p += put;
        left -= put;
        at += put;
    }
    // The folder counts as listed only once it is flushed, since a temporary copy may follow right
    // after.
    return ::fsync(lockFd) == 0;
}

bool RemoveTemporariesOf(const QString& folder, const QString& session) {
    if (!IsSession(session)) {
        // A malformed session removes nothing and counts as done.
        return true;
    }
    const QDir dir(folder);
    bool allGone = true;
    const QStringList names =
        dir.entryList({QStringLiteral(".*.tw-") + session + QStringLiteral("-??????")},
                      QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System);
    for (const QString& name : names) {
        // The glob only prefilters; the exact parse rules out names where the session would span
        // extra dashes.
        if (SessionOfTemporary(name) != session) {
            continue;
        }
        const QByteArray file = QFile::encodeName(dir.filePath(name));
        struct stat info {};
        // lstat skips links and anything not a regular file, so nothing outside the folder is
        // touched.
        if (::lstat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
            continue;
        }
        // A file already gone counts as removed.
        if (::unlink(file.constData()) != 0 && errno != ENOENT) {
            allGone = false;
        }
    }
    return allGone;
}

void RemoveDeadTemporariesIn(const QString& folder, const QString& recoveryFolder) {
    const QStringList names = QDir(folder).entryList({QStringLiteral(".*.tw-*-??????")},
                                                     QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    if (names.isEmpty()) {
        return;
    }
    const QString here = Canonical(folder);
    // Each session's lock is opened and tried once, however many of its copies lie here.
    QHash<QString, bool> checked;  // session: its temporaries here may go
    for (const QString& name : names) {
        const QString session = SessionOfTemporary(name);
        if (session.isEmpty() || checked.contains(session)) {
            continue;
        }
        bool dead = false;
        const QByteArray lock = QFile::encodeName(recoveryFolder + QLatin1Char('/') + session +
                                                  QStringLiteral(".lock"));
        // With no lock file the maker cannot be told, so its copies stay.
        const int fd = ::open(lock.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            // Free: its copy is gone. Held: a copy is alive and may be writing it now.
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                // The exclusive lock taken here is dropped again by close below.
                dead = FoldersListedInLock(fd).contains(here);
                if (dead) {
                    RemoveTemporariesOf(folder, session);
                }
            }
            ::close(fd);
        }
        checked.insert(session, dead);
    }
}

}  // namespace tw
