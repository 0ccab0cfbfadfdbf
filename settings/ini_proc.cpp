// The settings store over an INI file in QSettings' notation. The file is read whole on every
// call and never kept open; a write patches the one line it changes (everything else, even
// lines that cannot be read, stays byte for byte), checks that the result reads back as
// intended and replaces the file atomically.
#include "settings/ini_proc.h"

#include "settings/IniNotation.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

QString SettingsFilePath() {
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the XDG rules say.
    if (base.isEmpty() || !QDir::isAbsolutePath(base)) {
        base = QDir::homePath() + QStringLiteral("/.config");
    }
    return QDir::cleanPath(base + QStringLiteral("/Tagwright/Tagwright.ini"));
}

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

enum class FileState { Read, Missing, Failed };

// Reads the whole file; `reason` says why not when it fails. Never blocks on a FIFO.
FileState ReadWholeFile(const QByteArray& path, QByteArray& data, QString& reason) {
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) {
            return FileState::Missing;
        }
        reason = Reason(errno);
        return FileState::Failed;
    }
    struct stat st {};
    FileState state = FileState::Read;
    if (::fstat(fd, &st) != 0) {
        reason = Reason(errno);
        state = FileState::Failed;
    } else if (S_ISDIR(st.st_mode)) {
        reason = QStringLiteral("a folder is in its place");
        state = FileState::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        reason = QStringLiteral("it is not a regular file");
        state = FileState::Failed;
    } else {
        data.clear();
        data.reserve(qsizetype(st.st_size));
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got == 0) {
                break;
            }
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                reason = Reason(errno);
                state = FileState::Failed;
                break;
            }
            data.append(buffer, got);
        }
    }
    ::close(fd);
    return state;
}

// Creates the missing folders of `folder`, each readable by its owner only.
bool MakeFolders(const QByteArray& folder) {
    struct stat st {};
    if (folder.isEmpty() || ::stat(folder.constData(), &st) == 0) {
        return folder.isEmpty() || S_ISDIR(st.st_mode);
    }
    const qsizetype slash = folder.lastIndexOf('/');
    if (slash > 0 && !MakeFolders(folder.left(slash))) {
        return false;
    }
    return ::mkdir(folder.constData(), 0700) == 0 || errno == EEXIST;
}

QByteArray FolderOf(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : path.left(slash);
}

// A settings file that is a link is written through to the file it points at.
QByteArray WriteTarget(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) == 0 && S_ISLNK(st.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.constData(), resolved)) {
            return QByteArray(resolved);
        }
    }
    return path;
}

bool WriteAll(int fd, const QByteArray& data) {
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += n;
    }
    return true;
}

// Replaces `path` with `data`: a 0600 temporary file in the same folder, flushed to disk and
// renamed over the old file, so a crash leaves either the old file or the new one.
void ReplaceFile(const QByteArray& path, const QByteArray& data, const QString& shownPath) {
    const auto fail = [&](const QString& reason) {
        throw std::runtime_error(QStringLiteral("Cannot write the settings file %1: %2")
                                     .arg(shownPath, reason)
                                     .toStdString());
    };
    const QByteArray folder = FolderOf(path);
    QByteArray temp = folder + "/." + path.mid(folder.size() + 1) + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(Reason(errno));
    }
    int error = 0;
    if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, data) || ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temp.constData(), path.constData()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temp.constData());
        fail(Reason(error));
    }
    const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

}  // namespace
}  // namespace tw

QString ReadSetting(const QString& section, const QString& key) {
    try {
        const QByteArray path = QFile::encodeName(tw::SettingsFilePath());
        QByteArray data;
        QString reason;
        tw::FileState state = tw::ReadWholeFile(path, data, reason);
        if (state == tw::FileState::Missing) {
            // A fresh account: leave the folder and an empty, private settings file behind.
            if (tw::MakeFolders(tw::FolderOf(path))) {
                const int fd =
                    ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
                if (fd >= 0) {
                    ::fchmod(fd, 0600);
                    ::close(fd);
                }
            }
            return tw::kNotAvailable;
        }
        if (state != tw::FileState::Read) {
            return tw::kNotAvailable;
        }
        const tw::ini::IniMap map = tw::ini::ReadIniMap(data);
        const auto it = map.constFind(tw::ini::FullKey(section, key));
        if (it == map.cend() || it.value() == tw::kNotAvailable) {
            return tw::kNotAvailable;
        }
        return it.value();
    } catch (...) {
        return tw::kNotAvailable;
    }
}

void WriteSetting(const QString& section, const QString& key, const QString& value) {
    const QString shownPath = tw::SettingsFilePath();
    const QByteArray path = tw::WriteTarget(QFile::encodeName(shownPath));
    const auto fail = [&](const QString& reason) {
        throw std::runtime_error(QStringLiteral("Cannot write the settings file %1: %2")
                                     .arg(shownPath, reason)
                                     .toStdString());
    };
    QByteArray data;
    QString reason;
    const tw::FileState state = tw::ReadWholeFile(path, data, reason);
    if (state == tw::FileState::Failed) {
        // What cannot be read is never overwritten: the user's values may still be in it.
        fail(reason);
    }
    if (state == tw::FileState::Missing && !tw::MakeFolders(tw::FolderOf(path))) {
        fail(QStringLiteral("cannot create its folder (%1)").arg(tw::Reason(errno)));
    }
    tw::ini::IniMap expected = tw::ini::ReadIniMap(data);
    expected.insert(tw::ini::FullKey(section, key), value);
    QByteArray updated = tw::ini::PatchIni(data, section, key, value);
    if (tw::ini::ReadIniMap(updated) != expected) {
        // Damage around the changed line got in the way: write every readable value afresh.
        updated = tw::ini::WriteIniMap(expected);
        if (tw::ini::ReadIniMap(updated) != expected) {
            fail(QStringLiteral("the value cannot be stored in this file"));
        }
    }
    tw::ReplaceFile(path, updated, shownPath);
}
