/*
 * Turns a save guard record into bytes and back, and tells what the guarded file holds now.
 * Encoding streams the path, device, inode and both byte arrays with QDataStream, then puts a
 * fixed magic line and the SHA-256 of that body in front. Decoding checks the magic and the digest
 * before it streams the fields back. StateOfGuardedFile compares the file against the new bytes,
 * then the old ones, but only while it is still the recorded device and inode.
 */
#include "workspace/files/SaveGuard.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QIODevice>

#include <sys/stat.h>

namespace tw {

namespace {

const QByteArray kMagic = QByteArrayLiteral("Tagwright save guard 1\n");

QByteArray Digest(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

}  // namespace

QByteArray EncodeSaveGuard(const SaveGuardRecord& record) {
    QByteArray body;
    {
        QDataStream out(&body, QIODevice::WriteOnly);
        // The stream version is fixed on both sides, so DecodeSaveGuard reads the same layout that
        // was written.
        out.setVersion(QDataStream::Qt_6_0);
        out << record.path << quint64(record.device) << quint64(record.inode) << record.oldBytes
            << record.newBytes;
    }
    return kMagic + Digest(body) + body;
}

std::optional<SaveGuardRecord> DecodeSaveGuard(QByteArrayView bytes, QString* why) {
    const auto refuse = [why](const char* reason) -> std::optional<SaveGuardRecord> {
        if (why) {
            *why = QString::fromLatin1(reason);
        }
        return std::nullopt;
    };
    // 32 is the SHA-256 digest length: the header is the magic followed by the digest of
    // everything after it.
    const qsizetype head = kMagic.size() + 32;
    if (bytes.size() < head || !bytes.startsWith(kMagic)) {
        return refuse("it is not a save guard, or it is cut short");
    }
    const QByteArrayView body = bytes.sliced(head);
    if (Digest(body) != bytes.sliced(kMagic.size(), 32)) {
        return refuse("it is damaged or cut short");
    }
    SaveGuardRecord record;
    quint64 device = 0;
    quint64 inode = 0;
    QByteArray copy = body.toByteArray();
    QDataStream in(&copy, QIODevice::ReadOnly);
    in.setVersion(QDataStream::Qt_6_0);
    in >> record.path >> device >> inode >> record.oldBytes >> record.newBytes;
    if (in.status() != QDataStream::Ok) {
        return refuse("it is damaged");
    }
    record.device = dev_t(device);
    record.inode = ino_t(inode);
    return record;
}

GuardedFile StateOfGuardedFile(const SaveGuardRecord& record) {
    const QByteArray name = QFile::encodeName(record.path);
    struct stat info {};
    // A failed stat (the file is gone) or a changed device or inode means another file stands at
    // the path now.
    if (::stat(name.constData(), &info) != 0 || info.st_dev != record.device ||
        info.st_ino != record.inode) {
        return GuardedFile::Other;
    }
    QFile file(record.path);
    if (!file.open(QIODevice::ReadOnly)) {
        return GuardedFile::Other;
    }
    const QByteArray now = file.readAll();
    // New is checked before Old, so when the old and new bytes are equal the file reads as New.
    if (now == record.newBytes) {
        return GuardedFile::New;
    }
    if (now == record.oldBytes) {
        return GuardedFile::Old;
    }
    return GuardedFile::Torn;
}

}  // namespace tw
