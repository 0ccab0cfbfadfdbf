/*
 * Building blocks for the journal formats: a table-driven CRC-32, a writer and sequential reader
 * of length-prefixed "key length\nvalue\n" fields, a file identity turned into four
 * space-separated numbers and back, and a write loop on a raw descriptor. FieldReader keeps one
 * offset into its bytes, so fields are read back in exactly the order PutField wrote them.
 */
#include "workspace/documents/JournalFields.h"

#include <array>
#include <cerrno>

#include <unistd.h>

namespace tw {

quint32 Crc32(QByteArrayView bytes) {
    // The 256-entry table is built once, on the first call, by the static local's initializer.
    static const auto table = [] {
        std::array<quint32, 256> t{};
        for (quint32 i = 0; i < 256; ++i) {
            quint32 c = i;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    quint32 crc = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// The length counts bytes, so a value may itself hold newlines: PutField(out, "path", "a\nb")
// appends "path 3\na\nb\n".
void PutField(QByteArray& out, const char* key, QByteArrayView value) {
    out += key;
    out += ' ';
    out += QByteArray::number(value.size());
    out += '\n';
    out += value;
    out += '\n';
}

std::optional<QByteArrayView> FieldReader::take(const char* key) {
    const QByteArrayView rest = bytes_.sliced(at_);
    const qsizetype keyLength = qstrlen(key);
    // The key must be followed by a space, so a field whose key merely starts with `key` is not
    // taken.
    if (!rest.startsWith(QByteArrayView(key, keyLength)) || rest.size() <= keyLength ||
        rest.at(keyLength) != ' ') {
        return std::nullopt;
    }
    const qsizetype eol = rest.indexOf('\n');
    // At most 19 characters may stand between the space and the newline, enough for any qint64 in
    // decimal.
    if (eol < 0 || eol > keyLength + 20) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 length = rest.sliced(keyLength + 1, eol - keyLength - 1).toLongLong(&ok);
    // The value and its closing newline must both fit. For rest "k 3\nabc\n" (size 8, eol 3) the
    // limit is 8-3-2 = 3, and rest.at(7) is the newline.
    if (!ok || length < 0 || length > rest.size() - eol - 2 || rest.at(eol + 1 + length) != '\n') {
        return std::nullopt;
    }
    // The offset moves only on success; a failed take leaves it where it was.
    at_ += eol + 1 + length + 1;
    return rest.sliced(eol + 1, length);
}

QList<qint64> Numbers(QByteArrayView text) {
    QList<qint64> numbers;
    if (text.isEmpty()) {
        return numbers;
    }
    // Any part that is not a number (an empty one from a double space too) empties the whole
    // result.
    for (const QByteArray& part : text.toByteArray().split(' ')) {
        bool ok = false;
        numbers << part.toLongLong(&ok);
        if (!ok) {
            return {};
        }
    }
    return numbers;
}

QByteArray IdentityField(const std::optional<FileIdentity>& identity) {
    if (!identity) {
        return {};
    }
    return QByteArray::number(quint64(identity->device)) + ' ' +
           QByteArray::number(quint64(identity->inode)) + ' ' + QByteArray::number(identity->size) +
           ' ' + QByteArray::number(identity->modifiedNs);
}

std::optional<FileIdentity> IdentityFromNumbers(const QList<qint64>& numbers) {
    if (numbers.size() != 4) {
        return std::nullopt;
    }
    FileIdentity id;
    id.device = dev_t(numbers[0]);
    id.inode = ino_t(numbers[1]);
    id.size = numbers[2];
    id.modifiedNs = numbers[3];
    return id;
}

int WriteAllBytes(int fd, QByteArrayView bytes) {
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        // A partial write moves on by the bytes written; EINTR retries the same bytes.
        const ssize_t put = ::write(fd, p, size_t(left));
        if (put < 0) {
            if (errno != EINTR) {
                return errno;
            }
        } else if (put == 0) {
            return ENOSPC;
        } else {
            p += put;
            left -= put;
        }
    }
    return 0;
}

}  // namespace tw
