#pragma once
// What a save into the file itself keeps on disk while it writes: the file's old bytes and the
// new ones, flushed before the first byte of the file changes and removed once the file is
// whole again. A kill at any moment of such a save leaves the old bytes, the new bytes, or this
// record, from which the next start finishes the save or puts the old bytes back.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include <sys/types.h>

namespace tw {

struct SaveGuardRecord {
    QString path;  // the file written into, links followed
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray oldBytes;
    QByteArray newBytes;
};

QByteArray EncodeSaveGuard(const SaveGuardRecord& record);
// Nothing when the bytes are not a whole record; `why` says what is wrong.
std::optional<SaveGuardRecord> DecodeSaveGuard(QByteArrayView bytes, QString* why = nullptr);

// The file writer writes the record (mode 0600, flushed with its folder) before a save into
// the file itself, and removes it once the file is whole again (FileWriter.h).

// What the guarded file holds now.
enum class GuardedFile {
    Old,    // the old bytes: the save never began, or was put back
    New,    // the new bytes: the save was done
    Torn,   // neither: the save was stopped half-way
    Other,  // another file stands at the path now, or it is gone: not this save's to mend
};
GuardedFile StateOfGuardedFile(const SaveGuardRecord& record);

}  // namespace tw
