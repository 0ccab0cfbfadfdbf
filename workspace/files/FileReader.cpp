#include "workspace/files/FileReader.h"

#include <QFile>

#include <cerrno>
#include <functional>
#include <new>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The hash is compiled in here: no library is loaded for it.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace tw {

struct BytesHasher::State {
    XXH3_state_t xxh;
};

BytesHasher::BytesHasher() : state_(std::make_unique<State>()) {
    XXH3_64bits_reset(&state_->xxh);
}

BytesHasher::~BytesHasher() = default;

void BytesHasher::Add(QByteArrayView bytes) {
    XXH3_64bits_update(&state_->xxh, bytes.data(), size_t(bytes.size()));
}

quint64 BytesHasher::Value() const {
    return XXH3_64bits_digest(&state_->xxh);
}

quint64 HashOfBytes(QByteArrayView bytes) {
    return XXH3_64bits(bytes.data(), size_t(bytes.size()));
}

bool OnlyChangeTimeMoved(const FileIdentity& kept, const FileIdentity& now) {
    return kept.device == now.device && kept.inode == now.inode && kept.size == now.size &&
           kept.modifiedNs == now.modifiedNs && kept.changedNs != 0 && now.changedNs != 0 &&
           kept.changedNs != now.changedNs;
}

bool Unchanged(const std::optional<FileIdentity>& kept, const std::optional<FileIdentity>& now) {
    if (!kept || !now) {
        return !kept && !now;
    }
    if (kept->device != now->device || kept->inode != now->inode || kept->size != now->size ||
        kept->modifiedNs != now->modifiedNs) {
        return false;
    }
    if (!OnlyChangeTimeMoved(*kept, *now)) {
        return true;  // the same change time, or one side does not know it
    }
    return kept->bytesHash && now->bytesHash && *kept->bytesHash == *now->bytesHash;
}

namespace {

FileIdentity IdentityFromStat(const struct stat& info) {
    FileIdentity identity;
    identity.device = info.st_dev;
    identity.inode = info.st_ino;
    identity.size = info.st_size;
    identity.modifiedNs = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    identity.changedNs = qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return identity;
}

// What a file system entry that is not a regular file is, for the refusal.
QString KindOfEntry(mode_t mode) {
    if (S_ISDIR(mode)) {
        return QStringLiteral("it is a folder");
    }
    if (S_ISFIFO(mode)) {
        return QStringLiteral("it is a named pipe, not a file");
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return QStringLiteral("it is a device, not a file");
    }
    if (S_ISSOCK(mode)) {
        return QStringLiteral("it is a socket, not a file");
    }
    return QStringLiteral("it is not a regular file");
}

// A file descriptor, closed when it goes.
class FileHandle {
  public:
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

ReadError Failed(ReadError::Kind kind, int systemError = 0, qint64 size = 0, QString what = {}) {
    ReadError error;
    error.kind = kind;
    error.systemError = systemError;
    error.size = size;
    error.what = std::move(what);
    return error;
}

// Opens a regular file for reading. A named pipe is opened without waiting for a writer (and
// not read), a device is never read until memory runs out.
std::optional<ReadError> OpenRegularFile(const QString& path, int& fd, struct stat& info) {
    const QByteArray native = QFile::encodeName(path);
    fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        struct stat named {};
        if (::stat(native.constData(), &named) == 0 && !S_ISREG(named.st_mode)) {
            return Failed(ReadError::Kind::NotAFile, 0, 0, KindOfEntry(named.st_mode));
        }
        return Failed(ReadError::Kind::CannotOpen, error);
    }
    // The entry opened is the one examined, even if the name changed meanwhile.
    info = {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const int error = errno;
        const std::optional<ReadError> failure =
            info.st_mode != 0 ? Failed(ReadError::Kind::NotAFile, 0, 0, KindOfEntry(info.st_mode))
                              : Failed(ReadError::Kind::CannotOpen, error);
        ::close(fd);
        fd = -1;
        return failure;
    }
    if (info.st_size > kLargestFile) {
        ::close(fd);
        fd = -1;
        return Failed(ReadError::Kind::TooLarge, 0, info.st_size);
    }
    return std::nullopt;
}

// Reads the open file from its start to its end, handing each piece to `take`; why not when a
// read fails, or when the file is (or grew while it was read) larger than kLargestFile. The
// hash of the bytes read goes to `hash`: the last whole reading is the one kept.
std::optional<ReadError> ReadPieces(int fd, const std::function<void(QByteArrayView)>& take,
                                    std::optional<quint64>& hash) {
    hash.reset();
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return Failed(ReadError::Kind::CannotRead, errno);
    }
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    BytesHasher hasher;
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), size_t(piece.size()));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return Failed(ReadError::Kind::CannotRead, errno);
        }
        if (got == 0) {
            hash = hasher.Value();
            return std::nullopt;
        }
        total += got;
        if (total > kLargestFile) {
            return Failed(ReadError::Kind::TooLarge, 0, total);
        }
        hasher.Add(QByteArrayView(piece.constData(), got));
        take(QByteArrayView(piece.constData(), got));
    }
}

// What a file that was read twice must look like both times (the file did not change in
// between).
struct Shape {
    qsizetype bytes = 0;
    qsizetype text = 0;
    LineBreak newBreaks = LineBreak::LF;
    bool longLines = false;
    friend bool operator==(const Shape&, const Shape&) = default;
};

std::optional<ReadError> ReadInto(int fd, TextSink& sink, ReadResult& result) {
    // A first look tells how the file reads, without holding it. Most pages are UTF-8 or
    // ASCII, and their bytes are the editor's text: read a second time, they go into the sink
    // piece by piece. Bytes that are not UTF-8 are read as Windows-1252, where each byte is a
    // character: they too are converted piece by piece, once the size of the text is known.
    // Either way the second reading must look as the first did; when it does not (the file
    // changed in between), the file is read whole as any other.
    FileSniffer sniffer;
    if (auto failure = ReadPieces(
            fd, [&](QByteArrayView b) { sniffer.Feed(b); }, result.identity.bytesHash)) {
        return failure;
    }
    if (const std::optional<AsIsReading> reading = sniffer.Finish()) {
        FileSniffer again;
        qsizetype skip = reading->skip;
        sink.Begin(reading->size, reading->newBreaks, reading->longLines);
        auto failure = ReadPieces(
            fd,
            [&](QByteArrayView b) {
                again.Feed(b);
                const qsizetype dropped = qMin(skip, b.size());
                skip -= dropped;
                sink.Append(b.sliced(dropped));
            },
            result.identity.bytesHash);
        const bool whole = sink.End();
        if (failure || !whole) {
            sink.Discard();
            return failure ? failure : Failed(ReadError::Kind::OutOfMemory);
        }
        const std::optional<AsIsReading> second = again.Finish();
        if (second && second->encoding.kind == reading->encoding.kind &&
            second->newBreaks == reading->newBreaks && second->skip == reading->skip &&
            second->size == reading->size && second->longLines == reading->longLines) {
            result.encoding = reading->encoding;
            result.newBreaks = reading->newBreaks;
            return std::nullopt;
        }
        sink.Discard();
    } else if (sniffer.ReadsAsWindows1252()) {
        // The size of the text comes first, so that nothing is held for a text too large.
        Shape shape;
        shape.newBreaks = sniffer.FirstBreak();
        LongLineFinder longLines(kLongLine);
        if (auto failure = ReadPieces(
                fd,
                [&](QByteArrayView b) {
                    shape.bytes += b.size();
                    const QByteArray text = DecodeCp1252(b);
                    shape.text += text.size();
                    longLines.Feed(text);
                },
                result.identity.bytesHash)) {
            return failure;
        }
        shape.longLines = longLines.Found();
        if (shape.text > kLargestText) {
            return Failed(ReadError::Kind::TextTooLarge, 0, shape.text);
        }
        Shape second;
        FileSniffer again;
        LongLineFinder longAgain(kLongLine);
        sink.Begin(shape.text, shape.newBreaks, shape.longLines);
        auto failure = ReadPieces(
            fd,
            [&](QByteArrayView b) {
                again.Feed(b);
                second.bytes += b.size();
                const QByteArray text = DecodeCp1252(b);
                second.text += text.size();
                longAgain.Feed(text);
                sink.Append(text);
            },
            result.identity.bytesHash);
        const bool whole = sink.End();
        if (failure || !whole) {
            sink.Discard();
            return failure ? failure : Failed(ReadError::Kind::OutOfMemory);
        }
        second.newBreaks = again.FirstBreak();
        second.longLines = longAgain.Found();
        if (second == shape && !again.Finish() && again.ReadsAsWindows1252()) {
            result.encoding.kind = TextEncoding::Kind::Windows1252;
            result.newBreaks = shape.newBreaks;
            return std::nullopt;
        }
        sink.Discard();
    }
    // UTF-16 and the declared legacy charsets are converted whole.
    QByteArray raw;
    if (auto failure = ReadPieces(
            fd, [&](QByteArrayView b) { raw.append(b); }, result.identity.bytesHash)) {
        return failure;
    }
    DecodedText decoded = DecodeFileBytes(raw);
    raw = QByteArray();  // only one copy of a large file at a time
    // A legacy file can grow as UTF-8: the editor's positions must still fit.
    if (decoded.utf8.size() > kLargestText) {
        return Failed(ReadError::Kind::TextTooLarge, 0, decoded.utf8.size());
    }
    LongLineFinder longLines(kLongLine);
    longLines.Feed(decoded.utf8);
    sink.Begin(decoded.utf8.size(), decoded.newBreaks, longLines.Found());
    sink.Append(decoded.utf8);
    decoded.utf8 = QByteArray();
    if (!sink.End()) {
        sink.Discard();
        return Failed(ReadError::Kind::OutOfMemory);
    }
    result.encoding = decoded.encoding;
    result.newBreaks = decoded.newBreaks;
    return std::nullopt;
}

}  // namespace

std::optional<FileIdentity> IdentityOfDescriptor(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        return std::nullopt;
    }
    return IdentityFromStat(info);
}

std::optional<FileIdentity> IdentityOf(const QString& path, int* error) {
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &info) != 0) {
        if (error) {
            *error = errno;
        }
        return std::nullopt;
    }
    return IdentityFromStat(info);
}

std::optional<FileIdentity> IdentityWithBytes(const QString& path) {
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return std::nullopt;
    }
    const FileHandle file(fd);
    struct stat before {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) || before.st_size > kLargestFile) {
        return std::nullopt;
    }
    FileIdentity identity = IdentityFromStat(before);
    if (ReadPieces(
            fd, [](QByteArrayView) {}, identity.bytesHash)) {
        return std::nullopt;
    }
    // A file changed while it was read has no one hash.
    const std::optional<FileIdentity> after = IdentityOfDescriptor(fd);
    if (!after || after->modifiedNs != identity.modifiedNs ||
        after->changedNs != identity.changedNs || after->size != identity.size) {
        return std::nullopt;
    }
    return identity;
}

void TextCollector::Begin(qsizetype size, LineBreak breaks, bool) {
    text = QByteArray();
    text.reserve(size);
    newBreaks = breaks;
}

namespace {

// Opens `path` as a regular file, runs `read` on it (which returns the error, if any), and
// records what the file looked like when it was opened: a change while it was read shows as
// a change at the next look, before a save. Running out of memory is an error like any other.
template <typename Read>
ReadResult ReadOpenedFile(const QString& path, TextSink& sink, Read read) {
    ReadResult result;
    int fd = -1;
    struct stat info {};
    if (auto failure = OpenRegularFile(path, fd, info)) {
        result.error = failure;
        return result;
    }
    const FileHandle file(fd);
    // The readings fill in the hash of the bytes.
    result.identity = IdentityFromStat(info);
    try {
        result.error = read(fd, result);
    } catch (const std::bad_alloc&) {
        sink.Discard();
        result.error = Failed(ReadError::Kind::OutOfMemory);
    }
    return result;
}

}  // namespace

ReadResult ReadTextFile(const QString& path, TextSink& sink) {
    return ReadOpenedFile(path, sink,
                          [&](int fd, ReadResult& result) { return ReadInto(fd, sink, result); });
}

ReadResult ReadTextFileAs(const QString& path, const EncodingChoice& choice, TextSink& sink) {
    return ReadOpenedFile(path, sink, [&](int fd, ReadResult& result) -> std::optional<ReadError> {
        QByteArray raw;
        if (auto failure = ReadPieces(
                fd, [&](QByteArrayView b) { raw.append(b); }, result.identity.bytesHash)) {
            return failure;
        }
        std::optional<DecodedText> decoded = DecodeFileBytesAs(raw, choice);
        if (!decoded) {
            return Failed(ReadError::Kind::NotInEncoding, 0, 0, choice.name);
        }
        raw = QByteArray();
        if (decoded->utf8.size() > kLargestText) {
            return Failed(ReadError::Kind::TextTooLarge, 0, decoded->utf8.size());
        }
        LongLineFinder longLines(kLongLine);
        longLines.Feed(decoded->utf8);
        sink.Begin(decoded->utf8.size(), decoded->newBreaks, longLines.Found());
        sink.Append(decoded->utf8);
        if (!sink.End()) {
            sink.Discard();
            return Failed(ReadError::Kind::OutOfMemory);
        }
        result.encoding = decoded->encoding;
        result.newBreaks = decoded->newBreaks;
        return std::nullopt;
    });
}

}  // namespace tw
