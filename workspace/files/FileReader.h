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

#include <memory>
#include <optional>

#include <sys/types.h>

#include "workspace/files/LineBreak.h"
#include "workspace/files/TextCodec.h"

namespace tw {

// What a file looked like on disk when it was read or written: a file changed by another
// program since has another size, modification time, inode change time or inode. A program
// can put the old modification time back after rewriting a file (cp -p, rsync -t, tar x do),
// but not the inode change time: when only that moved, the bytes decide (`bytesHash`), since
// a change of the file's rights, owner or links moves it too.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;  // modification time in nanoseconds since 1970
    qint64 changedNs = 0;   // inode change time in nanoseconds; 0: not known (an older record)
    std::optional<quint64> bytesHash =
        std::nullopt;  // of the file's bytes (BytesHasher), when known
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// Whether the file is still as it was kept (`kept`, from the last read or write) now that it
// looks like `now`; nothing on either side: the file was not there. A file whose only change
// is its inode change time is unchanged when its bytes hash as they did.
bool Unchanged(const std::optional<FileIdentity>& kept, const std::optional<FileIdentity>& now);
// Whether `now` differs from `kept` in its inode change time alone, so that only its bytes can
// tell whether it changed (and `kept` knows what they were).
bool OnlyChangeTimeMoved(const FileIdentity& kept, const FileIdentity& now);

// The identity of what `path` names (following symbolic links); nothing when it is gone or
// cannot be looked at (`error`, when given, then says why: an errno value). The bytes are not
// read: `bytesHash` is nothing.
std::optional<FileIdentity> IdentityOf(const QString& path, int* error = nullptr);
std::optional<FileIdentity> IdentityOfDescriptor(int fd);
// The identity of the file at `path` with the hash of the bytes it holds; nothing when it is
// gone, cannot be read, or changed while it was read.
std::optional<FileIdentity> IdentityWithBytes(const QString& path);

// The hash kept of a file's bytes (64-bit XXH3), fed piece by piece.
class BytesHasher {
  public:
    BytesHasher();
    ~BytesHasher();
    BytesHasher(const BytesHasher&) = delete;
    BytesHasher& operator=(const BytesHasher&) = delete;
    void Add(QByteArrayView bytes);
    quint64 Value() const;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
quint64 HashOfBytes(QByteArrayView bytes);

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
