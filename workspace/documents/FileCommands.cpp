#include "workspace/documents/FileCommands.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>

#include <cerrno>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/BusyCursor.h"
#include "base/Prompts.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "workspace/documents/DiskWatch.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/Documents.h"
#include "workspace/documents/Recovery.h"
#include "workspace/documents/RecoveryDamage.h"
#include "workspace/documents/RecoveryHandover.h"
#include "workspace/documents/RecoveryJournal.h"
#include "workspace/documents/RecoveryLeftovers.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"
#include "workspace/editor/SyntaxParsers.h"
#include "workspace/files/FileWriter.h"
#include "workspace/files/SaveGuard.h"
#include "workspace/files/TextCodec.h"

namespace tw {

const QString TFileCommands::kFourDocuments = QStringLiteral(
    "Sorry, you can currently only open 4 documents at once.  Please close one to open a new "
    "one.");
const QString TFileCommands::kSaveYourChanges = QStringLiteral("Do you want to save your changes?");
const QString TFileCommands::kOverwrite =
    QStringLiteral("This file exists!  Do you want to over-write it?");
const QString TFileCommands::kChangedBeforeSave = QStringLiteral(
    "\"%1\" was changed by another program since you opened it. Replace it with your version?");
const QString TFileCommands::kNotAnsweringSave = QStringLiteral(
    "Cannot save \"%1\": the file system at \"%2\" is not answering. The document keeps "
    "your changes: save it again once the file system answers, or save it elsewhere with Save "
    "As.");
const QString TFileCommands::kCannotLookSave = QStringLiteral(
    "Cannot save \"%1\": the file cannot be looked at (%2), so whether another program "
    "changed it cannot be told. The document keeps your changes: save it again once the file "
    "can be looked at, or save it elsewhere with Save As.");
const QString TFileCommands::kStoppedSave = QStringLiteral(
    "Tagwright was stopped while it saved \"%1\" into the file itself, and the file now holds "
    "neither the old text nor the new one.\n\nYes finishes the save with the new text; No puts "
    "the old text back.");
const QString TFileCommands::kGoneBeforeSave = QStringLiteral(
    "\"%1\" was deleted or moved by another program since you opened it. Save it again?");

namespace {

const QString kNotSaved = QStringLiteral("File not saved...");

QString FileNameOnly(const QString& path) {
    return QFileInfo(path).fileName();
}

// The text read goes straight into a slot's buffer.
class BufferSink : public TextSink {
  public:
    explicit BufferSink(TMemoSource& buffer) : buffer_(buffer) {}
    void Begin(qsizetype size, LineBreak newBreaks, bool longLines) override {
        expected_ = size;
        buffer_.BeginLoad(size, newBreaks, longLines);
    }
    void Append(QByteArrayView bytes) override { buffer_.AppendLoaded(bytes); }
    bool End() override {
        buffer_.EndLoad();
        // The editor drops what it has no memory for: the text must all be there.
        return buffer_.Utf8View().size() == expected_;
    }
    void Discard() override { buffer_.LoadUtf8(QByteArray(), LineBreak::LF); }

  private:
    TMemoSource& buffer_;
    qsizetype expected_ = 0;
};

}  // namespace

QString DescribeReadError(const QString& path, const ReadError& error) {
    switch (error.kind) {
        case ReadError::Kind::CannotOpen:
            return QStringLiteral("Cannot open \"%1\": %2.")
                .arg(path, qt_error_string(error.systemError));
        case ReadError::Kind::NotAFile:
            return QStringLiteral("Cannot open \"%1\": %2.").arg(path, error.what);
        case ReadError::Kind::TooLarge:
            return QStringLiteral(
                       "Cannot open \"%1\": it is %2 bytes long, and files larger than "
                       "1 GiB (%3 bytes) cannot be edited.")
                .arg(path)
                .arg(error.size)
                .arg(kLargestFile);
        case ReadError::Kind::TextTooLarge:
            return QStringLiteral(
                       "Cannot open \"%1\": its text takes %2 bytes in the editor, "
                       "more than the %3 it can hold.")
                .arg(path)
                .arg(error.size)
                .arg(kLargestText);
        case ReadError::Kind::CannotRead:
            return QStringLiteral("Cannot read \"%1\": %2.")
                .arg(path, qt_error_string(error.systemError));
        case ReadError::Kind::NotInEncoding:
            return QStringLiteral(
                       "\"%1\" does not read as %2: its bytes are not text in that encoding, or "
                       "would not be written back the same. The document stays as it was.")
                .arg(path, error.what);
        case ReadError::Kind::OutOfMemory:
            break;
    }
    return QStringLiteral("There is not enough memory to open \"%1\".").arg(path);
}

TFileCommands::TFileCommands(TDocumentSlots& documents, QObject* parent)
    : QObject(parent), slots_(documents), watch_(new TDiskWatch(documents, this)) {
    if (ReadSetting(kSettingsSection, setting::kRecovery) != QLatin1String("n")) {
        journal_ = new TRecoveryJournal(slots_, RecoveryFolder(), this);
        // Editing goes on without the journal; the user hears of it once.
        connect(journal_, &TRecoveryJournal::problem, this, [this](const QString& text) {
            slots_.StatusBar().SetPanelText(kMessagePanel, text);
        });
    }
}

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
    if (slots_.OpenNewDocument() < 0) {
        Prompts::get().message(kFourDocuments);
        return false;
    }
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
    if (!quiet_) {
        emit fileUsed(path);
    }
    return true;
}

bool TFileCommands::LoadIntoActiveSlot(const QString& path) {
    const int slot = slots_.ActiveTab();
    BufferSink sink(*slots_.Source(slot));
    ReadResult read;
    {
        // The busy cursor is gone again before an error is shown.
        const BusyCursor busy;
        read = ReadTextFile(path, sink);
    }
    if (!read.ok()) {
        Prompts::get().error(DescribeReadError(path, *read.error));
        return false;
    }
    slots_.HoldFile(slot, path, read.encoding, read.identity);
    return true;
}

bool TFileCommands::MayReplace(int slot, const QString& path) {
    const TDocument& document = slots_.Document(slot);
    if (document.Path() != path || !document.OnDisk()) {
        return true;  // a new file, or one the user chose to write over
    }
    const FileIdentity kept = *document.OnDisk();
    const FileLook look = watch_->Look(path, kept);
    if (look.kind == FileLook::Kind::NotAnswering) {
        // Nothing is written where the window would wait for good.
        Prompts::get().error(kNotAnsweringSave.arg(path, TDiskWatch::PlaceOf(path, kept.device)));
        return false;
    }
    if (look.kind == FileLook::Kind::Failed) {
        // Neither there nor gone: nothing is written over what cannot be seen.
        Prompts::get().error(kCannotLookSave.arg(path, qt_error_string(look.error)));
        return false;
    }
    const std::optional<FileIdentity>& now = look.identity;
    if (Unchanged(kept, now)) {
        return true;
    }
    const QString& question = now ? kChangedBeforeSave : kGoneBeforeSave;
    // One change, one question: the watch does not ask about this change again.
    watch_->Told(path, now);
    return Prompts::get().ask(question.arg(FileNameOnly(path)), Buttons::YesNo, BoxKind::Warning) ==
           Answer::Yes;
}

bool TFileCommands::WriteSlot(int slot, const QString& path) {
    return WriteSlot(slot, path, slots_.Encoding(slot), std::nullopt);
}

bool TFileCommands::WriteSlot(int slot, const QString& path, const TextEncoding& encoding,
                              std::optional<LineBreak> lineBreaks) {
    if (!MayReplace(slot, path)) {
        return false;
    }
    WriteResult written;
    const QString failure = [&]() -> QString {
        const BusyCursor busy;
        // A UTF-8 file is written straight from the editor's buffer (nothing changes it until
        // the save is done); other encodings are converted first, and a character the
        // encoding cannot hold stops the save before the file is touched. Line breaks the
        // user chose to change are changed in a copy: the buffer follows once the file is
        // written.
        const bool utf8 = encoding.kind == TextEncoding::Kind::Utf8 ||
                          encoding.kind == TextEncoding::Kind::Utf8Bom;
        const QByteArray rebroken =
            lineBreaks ? WithLineBreaks(slots_.Source(slot)->Utf8(), *lineBreaks) : QByteArray();
        QByteArray converted;
        if (!utf8) {
            try {
                converted =
                    EncodeFileBytes(lineBreaks ? rebroken : slots_.Source(slot)->Utf8(), encoding);
            } catch (const EncodeError& e) {
                // The caret goes to the character, so that the user can replace it.
                if (e.line >= 0) {
                    slots_.Source(slot)->SetCaret(e.line, e.column);
                }
                return QStringLiteral("Cannot save \"%1\" in its encoding %2: %3")
                    .arg(path, encoding.Describe(), QString::fromUtf8(e.what()));
            }
        }
        QList<QByteArrayView> pieces;
        if (encoding.kind == TextEncoding::Kind::Utf8Bom) {
            pieces << QByteArrayView("\xEF\xBB\xBF", 3);
        }
        pieces << (!utf8        ? QByteArrayView(converted)
                   : lineBreaks ? QByteArrayView(rebroken)
                                : slots_.Source(slot)->Utf8View());
        const QString folder = FolderOfSave(path);
        written = WriteFileBytes(path, pieces, journal_ ? journal_->SaveGuardFile() : QString(),
                                 journal_ ? journal_->TemporaryTag(folder) : QString());
        // What copies that died while saving here left is cleared away.
        RemoveDeadTemporariesIn(folder, RecoveryFolder());
        if (!written.ok()) {
            return QStringLiteral("Cannot save \"%1\": %2.")
                .arg(path, DescribeWriteError(*written.error));
        }
        return {};
    }();
    if (written.putBack) {
        KeepPutBack(path, *written.putBack);
    }
    if (!failure.isEmpty()) {
        Prompts::get().error(failure);
        return false;
    }
    if (lineBreaks) {
        slots_.Source(slot)->ConvertLineBreaks(*lineBreaks);
    }
    // The slot now holds this file as it is on disk.
    slots_.HoldFile(slot, path, encoding, written.identity);
    return true;
}

void TFileCommands::KeepPutBack(const QString& path, const FileIdentity& putBack) {
    // The file holds again the bytes it held: a document that held them holds the file as it
    // is now, and is not told that another program changed it.
    bool kept = false;
    for (int slot = 0; slot < slots_.TabCount(); ++slot) {
        const std::optional<FileIdentity>& onDisk = slots_.Document(slot).OnDisk();
        if (slots_.Document(slot).Path() == path && onDisk && onDisk->bytesHash &&
            onDisk->device == putBack.device && onDisk->inode == putBack.inode &&
            onDisk->bytesHash == putBack.bytesHash) {
            slots_.KeepOnDisk(slot, putBack);
            kept = true;
        }
    }
    if (!kept) {
        // Another program's bytes put back: the user heard of them before writing over them.
        watch_->Told(path, putBack);
    }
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
    if (IsUnusableFileName(slots_.ActiveFileName()) || !slots_.Document(slot).HasFile()) {
        return SaveDocumentAs();
    }
    TStatusBar& status = slots_.StatusBar();
    status.SetPanelText(kMessagePanel, QStringLiteral("Saving file..."));
    const QString path = slots_.TabHints()[slot];
    if (!WriteSlot(slot, path)) {
        status.SetPanelText(kMessagePanel, kNotSaved);
        return false;
    }
    status.SetPanelText(kMessagePanel, FileNameOnly(path) + QStringLiteral(" saved..."));
    emit fileUsed(path);
    return true;
}

bool TFileCommands::SaveDocumentAs() {
    TStatusBar& status = slots_.StatusBar();
    QString path;
    const int slot = slots_.ActiveTab();
    SaveFormat format = SaveFormatOf(slots_.Document(slot));
    for (;;) {
        // The encoding, line break and byte-order mark to save in: the document's own first.
        const SaveChoice answer =
            Prompts::get().saveFileWithChoices(SaveDialogSpec(), SaveFormatChoices(format));
        path = answer.path;
        format = SaveFormatFromChoices(answer.chosen, format);
        if (path.isEmpty()) {
            status.SetPanelText(kMessagePanel, kNotSaved);
            return false;
        }
        // Looked at from the looker's worker: a chosen folder on a file system that does not
        // answer must not stop the window.
        FileIdentity place;
        place.device = DeviceOfPlace(path);
        const FileLook look = watch_->Look(path, place);
        if (look.kind == FileLook::Kind::NotAnswering) {
            Prompts::get().error(
                kNotAnsweringSave.arg(path, TDiskWatch::PlaceOf(path, place.device)));
            continue;
        }
        if (look.kind != FileLook::Kind::There) {
            break;  // a new file (or one that cannot be looked at: the write says why)
        }
        Prompts::get().beep();
        if (Prompts::get().ask(kOverwrite, Buttons::YesNo) == Answer::Yes) {
            break;
        }
    }
    const QString name = FileNameOnly(path);
    status.SetPanelText(kMessagePanel, QStringLiteral("Saving ") + name + QStringLiteral("..."));
    const TDocument& document = slots_.Document(slot);
    const std::optional<LineBreak> rebreak =
        format.lineBreak != document.LineBreaks() ? std::optional(format.lineBreak) : std::nullopt;
    if (!WriteSlot(slot, path, format.encoding, rebreak)) {
        status.SetPanelText(kMessagePanel, kNotSaved);
        return false;
    }
    // The file now holds exactly the buffer's text in the slot's encoding, so it is not read
    // back: the text, its undo history and the caret stay as they are; the tab has taken the
    // new name.
    status.SetPanelText(kMessagePanel, name + QStringLiteral(" saved..."));
    emit fileUsed(path);
    return true;
}

void TFileCommands::CloseDocument() {
    // A document the user wanted saved and that was not saved stays open.
    if (!confirm_save()) {
        return;
    }
    try {
        slots_.CloseDocument(slots_.ActiveTab());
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
        slots_.Activate(i);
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
    // The user has decided about every document: nothing is left to recover.
    if (canClose && restored_) {
        restored_->RemoveAll();
    }
    if (canClose && journal_) {
        journal_->Finish();
    }
    return canClose;
}

void TFileCommands::FinishStoppedSaves(OrphanClaim& claim) {
    for (const QString& guard : QStringList(claim.saveGuards)) {
        QFile file(guard);
        std::optional<SaveGuardRecord> record;
        if (file.open(QIODevice::ReadOnly)) {
            record = DecodeSaveGuard(file.readAll());
        }
        file.close();
        // A record cut short was being written when the copy died: its file was not touched
        // yet. A file that is whole, or that is another file now, needs nothing.
        if (!record || StateOfGuardedFile(*record) != GuardedFile::Torn) {
            claim.Remove(guard);
            continue;
        }
        const bool finish = Prompts::get().ask(kStoppedSave.arg(record->path), Buttons::YesNo,
                                               BoxKind::Warning) == Answer::Yes;
        const QByteArray& bytes = finish ? record->newBytes : record->oldBytes;
        const WriteResult written = [&] {
            const BusyCursor busy;
            return WriteFileBytes(record->path, {QByteArrayView(bytes)});
        }();
        if (!written.ok()) {
            // The record stays for the next start.
            Prompts::get().error(QStringLiteral("Cannot write \"%1\": %2.")
                                     .arg(record->path, DescribeWriteError(*written.error)));
            continue;
        }
        claim.Remove(guard);
    }
}

void TFileCommands::OfferRecovery() {
    OrphanClaim claim = ClaimOrphanJournals(RecoveryFolder());
    FinishStoppedSaves(claim);
    if (claim.journals.isEmpty()) {
        return;
    }
    // Damaged journals are never deleted: each goes aside into the damaged folder, where the
    // message says it is, and what can still be read of it is offered with the others.
    QList<OrphanJournal> journals = claim.journals;
    for (OrphanJournal& journal : journals) {
        if (!journal.damaged) {
            continue;
        }
        QString why;
        const QString aside = SetAsideDamaged(journal.file, &why);
        if (aside.isEmpty()) {
            journal.why += QStringLiteral("; it could not be moved aside: %1").arg(why);
            continue;
        }
        claim.Forget(journal.file);
        journal.file = aside;
    }
    const int room = TDocumentSlots::kSlots - (slots_.Pristine() ? 0 : slots_.TabCount());
    const RecoveryOffer offer = DescribeRecovery(journals, room);
    if (offer.question.isEmpty()) {
        if (!offer.notice.isEmpty()) {
            Prompts::get().message(offer.notice, BoxKind::Warning);
        }
        return;
    }
    for (;;) {
        if (Prompts::get().ask(offer.question, Buttons::RestoreDiscard, BoxKind::Warning) ==
            Answer::Yes) {
            break;
        }
        if (Prompts::get().ask(kDiscardRecovered, Buttons::YesNo, BoxKind::Warning) ==
            Answer::Yes) {
            // The journals that were read whole go; the damaged ones stay where they were put.
            while (!claim.journals.isEmpty()) {
                claim.Remove(claim.journals.first().file);
            }
            return;
        }
    }
    const qint64 since = QDateTime::currentMSecsSinceEpoch();
    const QList<RestoredDocument> restored = RestoreIntoSlots(slots_, offer.restorable);
    if (!journal_) {
        // Without a journal of this copy the user chose to keep no other copy.
        for (const RestoredDocument& document : restored) {
            if (!document.damaged) {
                claim.Remove(document.file);
            }
        }
        return;
    }
    // An old journal goes only once this copy's journal of the same document is on disk: until
    // then it is the only copy of that work.
    journal_->WriteNow();
    auto* work = new TRestoredWork(slots_, std::move(claim), this);
    for (const RestoredDocument& document : restored) {
        if (!document.damaged) {
            work->Add(slots_.Source(document.slot)->DocumentId(), document.file);
        }
    }
    work->Settle(journal_, since);
    if (work->Kept().isEmpty()) {
        delete work;
    } else {
        delete restored_;
        restored_ = work;
    }
}

}  // namespace tw
