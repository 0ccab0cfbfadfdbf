// The settings store over QSettings' INI format. QSettings reads, parses, locks and saves the
// file; this module finds the file, makes sure it exists as a private file before QSettings
// touches it, keeps a copy of a damaged file before its first rewrite, and turns a failed save
// into an error the caller can show.
#include "settings/ini_proc.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Prompts.h"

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

QString FullKey(const QString& section, const QString& key) {
    return section.isEmpty() ? key : section + QLatin1Char('/') + key;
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

enum class Use { Read, Write };

// Whether the regular file `path` reads cleanly as settings (see IniReadsCleanly). QSettings
// is asked too, with every group read: it tells of a damage only the first time it reads a
// file (it keeps what it read for as long as the file stays as it is), so it cannot be the
// only judge.
bool ReadsAsIni(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !IniReadsCleanly(file.readAll())) {
        return false;
    }
    QSettings settings(path, QSettings::IniFormat);
    settings.allKeys();
    return settings.status() != QSettings::FormatError;
}

// A symbolic link in the settings file's place (a dotfiles folder) is written through only
// when it leads to a regular file that reads as settings: a save replaces the file it leads to
// with an INI file of mode 0600, which must never befall a notes file or a device.
bool LinkLeadsToSettings(const QByteArray& path, QString& reason) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISLNK(st.st_mode)) {
        return true;
    }
    char resolved[PATH_MAX];
    const QString target = ::realpath(path.constData(), resolved)
                               ? QFile::decodeName(resolved)
                               : QFileInfo(QFile::decodeName(path)).symLinkTarget();
    if (::stat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode)) {
        reason = QStringLiteral("it is a link to %1, which is not a regular file").arg(target);
        return false;
    }
    if (!ReadsAsIni(target)) {
        reason = QStringLiteral("it is a link to %1, which does not read as a settings file")
                     .arg(target);
        return false;
    }
    return true;
}

// Makes sure the settings file exists as a private regular file before QSettings opens it.
// QSettings would create a missing file readable by everyone, and would block reading a FIFO
// put in its place. For a write, a file with looser rights is made private again (QSettings'
// atomic save keeps the mode it finds). False, with the reason, when the file cannot be used.
bool PrepareFile(const QByteArray& path, Use use, QString& reason, qint64* size = nullptr) {
    if (use == Use::Write && !LinkLeadsToSettings(path, reason)) {
        return false;
    }
    struct stat st {};
    if (::stat(path.constData(), &st) == 0) {
        if (size) {
            *size = st.st_size;
        }
        if (S_ISDIR(st.st_mode)) {
            reason = QStringLiteral("a folder is in its place");
            return false;
        }
        if (!S_ISREG(st.st_mode)) {
            reason = QStringLiteral("it is not a regular file");
            return false;
        }
        if (use == Use::Write && (st.st_mode & 077) != 0 && ::chmod(path.constData(), 0600) != 0) {
            reason = Reason(errno);
            return false;
        }
        return true;
    }
    if (errno != ENOENT) {
        reason = Reason(errno);
        return false;
    }
    const qsizetype slash = path.lastIndexOf('/');
    if (slash > 0 && !MakeFolders(path.left(slash))) {
        reason = QStringLiteral("cannot create its folder (%1)").arg(Reason(errno));
        return false;
    }
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) {  // another copy of the program was quicker
            return true;
        }
        reason = Reason(errno);
        return false;
    }
    ::fchmod(fd, 0600);  // whatever the umask
    ::close(fd);
    return true;
}

// Makes sure the folder of `file` has room for a file of `bytes` bytes, by reserving the space
// in an unnamed file there and giving it back. QSettings cannot be trusted to notice a full disk
// itself: its save ignores a write that fails when the file is closed (Qt 6.4), and then puts a
// cut-off or empty file in place of the settings and reports success. Space taken by another
// program in the instant between the check and the save can still defeat this; a full disk,
// a quota or a file size limit met beforehand cannot.
bool ReserveRoom(const QByteArray& file, qint64 bytes, QString& reason) {
    char resolved[PATH_MAX];
    // A linked settings file is saved next to the file it points to.
    const QByteArray target = ::realpath(file.constData(), resolved) ? QByteArray(resolved) : file;
    const qsizetype slash = target.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? target.left(slash) : QByteArray("/");
    int fd = ::open(folder.constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
        // A file system without unnamed files: a named one, removed at once.
        QByteArray name = folder + "/.Tagwright.ini.room.XXXXXX";
        fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd >= 0) {
            ::unlink(name.constData());
        }
    }
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    const int error = ::posix_fallocate(fd, 0, off_t(bytes));
    ::close(fd);
    if (error != 0 && error != EOPNOTSUPP && error != ENOSYS) {
        reason = Reason(error);
        return false;
    }
    return true;
}

// The most the line of `key` can take in the file (with its group's header): the text in UTF-8,
// and room for escapes and quotes.
qint64 LineSizeAtMost(const QString& section, const QString& key, const QString& value) {
    qint64 size = 3 * (section.toUtf8().size() + key.toUtf8().size()) + value.toUtf8().size() + 16;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c == QLatin1Char('\\') || c == QLatin1Char('"')) {
            size += 8;  // an escape, and one for a digit after it
        }
    }
    return size;
}

ino_t Inode(const QByteArray& path) {
    struct stat st {};
    return ::stat(path.constData(), &st) == 0 ? st.st_ino : 0;
}

// Why a save that QSettings could not complete failed, as far as can be told afterwards.
QString SaveFailureReason(const QByteArray& path) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray folder = slash > 0 ? path.left(slash) : QByteArray("/");
    if (::access(folder.constData(), W_OK) != 0) {
        return Reason(errno);
    }
    if (::access(path.constData(), W_OK) != 0) {
        return Reason(errno);
    }
    return QStringLiteral("the new file could not be written (is the disk full?)");
}

// Writes `bytes` to `copy` as a private file, replacing an older copy only once the new one is
// whole. False, with the reason, when it cannot.
bool WritePrivateCopy(const QByteArray& bytes, const QByteArray& copy, QString& reason) {
    const QByteArray partial = copy + ".part";
    ::unlink(partial.constData());
    const int fd = ::open(partial.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        reason = Reason(errno);
        return false;
    }
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            reason = Reason(n < 0 ? errno : ENOSPC);
            ::close(fd);
            ::unlink(partial.constData());
            return false;
        }
        written += n;
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        reason = Reason(errno);
        ::unlink(partial.constData());
        return false;
    }
    if (::rename(partial.constData(), copy.constData()) != 0) {
        reason = Reason(errno);
        ::unlink(partial.constData());
        return false;
    }
    return true;
}

// A stored value as text. A hand-written "a, b" comes back from QSettings as a list.
QString ValueText(const QVariant& value) {
    if (!value.isValid()) {
        return kNotAvailable;
    }
    if (value.metaType().id() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    if (!value.canConvert<QString>()) {
        return kNotAvailable;
    }
    return value.toString();
}

}  // namespace

bool IniReadsCleanly(QByteArrayView bytes) {
    const qsizetype n = bytes.size();
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    qsizetype i = 0;
    while (true) {
        while (i < n && space(bytes[i])) {
            ++i;
        }
        if (i >= n) {
            return true;
        }
        const qsizetype start = i;
        bool inQuotes = false, equals = false;
        while (i < n) {
            const char c = bytes[i++];
            if (c == '"') {
                inQuotes = !inQuotes;
            } else if (c == '=' && !inQuotes) {
                equals = true;
            } else if (c == '\\' && i < n) {
                // An escape, or a line continued on the next.
                ++i;
                if (i < n && bytes[i - 1] == '\r' && bytes[i] == '\n') {
                    ++i;
                }
            } else if ((c == '\n' || c == '\r') && !inQuotes) {
                break;
            } else if (c == ';' && !inQuotes) {
                // A comment to the end of the line (a line of its own when it starts there).
                while (i < n && bytes[i] != '\n' && bytes[i] != '\r') {
                    ++i;
                }
                if (bytes[start] == ';') {
                    equals = true;
                }
                break;
            }
        }
        if (inQuotes) {
            return false;  // an unclosed quote swallows the rest of the file
        }
        if (bytes[start] == '[') {
            const QByteArrayView line = bytes.sliced(start, i - start);
            if (!line.contains(']')) {
                return false;
            }
        } else if (!equals) {
            return false;
        }
    }
}

QString DamagedFileCopyPath(const QString& settingsFile) {
    return settingsFile + QStringLiteral(".bak");
}

void KeepDamagedFile(const QString& settingsFile) {
    const QString copy = DamagedFileCopyPath(settingsFile);
    QFile file(settingsFile);
    QString reason;
    if (!file.open(QIODevice::ReadOnly)) {
        reason = file.errorString();
    } else if (!WritePrivateCopy(file.readAll(), QFile::encodeName(copy), reason)) {
        reason = QStringLiteral("%1 (%2)").arg(copy, reason);
    }
    if (!reason.isEmpty()) {
        throw std::runtime_error(
            QStringLiteral("Cannot write the settings file %1: some of its lines cannot be read, "
                           "and a copy of it could not be kept: %2")
                .arg(settingsFile, reason)
                .toStdString());
    }
    static QSet<QString> told;
    if (!told.contains(settingsFile)) {
        told.insert(settingsFile);
        Prompts::get().message(
            QStringLiteral("Some lines of the settings file %1 cannot be read; they are left out "
                           "when the settings are saved. A copy of the file as it was is kept "
                           "in %2.")
                .arg(settingsFile, copy),
            BoxKind::Warning);
    }
}

}  // namespace tw

QString ReadSetting(const QString& section, const QString& key) {
    try {
        const QString path = tw::SettingsFilePath();
        QString reason;
        // A fresh account: the first read leaves the folder and an empty, private file behind.
        if (!tw::PrepareFile(QFile::encodeName(path), tw::Use::Read, reason)) {
            return tw::kNotAvailable;
        }
        const QSettings settings(path, QSettings::IniFormat);
        const QString value = tw::ValueText(settings.value(tw::FullKey(section, key)));
        return value == tw::kNotAvailable ? tw::kNotAvailable : value;
    } catch (...) {
        return tw::kNotAvailable;
    }
}

void WriteSetting(const QString& section, const QString& key, const QString& value) {
    WriteSettings(section, {{key, value}});
}

void WriteSettings(const QString& section, const QList<QPair<QString, QString>>& values) {
    const QString path = tw::SettingsFilePath();
    const QByteArray localPath = QFile::encodeName(path);
    const auto fail = [&](const QString& reason) {
        throw std::runtime_error(QStringLiteral("Cannot write the settings file %1: %2")
                                     .arg(path, reason)
                                     .toStdString());
    };
    QString reason;
    qint64 size = 0;
    if (!tw::PrepareFile(localPath, tw::Use::Write, reason, &size)) {
        fail(reason);
    }
    qint64 room = size;
    for (const auto& [key, value] : values) {
        room += tw::LineSizeAtMost(section, key, value);
    }
    if (!tw::ReserveRoom(localPath, room, reason)) {
        fail(reason);
    }
    const ino_t before = tw::Inode(localPath);
    QSettings::Status status = QSettings::NoError;
    {
        // QSettings leaves out the lines it could not read when it saves: the file as it was
        // is kept beside it first, and the user is told once.
        if (size > 0 && !tw::ReadsAsIni(path)) {
            tw::KeepDamagedFile(path);
        }
        QSettings settings(path, QSettings::IniFormat);
        for (const auto& [key, value] : values) {
            settings.setValue(tw::FullKey(section, key), value);
        }
        settings.sync();
        status = settings.status();
    }
    // QSettings keeps the first status it meets: a damaged file (FormatError, met while
    // reading it) would hide a save that failed after it. A completed save always puts a new
    // file in place, so the file's identity tells.
    const bool saved = status == QSettings::NoError ||
                       (status == QSettings::FormatError && tw::Inode(localPath) != before);
    if (!saved) {
        fail(tw::SaveFailureReason(localPath));
    }
}
