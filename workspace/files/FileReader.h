#pragma once
// Reading a page from disk into the editor's text. Knows nothing of slots, tabs or questions:
// it reports what it found (the encoding, the line breaks, what the file looked like on disk)
// or why it could not read the file, and the file commands decide what to tell the user.
//
// A page that is the editor's text as it is (UTF-8 or ASCII) goes to the sink in pieces as it
// is read, and so does one read as Windows-1252 byte for byte (invalid UTF-8): a large page is
// never held whole beside the editor's copy. Other encodings are read whole and converted.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

#include <sys/types.h>

#include "workspace/files/LineBreak.h"
#include "workspace/files/TextCodec.h"

namespace tw {

// What a file looked like on disk when it was read or written: a file changed by another
// program since has another size, modification time or inode.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;  // modification time in nanoseconds since 1970
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The identity of what `path` names (following symbolic links); nothing when it is gone.
std::optional<FileIdentity> IdentityOf(const QString& path);
std::optional<FileIdentity> IdentityOfDescriptor(int fd);

// The largest file Open reads: the editor counts positions in 32 bits, and a page larger than
// this is not a hand-written page.
inline constexpr qint64 kLargestFile = qint64(1) << 30;
// The largest text the editor holds, as UTF-8 (a file's bytes may take more room decoded).
inline constexpr qint64 kLargestText = (qint64(1) << 31) - (qint64(1) << 24);
// Files are read in pieces of this many bytes.
inline constexpr qsizetype kReadPiece = qsizetype(1) << 18;

// Where the text read goes: Begin once with its size in bytes, then Append piece by piece,
// then End; Discard after a failure drops whatever was appended.
class TextSink {
  public:
    virtual ~TextSink() = default;
    // `longLines`: some line is longer than kLongLine bytes.
    virtual void Begin(qsizetype size, LineBreak newBreaks, bool longLines) = 0;
    virtual void Append(QByteArrayView bytes) = 0;
    // False when the sink could not hold all of the text (memory ran out).
    virtual bool End() = 0;
    virtual void Discard() = 0;
};

// A sink that keeps the text in one array.
class TextCollector : public TextSink {
  public:
    void Begin(qsizetype size, LineBreak newBreaks, bool longLines) override;
    void Append(QByteArrayView bytes) override { text.append(bytes); }
    bool End() override { return true; }
    void Discard() override { text = QByteArray(); }
    QByteArray text;
    LineBreak newBreaks = LineBreak::LF;
};

struct ReadError {
    enum class Kind {
        CannotOpen,    // `systemError` says why
        NotAFile,      // a folder, a pipe, a device, a socket (`what` says which)
        TooLarge,      // the file is larger than kLargestFile (`size`)
        TextTooLarge,  // its text would take more than kLargestText bytes (`size`)
        CannotRead,    // `systemError` says why
        OutOfMemory,
        NotInEncoding,  // the bytes are not text in the encoding asked for (`what` names it)
    };
    Kind kind = Kind::CannotOpen;
    int systemError = 0;
    qint64 size = 0;
    QString what;
};

struct ReadResult {
    std::optional<ReadError> error;  // when set, the sink holds nothing
    TextEncoding encoding;
    LineBreak newBreaks = LineBreak::LF;
    FileIdentity identity;  // of the file as it was read
    bool ok() const { return !error; }
};

// Reads the regular file at `path` (a symbolic link: the file it names) into `sink`. Anything
// that is not a regular file is refused before a byte is read, and without waiting.
ReadResult ReadTextFile(const QString& path, TextSink& sink);

// Reads the file as ReadTextFile does, but in the encoding the user chose: refused with
// NotInEncoding when its bytes do not read back as themselves in it.
ReadResult ReadTextFileAs(const QString& path, const EncodingChoice& choice, TextSink& sink);

}  // namespace tw
