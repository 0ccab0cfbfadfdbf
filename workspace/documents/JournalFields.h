#pragma once
// The pieces both journal formats are written in: "key length\nvalue\n" fields read back in
// the order they were written, a CRC-32 over what they cover, and a file's identity as four
// numbers.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <optional>

#include "workspace/files/FileReader.h"

namespace tw {

quint32 Crc32(QByteArrayView bytes);

void PutField(QByteArray& out, const char* key, QByteArrayView value);

// Reads "key length\nvalue\n" fields in the order they were written.
class FieldReader {
  public:
    explicit FieldReader(QByteArrayView bytes) : bytes_(bytes) {}
    // The next field's value when it is `key` and whole; nothing otherwise.
    std::optional<QByteArrayView> take(const char* key);
    qsizetype at() const { return at_; }

  private:
    QByteArrayView bytes_;
    qsizetype at_ = 0;
};

// Numbers separated by single spaces; empty when any part is not a number (or there is none).
QList<qint64> Numbers(QByteArrayView text);

// A file's identity as kept in a journal: device, inode, size and modification time; empty for
// a document without a file.
QByteArray IdentityField(const std::optional<FileIdentity>& identity);

// The identity IdentityField wrote, from its numbers; nothing for none.
std::optional<FileIdentity> IdentityFromNumbers(const QList<qint64>& numbers);

// Writes all of `bytes` to `fd`; 0, or the error that stopped it (ENOSPC when the system wrote
// nothing).
int WriteAllBytes(int fd, QByteArrayView bytes);

}  // namespace tw
