#include "workspace/FileCommands.h"

#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <exception>
#include <functional>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Prompts.h"
#include "workspace/DocumentSlots.h"
#include "workspace/EditorAdapter.h"
#include "workspace/StatusBarHelper.h"
#include "workspace/SyntaxParsers.h"
#include "workspace/TextCodec.h"

namespace tw {

const QString TFileCommands::kFourDocuments = QStringLiteral(
    "Sorry, you can currently only open 4 documents at once.  Please close one to open a new "
    "one.");
const QString TFileCommands::kSaveYourChanges = QStringLiteral("Do you want to save your changes?");
const QString TFileCommands::kOverwrite =
    QStringLiteral("This file exists!  Do you want to over-write it?");

namespace {

const QString kUntitled = QStringLiteral("Untitled");
const QString kNotSaved = QStringLiteral("File not saved...");

// The busy cursor while a file is read or written.
class BusyCursor {
  public:
    BusyCursor() { QApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

QString FileNameOnly(const QString& path) {
    return QFileInfo(path).fileName();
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

QString TooLarge(const QString& path, qint64 size) {
    return QStringLiteral(
               "Cannot open \"%1\": it is %2 bytes long, and files larger than "
               "1 GiB (%3 bytes) cannot be edited.")
        .arg(path)
        .arg(size)
        .arg(kLargestFile);
}

// Opens a regular file for reading into `fd`; the reason when it cannot. Anything else is
// refused before a byte is read, and without waiting: a named pipe is opened without waiting
// for a writer (and not read), a device is never read until memory runs out.
QString OpenRegularFile(const QString& path, int& fd) {
    const QByteArray native = QFile::encodeName(path);
    fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (::stat(native.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
            return QStringLiteral("Cannot open \"%1\": %2.").arg(path, KindOfEntry(info.st_mode));
        }
        return QStringLiteral("Cannot open \"%1\": %2.").arg(path, qt_error_string(error));
    }
    // The entry opened is the one examined, even if the name changed meanwhile.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        const QString reason =
            info.st_mode != 0 ? KindOfEntry(info.st_mode) : qt_error_string(errno);
        ::close(fd);
        fd = -1;
        return QStringLiteral("Cannot open \"%1\": %2.").arg(path, reason);
    }
    if (info.st_size > kLargestFile) {
        ::close(fd);
        fd = -1;
        return TooLarge(path, info.st_size);
    }
    return {};
}

// Reads the open file from its start to its end, handing each piece read to `take`; the
// reason when a read fails, or when the file is (or grew while it was read) larger than
// kLargestFile.
QString ReadPieces(int fd, const QString& path, const std::function<void(QByteArrayView)>& take) {
    if (::lseek(fd, 0, SEEK_SET) != 0) {
        return QStringLiteral("Cannot read \"%1\": %2.").arg(path, qt_error_string(errno));
    }
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    qint64 total = 0;
    for (;;) {
        const ssize_t got = ::read(fd, piece.data(), size_t(piece.size()));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return QStringLiteral("Cannot read \"%1\": %2.").arg(path, qt_error_string(errno));
        }
        if (got == 0) {
            return {};
        }
        total += got;
        if (total > kLargestFile) {
            return TooLarge(path, total);
        }
        take(QByteArrayView(piece.constData(), got));
    }
}

}  // namespace

bool IsUnusableFileName(const QString& name) {
    return name.size() < 4 || name == kUntitled;
}

TFileCommands::TFileCommands(TDocumentSlots& documents, QObject* parent)
    : QObject(parent), slots_(documents) {}

FileDialogSpec TFileCommands::OpenDialogSpec() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Open Document");
    spec.defaultSuffix = QStringLiteral("html");
    spec.filter = QStringLiteral(
        "HTML Documents|*.htm;*.html|Active Server Pages|*.asp|Javascript Files|*.js|SQL "
        "Files|*.sql|Text Files|*.txt|All Files|*.*");
    return spec;
}

FileDialogSpec TFileCommands::SaveDialogSpec() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Save Document");
    spec.defaultSuffix = QStringLiteral("html");
    spec.filter = QStringLiteral(
        "HTML Documents|*.htm;*.html|Active Server Pages|*.asp|Text Files|*.txt|All "
        "Files|*.*");
    return spec;
}

bool TFileCommands::NewDocument() {
    if (slots_.TabCount() >= TDocumentSlots::kSlots) {
        Prompts::get().message(kFourDocuments);
        return false;
    }
    // The new slot is free, so its buffer is empty; it keeps the colouring rules it last had.
    const int slot = slots_.AppendTab(kUntitled);
    slots_.TabHints()[slot] = kUntitled;
    slots_.SelectSlot(slot);
    return true;
}

void TFileCommands::Open() {
    const QString path = Prompts::get().openFile(OpenDialogSpec());
    if (!path.isEmpty()) {
        openfile(path);
    }
}

bool TFileCommands::openfile(const QString& path) {
    if (slots_.TabCount() >= TDocumentSlots::kSlots) {
        Prompts::get().message(kFourDocuments);
        return false;
    }
    NewDocument();
    // The colouring rules are set while the buffer is still empty: setting them on a loaded
    // buffer would colour the whole text at once instead of only what is shown.
    const int slot = slots_.ActiveTab();
    const SyntaxParser previous = slots_.Source(slot)->Parser();
    slots_.SetSlotParser(slot, ParserForExtension(path));
    if (!LoadIntoActiveSlot(path)) {
        // After a failed read the new empty tab stays open, with the rules it had.
        slots_.SetSlotParser(slot, previous);
        return false;
    }
    return true;
}

bool TFileCommands::LoadIntoActiveSlot(const QString& path) {
    // The busy cursor is gone again before an error is shown.
    const QString failure = [&]() -> QString {
        BusyCursor busy;
        const int slot = slots_.ActiveTab();
        // The slot takes the file's name once its text is in.
        const auto named = [&] {
            slots_.SetTabCaption(slot, QFileInfo(path).fileName());
            slots_.TabHints()[slot] = path;
            slots_.Source(slot)->SetModified(false);
            slots_.ActiveFileName() = path;
        };
        int fd = -1;
        if (QString failure = OpenRegularFile(path, fd); !failure.isEmpty()) {
            return failure;
        }
        const FileHandle file(fd);
        TMemoSource* source = slots_.Source(slot);
        // A first look tells how the file reads, without holding it. Most pages are UTF-8 or
        // ASCII, and their bytes are the editor's text: read a second time, they go into the
        // buffer piece by piece, so that a large page is never in memory twice. They must read
        // the same way again; when they do not (the file changed in between), the file is read
        // whole as any other.
        FileSniffer sniffer;
        if (QString failure = ReadPieces(fd, path, [&](QByteArrayView b) { sniffer.Feed(b); });
            !failure.isEmpty()) {
            return failure;
        }
        if (const std::optional<AsIsReading> reading = sniffer.Finish()) {
            FileSniffer again;
            qsizetype skip = reading->skip;
            source->BeginLoad(reading->size, reading->newBreaks, reading->longLines);
            const QString failure = ReadPieces(fd, path, [&](QByteArrayView b) {
                again.Feed(b);
                const qsizetype dropped = qMin(skip, b.size());
                skip -= dropped;
                source->AppendLoaded(b.sliced(dropped));
            });
            source->EndLoad();
            if (!failure.isEmpty()) {
                source->LoadUtf8(QByteArray(), LineBreak::LF);
                return failure;
            }
            const std::optional<AsIsReading> second = again.Finish();
            if (second && second->encoding.kind == reading->encoding.kind &&
                second->newBreaks == reading->newBreaks && second->skip == reading->skip &&
                second->size == reading->size && second->longLines == reading->longLines) {
                slots_.Encoding(slot) = reading->encoding;
                named();
                return {};
            }
        }
        QByteArray raw;
        if (QString failure = ReadPieces(fd, path, [&](QByteArrayView b) { raw.append(b); });
            !failure.isEmpty()) {
            source->LoadUtf8(QByteArray(), LineBreak::LF);
            return failure;
        }
        DecodedText decoded = DecodeFileBytes(raw);
        raw = QByteArray();  // only one copy of a large file at a time
        // A legacy file can grow as UTF-8 (most Windows-1252 bytes above 0x7F take two or
        // three bytes): the editor's positions must still fit.
        if (decoded.utf8.size() > kLargestText) {
            source->LoadUtf8(QByteArray(), LineBreak::LF);
            return QStringLiteral(
                       "Cannot open \"%1\": its text takes %2 bytes in the editor, "
                       "more than the %3 it can hold.")
                .arg(path)
                .arg(decoded.utf8.size())
                .arg(kLargestText);
        }
        source->LoadUtf8(decoded.utf8, decoded.newBreaks);
        decoded.utf8 = QByteArray();
        slots_.Encoding(slot) = decoded.encoding;
        named();
        return {};
    }();
    if (!failure.isEmpty()) {
        Prompts::get().error(failure);
        return false;
    }
    return true;
}

bool TFileCommands::WriteSlot(int slot, const QString& path) {
    const QString failure = [&]() -> QString {
        BusyCursor busy;
        // A UTF-8 file is written straight from the editor's buffer (nothing changes it until
        // the save is done); other encodings are converted first, and a character the
        // encoding cannot hold stops the save before the file is touched.
        const TextEncoding& encoding = slots_.Encoding(slot);
        const bool utf8 = encoding.kind == TextEncoding::Kind::Utf8 ||
                          encoding.kind == TextEncoding::Kind::Utf8Bom;
        QByteArray converted;
        if (!utf8) {
            try {
                converted = EncodeFileBytes(slots_.Source(slot)->Utf8(), encoding);
            } catch (const EncodeError& e) {
                // The caret goes to the character, so that the user can replace it.
                if (e.line >= 0) {
                    slots_.Source(slot)->SetCaret(e.line, e.column);
                }
                return QStringLiteral("Cannot save \"%1\" in its encoding %2: %3")
                    .arg(path, encoding.Describe(), QString::fromUtf8(e.what()));
            }
        }
        // Written beside the file under a temporary name and renamed over it once complete,
        // so a failure at any point leaves the file as it was. An existing file keeps its
        // permissions, and a symbolic link stays a link to the file it names.
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            return QStringLiteral("Cannot save \"%1\": %2.").arg(path, file.errorString());
        }
        bool written = true;
        if (encoding.kind == TextEncoding::Kind::Utf8Bom) {
            written = file.write("\xEF\xBB\xBF", 3) == 3;
        }
        const QByteArrayView bytes = utf8 ? slots_.Source(slot)->Utf8View() : converted;
        written = written && file.write(bytes.data(), bytes.size()) == bytes.size();
        if (!written || !file.commit()) {
            const QString reason = file.errorString();
            file.cancelWriting();
            return QStringLiteral("Cannot save \"%1\": %2.").arg(path, reason);
        }
        return {};
    }();
    if (!failure.isEmpty()) {
        Prompts::get().error(failure);
        return false;
    }
    return true;
}

bool TFileCommands::confirm_save() {
    TMemoSource* source = slots_.ActiveSource();
    if (!source || !source->IsModified()) {
        return true;
    }
    if (Prompts::get().ask(kSaveYourChanges, Buttons::YesNo) == Answer::Yes) {
        return SaveDocument();
    }
    return true;
}

bool TFileCommands::SaveDocument() {
    const int slot = slots_.ActiveTab();
    if (IsUnusableFileName(slots_.ActiveFileName()) ||
        IsUnusableFileName(slots_.TabHints()[slot])) {
        return SaveDocumentAs();
    }
    TStatusBar& status = slots_.StatusBar();
    status.SetPanelText(2, QStringLiteral("Saving file..."));
    const QString path = slots_.TabHints()[slot];
    if (!WriteSlot(slot, path)) {
        status.SetPanelText(2, kNotSaved);
        return false;
    }
    slots_.Source(slot)->SetModified(false);
    status.SetPanelText(2, FileNameOnly(path) + QStringLiteral(" saved..."));
    status.SetPanelText(1, QString());
    return true;
}

bool TFileCommands::SaveDocumentAs() {
    TStatusBar& status = slots_.StatusBar();
    QString path;
    for (;;) {
        path = Prompts::get().saveFile(SaveDialogSpec());
        if (path.isEmpty()) {
            status.SetPanelText(2, kNotSaved);
            return false;
        }
        if (!QFileInfo::exists(path)) {
            break;
        }
        Prompts::get().beep();
        if (Prompts::get().ask(kOverwrite, Buttons::YesNo) == Answer::Yes) {
            break;
        }
    }
    const QString name = FileNameOnly(path);
    const int slot = slots_.ActiveTab();
    status.SetPanelText(2, QStringLiteral("Saving ") + name + QStringLiteral("..."));
    if (!WriteSlot(slot, path)) {
        status.SetPanelText(2, kNotSaved);
        return false;
    }
    slots_.ActiveFileName() = path;
    slots_.TabHints()[slot] = path;
    slots_.Source(slot)->SetModified(false);
    status.SetPanelText(1, QString());
    status.SetPanelText(2, name + QStringLiteral(" saved..."));
    // The file now holds exactly the buffer's text in the slot's encoding, so it is not read
    // back: the text, its undo history and the caret stay as they are; the tab takes the
    // new name.
    slots_.SetTabCaption(slot, name);
    return true;
}

void TFileCommands::CloseDocument() {
    // A document the user wanted saved and that was not saved stays open.
    if (!confirm_save()) {
        return;
    }
    const int closed = slots_.ActiveTab();
    slots_.EmptySlot(closed);
    // The later documents move down one slot, whole; the closed one's name ends as item 3.
    for (int j = closed + 1; j < TDocumentSlots::kSlots; ++j) {
        slots_.ExchangeSlots(j, j - 1);
    }
    slots_.EmptySlot(TDocumentSlots::kSlots - 1);
    try {
        slots_.DeleteTab(closed);
        slots_.StatusBar().SetPanelText(1, QString());
        if (slots_.TabCount() > 0) {
            slots_.SetActiveTab(0);
            slots_.SelectSlot(0);
        }
    } catch (const std::exception&) {
        Prompts::get().beep();
        return;
    }
    // One document is always open.
    if (slots_.TabCount() == 0) {
        if (TMemoSource* shown = slots_.ActiveSource()) {
            shown->ClearAll();
        }
        NewDocument();
    }
}

bool TFileCommands::CloseQuery() {
    bool canClose = true;
    for (int i = 0; i < slots_.TabCount(); ++i) {
        slots_.SetActiveTab(i);
        slots_.SelectSlot(i);
        const Answer answer = Prompts::get().ask(
            QStringLiteral("Save changes to ") + slots_.TabCaption(i) + QStringLiteral("?"),
            Buttons::YesNoCancel, BoxKind::Warning);
        if (answer == Answer::Yes) {
            // A document that could not be saved keeps the program open.
            if (!SaveDocument()) {
                canClose = false;
            }
        } else if (answer == Answer::Cancel) {
            canClose = false;  // the remaining documents are still asked about
        }
    }
    return canClose;
}

}  // namespace tw
