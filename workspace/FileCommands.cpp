#include "workspace/FileCommands.h"

#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QLocale>
#include <QScopedValueRollback>
#include <QTimer>

#include <cerrno>
#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/Prompts.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "workspace/DocumentSlots.h"
#include "workspace/Documents.h"
#include "workspace/EditorAdapter.h"
#include "workspace/FileWriter.h"
#include "workspace/RecoveryJournal.h"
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
const QString TFileCommands::kChangedBeforeSave = QStringLiteral(
    "\"%1\" was changed by another program since you opened it. Replace it with your version?");
const QString TFileCommands::kGoneBeforeSave = QStringLiteral(
    "\"%1\" was deleted or moved by another program since you opened it. Save it again?");
const QString TFileCommands::kChangedReload =
    QStringLiteral("\"%1\" was changed by another program. Reload it?");
const QString TFileCommands::kChangedReloadModified = QStringLiteral(
    "\"%1\" was changed by another program, and this document has unsaved changes. Reload it "
    "and replace them? Undo brings them back.");
const QString TFileCommands::kRecover = QStringLiteral(
    "Tagwright was not closed properly. Unsaved work from %1 can be restored.\n\n%2");
const QString TFileCommands::kDiscardRecovered =
    QStringLiteral("Discard the unsaved work for good? It cannot be restored afterwards.");
const QString TFileCommands::kGoneWhileOpen = QStringLiteral(
    "\"%1\" was deleted or moved by another program. The document stays open; save it to write "
    "the file again.");

namespace {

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

bool IsUnusableFileName(const QString& name) {
    return name.size() < 4 || name == kUntitled;
}

TFileCommands::TFileCommands(TDocumentSlots& documents, QObject* parent)
    : QObject(parent), slots_(documents) {
    // Coming back to the program is when a user expects it to notice what changed meanwhile.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            CheckFilesOnDisk();
        }
    });
    if (ReadSetting(kSettingsSection, setting::kRecovery) != QLatin1String("n")) {
        journal_ = new TRecoveryJournal(slots_, RecoveryFolder(), this);
        connect(&slots_.View(), &QsciScintilla::textChanged, journal_,
                [this] { journal_->Changed(slots_.ActiveTab()); });
        for (int slot = 0; slot < TDocumentSlots::kSlots; ++slot) {
            connect(slots_.Source(slot), &TMemoSource::modifiedChanged, journal_,
                    [this, slot] { journal_->Changed(slot); });
        }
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
    if (slots_.TabCount() >= TDocumentSlots::kSlots) {
        Prompts::get().message(kFourDocuments);
        return false;
    }
    // The new slot is free, so its buffer is empty; it keeps the colouring rules it last had.
    const int slot = slots_.AppendTab(kUntitled);
    slots_.NameSlot(slot, kUntitled);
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
        BusyCursor busy;
        read = ReadTextFile(path, sink);
    }
    if (!read.ok()) {
        Prompts::get().error(DescribeReadError(path, *read.error));
        return false;
    }
    slots_.HoldFile(slot, path, read.encoding, read.identity);
    told_.remove(path);
    Watch(path);
    return true;
}

bool TFileCommands::MayReplace(int slot, const QString& path) {
    const TDocument& document = slots_.Document(slot);
    if (document.Path() != path || !document.OnDisk()) {
        return true;  // a new file, or one the user chose to write over
    }
    const std::optional<FileIdentity> now = IdentityOf(path);
    if (now == document.OnDisk()) {
        return true;
    }
    const QString& question = now ? kChangedBeforeSave : kGoneBeforeSave;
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
        BusyCursor busy;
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
        written = WriteFileBytes(path, pieces);
        if (!written.ok()) {
            return QStringLiteral("Cannot save \"%1\": %2.")
                .arg(path, DescribeWriteError(*written.error));
        }
        return {};
    }();
    if (!failure.isEmpty()) {
        Prompts::get().error(failure);
        return false;
    }
    if (lineBreaks) {
        slots_.Source(slot)->ConvertLineBreaks(*lineBreaks);
    }
    // The slot now holds this file as it is on disk; what the user was told of it is past.
    slots_.HoldFile(slot, path, encoding, written.identity);
    if (journal_) {
        journal_->Saved(slot);
    }
    told_.remove(path);
    Watch(path);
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
    status.SetPanelText(kMessagePanel, QStringLiteral("Saving file..."));
    const QString path = slots_.TabHints()[slot];
    if (!WriteSlot(slot, path)) {
        status.SetPanelText(kMessagePanel, kNotSaved);
        return false;
    }
    status.SetPanelText(kMessagePanel, FileNameOnly(path) + QStringLiteral(" saved..."));
    status.SetPanelText(kStatePanel, QString());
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
        if (!QFileInfo::exists(path)) {
            break;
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
    status.SetPanelText(kStatePanel, QString());
    status.SetPanelText(kMessagePanel, name + QStringLiteral(" saved..."));
    emit fileUsed(path);
    return true;
}

void TFileCommands::CloseDocument() {
    // A document the user wanted saved and that was not saved stays open.
    if (!confirm_save()) {
        return;
    }
    const int closed = slots_.ActiveTab();
    const QString closedPath = slots_.Document(closed).Path();
    if (journal_) {
        journal_->Closed(closed);  // saved, or the user chose not to keep the changes
    }
    slots_.EmptySlot(closed);
    // The later documents move down one slot, whole; the closed one's name ends as item 3.
    for (int j = closed + 1; j < TDocumentSlots::kSlots; ++j) {
        slots_.ExchangeSlots(j, j - 1);
    }
    slots_.EmptySlot(TDocumentSlots::kSlots - 1);
    try {
        slots_.DeleteTab(closed);
        slots_.StatusBar().SetPanelText(kStatePanel, QString());
        if (slots_.TabCount() > 0) {
            slots_.SetActiveTab(0);
            slots_.SelectSlot(0);
        }
    } catch (const std::exception&) {
        Prompts::get().beep();
        return;
    }
    // A file no open document holds any more is no longer watched.
    if (watcher_ && !slots_.TabHints().mid(0, slots_.TabCount()).contains(closedPath)) {
        watcher_->removePath(closedPath);
        told_.remove(closedPath);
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
    // The user has decided about every document: nothing is left to recover.
    if (canClose && journal_) {
        journal_->Finish();
    }
    return canClose;
}

void TFileCommands::Watch(const QString& path) {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        settle_ = new QTimer(this);
        settle_->setSingleShot(true);
        settle_->setInterval(150);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this,
                &TFileCommands::FileChangedOnDisk);
        connect(settle_, &QTimer::timeout, this, &TFileCommands::CheckFilesOnDisk);
    }
    if (!watcher_->files().contains(path)) {
        watcher_->addPath(path);
    }
}

void TFileCommands::FileChangedOnDisk(const QString& path) {
    // A file replaced by a rename is no longer watched: watch what now stands at its path.
    if (!watcher_->files().contains(path) && QFileInfo::exists(path)) {
        watcher_->addPath(path);
    }
    settle_->start();  // a writer often writes in several steps
}

void TFileCommands::CheckFilesOnDisk() {
    if (checking_) {
        return;
    }
    // Held off while it runs: its questions let events through.
    const QScopedValueRollback<bool> once(checking_, true);
    // Each file once, however many tabs hold it.
    QStringList paths;
    for (int slot = 0; slot < slots_.TabCount(); ++slot) {
        const TDocument& document = slots_.Document(slot);
        if (document.OnDisk() && !paths.contains(document.Path())) {
            paths << document.Path();
        }
    }
    for (const QString& path : paths) {
        const std::optional<FileIdentity> now = IdentityOf(path);
        QList<int> changed;
        bool modified = false;
        for (int slot = 0; slot < slots_.TabCount(); ++slot) {
            const TDocument& document = slots_.Document(slot);
            if (document.Path() == path && document.OnDisk() && document.OnDisk() != now) {
                changed << slot;
                modified = modified || document.Buffer().IsModified();
            }
        }
        const auto told = told_.constFind(path);
        if (changed.isEmpty() || (told != told_.cend() && *told == now)) {
            continue;  // unchanged, or the user already heard of this change
        }
        told_.insert(path, now);
        const QString name = FileNameOnly(path);
        if (!now) {
            // The document is now all there is of the file: it must be saved to keep it.
            for (const int slot : changed) {
                slots_.Source(slot)->SetModified(true);
                if (slot == slots_.ActiveTab()) {
                    slots_.StatusBar().SetPanelText(kStatePanel, QStringLiteral("Modified"));
                }
            }
            Prompts::get().message(kGoneWhileOpen.arg(name), BoxKind::Warning);
            continue;
        }
        const QString& question = modified ? kChangedReloadModified : kChangedReload;
        if (Prompts::get().ask(question.arg(name), Buttons::YesNo, BoxKind::Warning) ==
            Answer::Yes) {
            Reload(path);
        }
    }
}

void TFileCommands::Reload(const QString& path) {
    TextCollector text;
    ReadResult read;
    {
        BusyCursor busy;
        read = ReadTextFile(path, text);
    }
    if (!read.ok()) {
        Prompts::get().error(DescribeReadError(path, *read.error));
        return;
    }
    for (int slot = 0; slot < slots_.TabCount(); ++slot) {
        if (slots_.Document(slot).Path() != path || !slots_.Document(slot).OnDisk()) {
            continue;
        }
        // One undo step: the user can take the reload back.
        slots_.Source(slot)->ReloadUtf8(text.text, read.newBreaks);
        slots_.HoldFile(slot, path, read.encoding, read.identity);
        if (slot == slots_.ActiveTab()) {
            slots_.StatusBar().SetPanelText(kStatePanel, QString());
        }
    }
    told_.remove(path);
}

void TFileCommands::OfferRecovery() {
    OrphanClaim claim = ClaimOrphanJournals(RecoveryFolder());
    if (claim.journals.isEmpty()) {
        return;
    }
    QList<OrphanJournal> whole;
    QStringList damaged;
    for (const OrphanJournal& journal : claim.journals) {
        if (journal.entry) {
            whole << journal;
        } else {
            damaged << QStringLiteral("A damaged journal was skipped (%1: %2).")
                           .arg(QFileInfo(journal.file).fileName(), journal.why);
        }
    }
    const auto removeDamaged = [&] {
        // Named first: each removal takes its entry out of the list.
        QStringList files;
        for (const OrphanJournal& journal : claim.journals) {
            if (!journal.entry) {
                files << journal.file;
            }
        }
        for (const QString& file : std::as_const(files)) {
            claim.Remove(file);
        }
    };
    if (whole.isEmpty()) {
        removeDamaged();
        return;
    }
    // Oldest change first, as the documents were opened.
    qint64 newest = 0;
    QStringList lines;
    const QLocale locale;
    for (const OrphanJournal& journal : whole) {
        const JournalEntry& e = *journal.entry;
        newest = qMax(newest, e.changedMs);
        const QString name = e.path.isEmpty() ? kUntitled : FileNameOnly(e.path);
        lines << QStringLiteral("%1, changed %2, %3")
                     .arg(name,
                          QDateTime::fromMSecsSinceEpoch(e.changedMs)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          locale.formattedDataSize(e.text.size()));
    }
    // The documents already open that recovery does not replace: the empty one at start is.
    const bool pristine = slots_.TabCount() == 1 && !slots_.Source(0)->IsModified() &&
                          slots_.Source(0)->Utf8View().isEmpty();
    const int room = TDocumentSlots::kSlots - (pristine ? 0 : slots_.TabCount());
    if (whole.size() > room) {
        lines << QString()
              << QStringLiteral("Only %1 can be opened now; the other %2 stay for the next start.")
                     .arg(room)
                     .arg(whole.size() - room);
    }
    if (!damaged.isEmpty()) {
        lines << QString() << damaged;
    }
    const QString text = kRecover.arg(
        QDateTime::fromMSecsSinceEpoch(newest).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        lines.join(QLatin1Char('\n')));
    for (;;) {
        if (Prompts::get().ask(text, Buttons::RestoreDiscard, BoxKind::Warning) == Answer::Yes) {
            break;
        }
        if (Prompts::get().ask(kDiscardRecovered, Buttons::YesNo, BoxKind::Warning) ==
            Answer::Yes) {
            while (!claim.journals.isEmpty()) {
                claim.Remove(claim.journals.first().file);
            }
            return;
        }
    }
    QStringList restored;
    for (const OrphanJournal& journal : whole.mid(0, qMax(0, room))) {
        const JournalEntry& e = *journal.entry;
        int slot = 0;
        if (pristine && restored.isEmpty()) {
            slots_.SetActiveTab(0);
            slots_.SelectSlot(0);
            slots_.SetTabCaption(0, kUntitled);
            slots_.NameSlot(0, kUntitled);
        } else {
            if (!NewDocument()) {
                break;
            }
            slot = slots_.ActiveTab();
        }
        slots_.SetSlotParser(slot, ParserForExtension(e.path));
        TMemoSource* source = slots_.Source(slot);
        source->LoadUtf8(e.text, e.lineBreak);
        if (!e.path.isEmpty()) {
            slots_.HoldFile(slot, e.path, e.encoding, e.onDisk.value_or(FileIdentity{}));
            slots_.SetOnDisk(slot, e.onDisk);
            Watch(e.path);
        }
        source->SetModified(true);
        source->SetCaret(e.caretLine, e.caretColumn);
        slots_.StatusBar().SetPanelText(kStatePanel, QStringLiteral("Modified"));
        restored << journal.file;
    }
    // The restored work is in this copy's journal before the old journals go.
    if (journal_) {
        journal_->WriteNow();
    }
    for (const QString& file : restored) {
        claim.Remove(file);
    }
    removeDamaged();
}

}  // namespace tw
