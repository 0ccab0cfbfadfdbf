/*
 * Reads what is left of a journal in the single-entry format when it cannot be decoded whole, and
 * moves a damaged journal file aside without overwriting anything. SalvageJournal takes the same
 * fields in the same order as the strict reader, but through LenientFields, which lets only the
 * last one, the text, be cut short, and it never reads the checksum field that follows.
 * SetAsideDamaged works with the file system calls directly so that a move never replaces a
 * journal already set aside.
 */
#include "workspace/documents/RecoveryDamage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

namespace tw {

namespace {

// The same header EncodeJournal writes; anything that does not begin with it is not salvaged here.
const QByteArray kMagic = "TAGWRIGHT-JOURNAL 1\n";

// Reads the journal's fields in their order; the last one may be cut short.
class LenientFields {
  public:
    explicit LenientFields(QByteArrayView bytes) : bytes_(bytes) {}
    // The field's value; with `partial`, as much of it as is there.
    std::optional<QByteArrayView> take(QByteArrayView key, bool partial = false) {
        // Each field is "key length" and a newline, then that many bytes and a newline; `at_` is
        // where the next field starts. Example: "path 3\nabc\n" gives "abc" and moves on 11 bytes.
        const QByteArrayView rest = bytes_.sliced(at_);
        if (!rest.startsWith(key) || rest.size() <= key.size() || rest.at(key.size()) != ' ') {
            return std::nullopt;
        }
        const qsizetype eol = rest.indexOf('\n');
        // At most 19 characters of length after the key and its space; a longer line is not taken
        // for a field header.
        if (eol < 0 || eol > key.size() + 20) {
            return std::nullopt;
        }
        bool ok = false;
        const qint64 length = rest.sliced(key.size() + 1, eol - key.size() - 1).toLongLong(&ok);
        if (!ok || length < 0) {
            return std::nullopt;
        }
        const qint64 there = rest.size() - eol - 1;
        // Cut short (fewer bytes than the length says) or not followed by its newline. A partial
        // take answers what is there and uses up the rest, so any later take finds nothing.
        if (length > there || (length < there && rest.at(eol + 1 + length) != '\n')) {
            if (!partial) {
                return std::nullopt;
            }
            at_ = bytes_.size();
            return rest.sliced(eol + 1, qMin(length, there));
        }
        // qMin lets a field end right at the end of the data, without its newline.
        at_ += eol + 1 + qMin(length + 1, there);
        return rest.sliced(eol + 1, length);
    }

  private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// The text without a UTF-8 sequence cut short at its end.
QByteArrayView WithoutCutCharacter(QByteArrayView text) {
    // Steps back over at most four UTF-8 continuation bytes (10xxxxxx) from the end, then looks at
    // the byte before them.
    qsizetype start = text.size();
    int back = 0;
    while (start > 0 && back < 4 &&
           (static_cast<unsigned char>(text.at(start - 1)) & 0xC0) == 0x80) {
        --start;
        ++back;
    }
    // The text is empty or all continuation bytes: nothing to judge, it is kept as it is.
    if (start == 0) {
        return text;
    }
    const auto lead = static_cast<unsigned char>(text.at(start - 1));
    // How many continuation bytes the lead byte calls for. Example: a three-byte character of
    // which only the lead and one more byte are left gives back 1 and wanted 2, so both bytes go;
    // with all three, back equals wanted and the text stays whole.
    const int wanted = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    return wanted > back ? text.first(start - 1) : text;
}

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

std::optional<JournalEntry> SalvageJournal(QByteArrayView bytes) {
    if (!bytes.startsWith(kMagic)) {
        return std::nullopt;
    }
    LenientFields fields(bytes.sliced(kMagic.size()));
    // Each field is read only when the one before it was found, so one missing field ends the
    // chain.
    const auto path = fields.take("path");
    const auto encoding = path ? fields.take("encoding") : std::nullopt;
    const auto charset = encoding ? fields.take("charset") : std::nullopt;
    const auto name = charset ? fields.take("name") : std::nullopt;
    const auto breaks = name ? fields.take("breaks") : std::nullopt;
    const auto disk = breaks ? fields.take("disk") : std::nullopt;
    const auto caret = disk ? fields.take("caret") : std::nullopt;
    const auto changed = caret ? fields.take("changed") : std::nullopt;
    const auto text = changed ? fields.take("text", true) : std::nullopt;
    // Nothing is answered unless at least one byte of text survives.
    if (!text || text->isEmpty()) {
        return std::nullopt;
    }
    // The disk identity and caret are read but not used: the entry keeps their defaults, and
    // baseChanged stays unset.
    JournalEntry e;
    e.path = QString::fromUtf8(*path);
    bool ok = false;
    const int kind = encoding->toInt(&ok);
    // An encoding number out of range leaves the default encoding, and its charset and name are
    // not taken either.
    if (ok && kind >= 0 && kind <= int(TextEncoding::Kind::Utf16BENoBom)) {
        e.encoding.kind = TextEncoding::Kind(kind);
        e.encoding.charset = charset->toByteArray();
        e.encoding.name = QString::fromUtf8(*name);
    }
    const int lineBreak = breaks->toInt(&ok);
    if (ok && lineBreak >= 0 && lineBreak <= int(LineBreak::CR)) {
        e.lineBreak = LineBreak(lineBreak);
    }
    // Not checked: a value that is not a number gives 0.
    e.changedMs = changed->toLongLong();
    e.text = WithoutCutCharacter(*text).toByteArray();
    return e;
}

QString DamagedFolder(const QString& folder) {
    return folder + QStringLiteral("/damaged");
}

QString SetAsideDamaged(const QString& file, QString* why) {
    const QFileInfo info(file);
    const QString folder = DamagedFolder(info.path());
    const QByteArray from = QFile::encodeName(file);
    const auto fail = [&](int error) {
        if (why) {
            *why = ErrorText(error);
        }
        return QString();
    };
    // Readable by its owner only; a folder already there is fine.
    if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0 && errno != EEXIST) {
        return fail(errno);
    }
    // Tries the journal's own name, then name.1 up to name.999: a name already taken moves on to
    // the next, any other error ends the attempt.
    for (int n = 0; n < 1000; ++n) {
        const QString to = folder + QLatin1Char('/') + info.fileName() +
                           (n == 0 ? QString() : QStringLiteral(".%1").arg(n));
        const QByteArray target = QFile::encodeName(to);
        // Never over a journal kept aside before.
        int moved =
            ::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE);
        // EINVAL: the file system does not take RENAME_NOREPLACE. A hard link also never replaces
        // a file already there, and the old name is then unlinked.
        if (moved != 0 && errno == EINVAL) {
            moved = ::link(from.constData(), target.constData());
            if (moved == 0) {
                ::unlink(from.constData());
            }
        }
        if (moved == 0) {
            return to;
        }
        if (errno != EEXIST) {
            return fail(errno);
        }
    }
    // All 1000 names were taken.
    return fail(EEXIST);
}

}  // namespace tw
