#pragma once
// Writing a page to disk. Knows nothing of slots, tabs or questions: it writes the bytes it is
// given and reports what the file looks like afterwards, or why it could not write.
//
// The file stays the user's: an existing file keeps its owner and group, its whole mode (the
// setgid bit too), its access control list and other extended attributes, its hard links, and
// a symbolic link stays a link to the file it names. The new bytes are written beside the file
// and renamed over it when that keeps all of this; otherwise (another owner, a second hard
// link, a folder the user cannot write, a file bind-mounted in place) they are written into the
// file itself, after making sure the room is there, with the old bytes kept until the new ones
// are safely on disk and put back if writing fails. Every write, flush to disk and close is
// checked: a failed save never passes for a saved one, and the file stays as it was.

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

#include <sys/types.h>

#include "workspace/files/FileReader.h"

namespace tw {

struct WriteError {
    enum class Kind {
        FolderNotWritable,
        FileNotWritable,
        DiskFull,
        ReadOnlyDisk,
        InputOutput,
        NotAFile,  // a folder or another entry that is not a regular file stands at the path
        Other,     // `systemError` says what
    };
    Kind kind = Kind::Other;
    int systemError = 0;
};

struct WriteResult {
    std::optional<WriteError> error;  // when set, the file on disk holds the bytes it held
    FileIdentity identity;            // of the file as written, with the hash of its bytes
    // A failed write into the file itself that had to put the old bytes back: the file as it
    // is now (its times moved, its bytes are what they were). Nothing when the file was not
    // touched, or when what it holds is not known.
    std::optional<FileIdentity> putBack;
    bool inPlace = false;  // written into the file itself rather than replaced
    bool ok() const { return !error; }
};

// Writes the pieces, one after the other, as the whole content of the file at `path`. A write
// into the file itself first keeps the old and the new bytes in `guardFile` (when one is
// named), flushed to disk, and removes it once the file is whole again: a kill at any moment
// leaves the old bytes, the new bytes or that record (SaveGuard.h). When the record cannot be
// written the file is not touched and the write fails.
//
// The copy a replace-save writes beside the file is named ".NAME.tw-TAG-XXXXXX" with a
// `temporaryTag`, ".NAME.tw-XXXXXX" without: the tag tells whose copy it is, should the
// program die before the rename (documents/RecoveryLeftovers.h).
WriteResult WriteFileBytes(const QString& path, const QList<QByteArrayView>& pieces,
                           const QString& guardFile = {}, const QString& temporaryTag = {});

// Why a write failed, in words for the user ("the disk is full").
QString DescribeWriteError(const WriteError& error);

// The system calls the writer makes to put bytes on disk, so that tests can make one fail the
// way a network file system does (at the flush or at the close).
struct FileWriterCalls {
    ssize_t (*pwrite)(int fd, const void* data, size_t size, off_t at);
    int (*fsync)(int fd);
    int (*close)(int fd);
};
FileWriterCalls& WriterCalls();

}  // namespace tw
