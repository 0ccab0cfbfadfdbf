/*
 * Keeps each modified document's unsaved work in a journal file of its own in the recovery folder,
 * and claims the journals of copies no longer running. Every file of this copy carries its session
 * name, and a lock file held with flock while it runs tells live sessions from dead ones. Edited
 * gathers edits per slot; Changed starts a single-shot timer whose look writes or removes
 * journals. Writes run as WriteJobs on a pool of one thread, in the order started; each posts a
 * WriteResult and queues collect, which brings it back into the slot's log. DecodeJournal reads
 * both formats: EncodeJournal's single entry and a header-and-edits log.
 */
#include "workspace/documents/RecoveryJournal.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/Documents.h"
#include "workspace/documents/JournalFields.h"
#include "workspace/documents/RecoveryDamage.h"
#include "workspace/documents/RecoveryLeftovers.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// The single-entry format's header; SalvageJournal looks for the same bytes.
const QByteArray kMagic = "TAGWRIGHT-JOURNAL 1\n";
// Names in the folder: "<session>-<slot>.journal", "<session>-save.twsave" and "<session>.lock".
// The session holds no '-', so the part of a name before the first '-' is its session.
const QString kSuffix = QStringLiteral(".journal");
const QString kGuardSuffix = QStringLiteral(".twsave");
const QString kLockSuffix = QStringLiteral(".lock");

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

}  // namespace

// Fields go in the fixed order that DecodeJournal and SalvageJournal take them. The end field
// holds the CRC32 of every byte before it, magic and text included, which is what DecodeJournal
// checks.
QByteArray EncodeJournal(const JournalEntry& e) {
    QByteArray out = kMagic;
    PutField(out, "path", e.path.toUtf8());
    PutField(out, "encoding", QByteArray::number(int(e.encoding.kind)));
    PutField(out, "charset", e.encoding.charset);
    PutField(out, "name", e.encoding.name.toUtf8());
    PutField(out, "breaks", QByteArray::number(int(e.lineBreak)));
    PutField(out, "disk", IdentityField(e.onDisk));
    PutField(out, "caret",
             QByteArray::number(e.caretLine) + ' ' + QByteArray::number(e.caretColumn));
    PutField(out, "changed", QByteArray::number(e.changedMs));
    // Room for the text and the short field after it, taken at once before the largest append.
    out.reserve(out.size() + e.text.size() + 64);
    PutField(out, "text", e.text);
    PutField(out, "end", QByteArray::number(Crc32(out)));
    return out;
}

std::optional<JournalEntry> DecodeJournal(QByteArrayView bytes, QString* why) {
    const auto fail = [&](const QString& reason) -> std::optional<JournalEntry> {
        if (why) {
            *why = reason;
        }
        return std::nullopt;
    };
    // The log format: its records are rebuilt into the text; DecodeJournalLog gives its own reason
    // when it fails.
    if (bytes.startsWith(kJournalLogMagic)) {
        const std::optional<DecodedJournalLog> log = DecodeJournalLog(bytes, why);
        if (!log) {
            return std::nullopt;
        }
        RebuiltText rebuilt = RebuildJournalText(*log);
        if (!rebuilt.ok) {
            return fail(rebuilt.why);
        }
        JournalEntry e;
        e.path = log->header.path;
        e.encoding = log->header.encoding;
        e.lineBreak = log->header.lineBreak;
        e.onDisk = log->header.onDisk;
        // Without a mark the caret and time keep their defaults.
        if (log->mark) {
            e.caretLine = log->mark->caretLine;
            e.caretColumn = log->mark->caretColumn;
            e.changedMs = log->mark->changedMs;
        }
        e.text = std::move(rebuilt.text);
        e.baseChanged = rebuilt.baseChanged;
        return e;
    }
    if (!bytes.startsWith(kMagic)) {
        return fail(QStringLiteral("it is not a journal"));
    }
    // The single-entry format, read strictly: every field must be whole and in its place.
    FieldReader fields(bytes.sliced(kMagic.size()));
    JournalEntry e;
    const auto path = fields.take("path");
    const auto encoding = path ? fields.take("encoding") : std::nullopt;
    const auto charset = encoding ? fields.take("charset") : std::nullopt;
    const auto name = charset ? fields.take("name") : std::nullopt;
    const auto breaks = name ? fields.take("breaks") : std::nullopt;
    const auto disk = breaks ? fields.take("disk") : std::nullopt;
    const auto caret = disk ? fields.take("caret") : std::nullopt;
    const auto changed = caret ? fields.take("changed") : std::nullopt;
    const auto text = changed ? fields.take("text") : std::nullopt;
    // Where the text field ends: the checksum covers the bytes up to here, not the end field
    // itself.
    const qsizetype checked = kMagic.size() + fields.at();
    const auto end = text ? fields.take("end") : std::nullopt;
    if (!end) {
        return fail(QStringLiteral("it is cut short"));
    }
    // The end field must finish at the last byte, and its value must be the CRC32 of what comes
    // before it; trailing bytes count as damage.
    if (kMagic.size() + fields.at() != bytes.size() ||
        end->toByteArray() != QByteArray::number(Crc32(bytes.first(checked)))) {
        return fail(QStringLiteral("it is damaged"));
    }
    bool ok = true;
    const int kind = encoding->toInt(&ok);
    const int lineBreak = breaks->toInt();
    const QList<qint64> where = Numbers(*caret);
    const QList<qint64> identity = disk->isEmpty() ? QList<qint64>{} : Numbers(*disk);
    // Each number in range: the encoding kind up to Utf16BENoBom, the line break up to CR, two
    // caret numbers, and either no disk identity or four numbers for it.
    if (!ok || kind < 0 || kind > int(TextEncoding::Kind::Utf16BENoBom) || lineBreak < 0 ||
        lineBreak > int(LineBreak::CR) || where.size() != 2 ||
        (!disk->isEmpty() && identity.size() != 4)) {
        return fail(QStringLiteral("it is damaged"));
    }
    e.path = QString::fromUtf8(*path);
    e.encoding.kind = TextEncoding::Kind(kind);
    e.encoding.charset = charset->toByteArray();
    e.encoding.name = QString::fromUtf8(*name);
    e.lineBreak = LineBreak(lineBreak);
    e.onDisk = IdentityFromNumbers(identity);
    e.caretLine = int(where[0]);
    e.caretColumn = int(where[1]);
    e.changedMs = changed->toLongLong();
    e.text = text->toByteArray();
    return e;
}

// XDG_STATE_HOME counts only when it is set and absolute; otherwise the state folder under the
// home folder is used.
QString RecoveryFolder() {
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (state.isEmpty() || !QDir::isAbsolutePath(state)) {
        state = QDir::homePath() + QStringLiteral("/.local/state");
    }
    return state + QStringLiteral("/Tagwright/recovery");
}

// Writes a whole new journal beside the old one and renames it over: a reader finds either the old
// file or the new one, never part of one. Answers 0 or the errno of the first step that failed.
int ReplaceJournalFile(const QString& file, QByteArrayView bytes) {
    const QByteArray target = QFile::encodeName(file);
    // mkostemp fills in the X's; the temporary lies in the same folder, so the rename stays on one
    // file system.
    QByteArray temporary = target + ".XXXXXX";
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = WriteAllBytes(fd, bytes);
    // Flushed before the rename, so that after a crash of the machine the name does not point at
    // bytes not yet on the disk.
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error == 0 && ::rename(temporary.constData(), target.constData()) != 0) {
        error = errno;
    }
    // On any failure the temporary goes and the old journal stays as it was.
    if (error != 0) {
        ::unlink(temporary.constData());
    }
    return error;
}

// ---- journals nobody owns ----

OrphanClaim::~OrphanClaim() {
    // Closing a lock's descriptor lets its flock go; the lock file itself stays.
    releaseLocks();
}

OrphanClaim::OrphanClaim(OrphanClaim&& other) noexcept
    : journals(std::move(other.journals)),
      saveGuards(std::move(other.saveGuards)),
      locks_(std::move(other.locks_)) {
    // Cleared so that only one claim closes each descriptor.
    other.locks_.clear();
}

OrphanClaim& OrphanClaim::operator=(OrphanClaim&& other) noexcept {
    if (this != &other) {
        // The locks this claim held are let go before it takes the other's.
        releaseLocks();
        journals = std::move(other.journals);
        saveGuards = std::move(other.saveGuards);
        locks_ = std::move(other.locks_);
        other.locks_.clear();
    }
    return *this;
}

void OrphanClaim::releaseLocks() {
    for (const auto& [file, fd] : locks_) {
        ::close(fd);
    }
    locks_.clear();
}

void OrphanClaim::Remove(const QString& journalFile) {
    QFile::remove(journalFile);
    Forget(journalFile);
}

void OrphanClaim::Forget(const QString& journalFile) {
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the name may live in an entry
    // removed below
    const QString file = journalFile;
    journals.removeIf([&](const OrphanJournal& j) { return j.file == file; });
    saveGuards.removeAll(file);
    // The session is the file name up to its first '-'; its lock goes once nothing of it is left.
    releaseIfDone(QFileInfo(file).path(),
                  QFileInfo(file).fileName().section(QLatin1Char('-'), 0, 0));
}

void OrphanClaim::releaseIfDone(const QString& folder, const QString& session) {
    // Any journal or save guard of the session still in the folder keeps its lock held.
    if (!QDir(folder)
             .entryList({session + QStringLiteral("-*") + kSuffix,
                         session + QStringLiteral("-*") + kGuardSuffix},
                        QDir::Files)
             .isEmpty()) {
        return;
    }
    for (qsizetype i = 0; i < locks_.size(); ++i) {
        // completeBaseName of "<session>.lock" is the session.
        if (QFileInfo(locks_[i].first).completeBaseName() == session) {
            // The lock file goes while still locked, and only then is its descriptor closed: no
            // other copy can find it free in between and claim the session.
            QFile::remove(locks_[i].first);
            ::close(locks_[i].second);
            locks_.removeAt(i);
            return;
        }
    }
}

// Claims every session found dead: its lock could be taken now, or it has journals and no lock
// file at all. The claim keeps those locks held in locks_ until the session's journals and guards
// are gone.
OrphanClaim ClaimOrphanJournals(const QString& folder) {
    OrphanClaim claim;
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral("*") + kSuffix, QStringLiteral("*") + kGuardSuffix,
                       QStringLiteral("*") + kLockSuffix},
                      QDir::Files, QDir::Name);
    if (names.isEmpty()) {
        return claim;
    }
    QStringList journals;
    QStringList guards;
    QStringList sessions;  // of the journals and guards, then of the lock files
    QStringList lockOnly;
    // First the journals and guards, each session counted once; then lock files with neither, kept
    // in lockOnly.
    for (const QString& name : names) {
        if (name.endsWith(kLockSuffix)) {
            continue;
        }
        (name.endsWith(kSuffix) ? journals : guards) << name;
        const QString session = name.section(QLatin1Char('-'), 0, 0);
        if (!sessions.contains(session)) {
            sessions << session;
        }
    }
    for (const QString& name : names) {
        // The name without ".lock"; used only when the name is a lock file.
        const QString session = name.chopped(kLockSuffix.size());
        if (name.endsWith(kLockSuffix) && !sessions.contains(session)) {
            sessions << session;
            lockOnly << session;
        }
    }
    QStringList dead;  // sessions whose lock this copy now holds, or that have none
    for (const QString& session : std::as_const(sessions)) {
        const QString lock = dir.filePath(session + kLockSuffix);
        // O_NOFOLLOW: a symbolic link in the lock's place is not opened.
        const int fd = ::open(QFile::encodeName(lock).constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        // No lock file to open: a session with journals or guards counts as dead, while a
        // lock-only session whose lock cannot be opened is left alone.
        if (fd < 0) {
            if (!lockOnly.contains(session)) {
                dead << session;  // its copy never made a lock, or it was removed
            }
            continue;
        }
        // A flock belongs to the open file, so while a copy holds its lock every other open fails
        // to take it; LOCK_NB answers at once instead of waiting.
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);  // alive
            continue;
        }
        // The temporary copies of pages the dead copy was writing go first: once its lock is
        // gone they could no longer be told from another program's files.
        bool leftovers = false;
        for (const QString& saved : FoldersListedInLock(fd)) {
            if (!RemoveTemporariesOf(saved, session)) {
                leftovers = true;
            }
        }
        // The descriptor stays open in the claim, so the session's lock is held until its journals
        // are dealt with.
        claim.locks_.append({lock, fd});
        dead << session;
        // A lock with no journals or guards goes at once, unless temporaries in the folders it
        // listed could not all be removed: then the lock file, with its list, stays.
        if (lockOnly.contains(session) && !leftovers) {
            claim.releaseIfDone(folder, session);
        }
    }
    // Only journals of dead sessions are read; those of live copies are left alone.
    for (const QString& name : journals) {
        if (!dead.contains(name.section(QLatin1Char('-'), 0, 0))) {
            continue;
        }
        OrphanJournal orphan;
        orphan.file = dir.filePath(name);
        QFile file(orphan.file);
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            orphan.size = bytes.size();
            // A journal that does not decode is damaged; SalvageJournal may still give what is
            // left of its text.
            orphan.entry = DecodeJournal(bytes, &orphan.why);
            if (!orphan.entry) {
                orphan.damaged = true;
                orphan.entry = SalvageJournal(bytes);
            } else if (bytes.startsWith(kJournalLogMagic) && !IsWholeJournalLog(bytes)) {
                // The records before the cut or damaged one give a text, which is offered;
                // the journal itself is kept aside, as what follows them may still matter.
                orphan.damaged = true;
                orphan.why = QStringLiteral("its end is cut short or damaged");
            }
        } else {
            // Unreadable: damaged with no entry, so it is named but nothing is offered.
            orphan.damaged = true;
            orphan.why = file.errorString();
        }
        claim.journals << orphan;
    }
    // Save guards of dead sessions go with the claim.
    for (const QString& name : guards) {
        if (dead.contains(name.section(QLatin1Char('-'), 0, 0))) {
            claim.saveGuards << dir.filePath(name);
        }
    }
    return claim;
}

// ---- this copy's journals ----

namespace {

// What a worker needs for one write, taken on the object's thread so the worker never reads the
// document. Fresh writes the header with its base and the edits; Append adds a burst of edits and
// a mark; Compact rewrites the journal as its text with the new edits in it.
struct WriteJob {
    enum class Kind { Fresh, Append, Compact };
    Kind kind = Kind::Fresh;
    QString file;
    JournalHeader header;  // Fresh
    QList<JournalEdit> edits;
    JournalMark mark;
    qint64 goodSize = 0;  // Append: the journal's size after its last whole write
};

// Appends `bytes` to `file` after cutting it back to `goodSize` (what a failed write left
// beyond it goes), then flushes it to the disk; on failure it is cut back again.
int AppendToJournal(const QString& file, qint64 goodSize, QByteArrayView bytes) {
    // Opened without O_CREAT: only a journal already made by a Fresh write is appended to.
    const int fd = ::open(QFile::encodeName(file).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = 0;
    // What an earlier failed write left past goodSize is cut off, so the file ends on a whole
    // burst before this one.
    if (::ftruncate(fd, goodSize) != 0 || ::lseek(fd, goodSize, SEEK_SET) < 0) {
        error = errno;
    }
    if (error == 0) {
        error = WriteAllBytes(fd, bytes);
    }
    // fdatasync flushes the data and the size needed to read it back.
    if (error == 0 && ::fdatasync(fd) != 0) {
        error = errno;
    }
    // Cut back to goodSize after a failure, so the next append finds the same whole end.
    if (error != 0 && ::ftruncate(fd, goodSize) == 0) {
        ::fdatasync(fd);
    }
    if (::close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// The file a journal starts from, when it holds, now, the bytes the document was read from: its
// size, text length and hash. A UTF-8 file exactly as the reader found it (the same inode,
// size and times, change time included) needs no pass over its bytes: the reader hashed them
// as they passed, and its text is its bytes. Any other is read once here.
std::optional<FileBase> BaseOf(const JournalHeader& h) {
    // Nothing when the file is gone, no identity was kept, or the file changed since.
    const std::optional<FileIdentity> before = IdentityOf(h.path);
    if (!before || !h.onDisk || !Unchanged(h.onDisk, before)) {
        return std::nullopt;
    }
    const FileIdentity& kept = *h.onDisk;
    // The file exactly as it was read: its change time known and every identity field the same.
    const bool asRead = kept.changedNs != 0 && kept.device == before->device &&
                        kept.inode == before->inode && kept.size == before->size &&
                        kept.modifiedNs == before->modifiedNs &&
                        kept.changedNs == before->changedNs;
    if (asRead && kept.bytesHash && h.encoding.kind == TextEncoding::Kind::Utf8) {
        // Example: a document read from a 1200-byte UTF-8 file has baseLength 1200 and the kept
        // hash serves; a baseLength of 1190 means the text was not the file's bytes.
        if (kept.size != h.baseLength) {
            return std::nullopt;  // the document's text is not the file's bytes
        }
        FileBase base;
        base.size = kept.size;
        base.hash = *kept.bytesHash;
        base.textLength = kept.size;
        return base;
    }
    // Read and hashed here; an identity that differs once the reading is done means the file
    // changed while it was read, and nothing is answered.
    std::optional<FileBase> base = ReadFileBase(h.path, h.encoding, false);
    if (!base || base->textLength != h.baseLength || IdentityOf(h.path) != before) {
        return std::nullopt;
    }
    return base;
}

}  // namespace

TRecoveryJournal::TRecoveryJournal(TDocumentSlots& documents, const QString& folder,
                                   QObject* parent)
    : QObject(parent), slots_(documents), folder_(folder) {
    // The process id, then 8 hex digits of a random number, zero-padded. Example: pid 4321 and
    // 0x1a2b give "432100001a2b". It holds no '-', which the file names rely on.
    session_ = QStringLiteral("%1%2")
                   .arg(::getpid())
                   .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    // One thread: jobs run one at a time in the order started, so a removal or rename never
    // overtakes an earlier write of the same file.
    pool_.setMaxThreadCount(1);
    pool_.setObjectName(QStringLiteral("journal writer"));
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    timer_->setInterval(kDelayMs);
    connect(timer_, &QTimer::timeout, this, &TRecoveryJournal::look);
    // The journal follows the documents: every change, saving or reading (nothing unsaved is
    // left), closing.
    connect(&slots_, &TDocumentSlots::textChanged, this, &TRecoveryJournal::Changed);
    connect(&slots_, &TDocumentSlots::modifiedChanged, this, [this](int slot) { Changed(slot); });
    connect(&slots_, &TDocumentSlots::fileHeld, this, &TRecoveryJournal::Saved);
    connect(&slots_, &TDocumentSlots::documentClosed, this, [this](int slot) { Closed(slot); });
    // Every slot, open or not, reports its edits, so a document opened later is followed from its
    // first edit.
    for (int slot = 0; slot < TDocumentSlots::kSlots; ++slot) {
        TMemoSource* source = slots_.Source(slot);
        source->SetReportEdits(true);
        connect(source, &TMemoSource::edited, this,
                [this, slot](qint64 position, qint64 removed, const QByteArray& inserted) {
                    Edited(slot, position, removed, inserted);
                });
        // What a slot holds at the start: its file's text, or nothing.
        resetLog(slot, slot < slots_.TabCount() && slots_.Document(slot).HasFile() &&
                           !source->IsModified());
    }
}

// Starts a slot's log over for the text it holds now. The new logId makes collect drop results of
// writes started for the old log, and documentId shows later when another text has been loaded.
void TRecoveryJournal::resetLog(int slot, bool fromFile) {
    SlotLog& log = logs_[size_t(slot)];
    const TMemoSource* source = slots_.Source(slot);
    log.logId = ++nextLogId_;
    log.documentId = source->DocumentId();
    log.edits.clear();
    log.started = false;
    log.inHand = false;
    log.fileSize = 0;
    // The base's length in UTF-8 bytes, which BaseOf compares with the file.
    log.baseLength = source->Utf8Length();
    log.base = fromFile ? JournalBase::File : JournalBase::Empty;
    // A text that is not its file's and not empty needs a copy before edits mean anything.
    log.baseKnown = fromFile || log.baseLength == 0;
}

void TRecoveryJournal::Edited(int slot, qint64 position, qint64 removed,
                              const QByteArray& inserted) {
    if (finished_ || slot < 0 || slot >= TDocumentSlots::kSlots) {
        return;
    }
    SlotLog& log = logs_[size_t(slot)];
    if (log.documentId != slots_.Source(slot)->DocumentId()) {
        // A text loaded since: the edits of this one start from it.
        resetLog(slot, false);
        // The text's length before this edit: the length now, less what was inserted, plus what
        // was removed. Example: "ab" typed into an empty new document gives 2 - 2 + 0 = 0, so the
        // base is the empty text and is known.
        const qint64 before = slots_.Source(slot)->Utf8Length() - inserted.size() + removed;
        log.baseKnown = before == 0 && removed == 0;
    }
    if (!log.baseKnown) {
        return;  // the copy taken at the next look holds it
    }
    // Typing goes into one record: an insertion right after the last one continues it.
    if (!log.edits.isEmpty() && removed == 0 && log.edits.last().removed == 0 &&
        log.edits.last().position + log.edits.last().inserted.size() == position) {
        // Example: a record at 10 that inserted "ab" ends at 12, so an insertion at 12 is added to
        // it; one at 11, or any removal, starts a new record.
        log.edits.last().inserted += inserted;
    } else {
        log.edits.append({position, removed, inserted});
    }
}

TRecoveryJournal::~TRecoveryJournal() {
    // Waits for every job, since each worker uses this object. Only the descriptor is closed: the
    // lock file stays, free, so a later claim takes this session's journals for a dead copy's;
    // Finish is what removes them and the lock.
    pool_.waitForDone();
    if (lockFd_ >= 0) {
        ::close(lockFd_);
    }
}

QString TRecoveryJournal::FileOf(int slot) const {
    return folder_ + QLatin1Char('/') + session_ + QLatin1Char('-') + QString::number(slot) +
           kSuffix;
}

// The folder and lock come first, so the guard belongs to a locked session; empty when they cannot
// be had.
QString TRecoveryJournal::SaveGuardFile() {
    if (!ensureFolder()) {
        return {};
    }
    return folder_ + QLatin1Char('/') + session_ + QStringLiteral("-save") + kGuardSuffix;
}

QString TRecoveryJournal::TemporaryTag(const QString& folder) {
    if (!ensureFolder()) {
        return {};
    }
    // Each folder is written into the lock file once, before the tag is handed out, so that a
    // claim after this copy dies can find the temporaries to remove; empty when that fails.
    if (!listedFolders_.contains(folder)) {
        if (!ListFolderInLock(lockFd_, folder)) {
            return {};
        }
        listedFolders_ << folder;
    }
    return session_;
}

// True only when this copy's journal of the slot decodes whole, was written at sinceMs or later,
// and names the document's present file (empty for none).
bool TRecoveryJournal::Keeps(int slot, qint64 sinceMs) const {
    if (slot < 0 || slot >= slots_.TabCount()) {
        return false;
    }
    QFile file(FileOf(slot));
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const std::optional<JournalEntry> entry = DecodeJournal(file.readAll());
    const TDocument& document = slots_.Document(slot);
    return entry && entry->changedMs >= sinceMs &&
           entry->path == (document.HasFile() ? document.Path() : QString());
}

bool TRecoveryJournal::ensureFolder() {
    // A lock once held answers true for the rest of the run; after a failure is kept in problem_,
    // false comes back without trying again.
    if (lockFd_ >= 0) {
        return true;
    }
    if (!problem_.isEmpty()) {
        return false;
    }
    int error = 0;
    if (!QDir().mkpath(folder_)) {
        // mkpath gives no reason, so its failure is reported as EACCES.
        error = EACCES;
    } else {
        ::chmod(QFile::encodeName(folder_).constData(), 0700);
        const QByteArray lock =
            QFile::encodeName(folder_ + QLatin1Char('/') + session_ + kLockSuffix);
        // The lock file is made nameless, locked, then given its name: another copy that finds
        // it never finds it free while this copy lives, and so never takes it for a dead one's.
        lockFd_ =
            ::open(QFile::encodeName(folder_).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        if (lockFd_ >= 0) {
            // Linking /proc/self/fd/N with AT_SYMLINK_FOLLOW gives the nameless file a name; it is
            // already locked when it appears.
            const QByteArray self = "/proc/self/fd/" + QByteArray::number(lockFd_);
            if (::flock(lockFd_, LOCK_EX | LOCK_NB) != 0 ||
                ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, lock.constData(),
                         AT_SYMLINK_FOLLOW) != 0) {
                ::close(lockFd_);
                lockFd_ = -1;
            }
        }
        if (lockFd_ < 0) {  // a file system without nameless files
            lockFd_ = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            if (lockFd_ < 0 || ::flock(lockFd_, LOCK_EX | LOCK_NB) != 0) {
                error = errno;
                if (lockFd_ >= 0) {
                    ::close(lockFd_);
                    lockFd_ = -1;
                }
            }
        }
    }
    // The problem is kept, so the folder is not tried again and no later problem is reported.
    if (error != 0) {
        problem_ = QStringLiteral("Unsaved work cannot be kept for recovery in %1: %2.")
                       .arg(folder_, ErrorText(error));
        emit problem(problem_);
        return false;
    }
    return true;
}

void TRecoveryJournal::Changed(int slot) {
    if (finished_ || slot < 0 || slot >= int(dirty_.size())) {
        return;
    }
    if (logs_[size_t(slot)].documentId != slots_.Source(slot)->DocumentId()) {
        resetLog(slot, false);  // a text loaded: nothing (a new document) or a copy
    }
    // Every change marks the slot; look decides whether that means a write or a removal.
    dirty_[size_t(slot)] = true;
    if (!timer_->isActive()) {
        timer_->start();  // not restarted by later changes: a journal while typing goes on
    }
}

void TRecoveryJournal::look() {
    // Results of finished writes first, so inHand and the logs are current.
    collect();
    bool later = false;
    for (int slot = 0; slot < TDocumentSlots::kSlots; ++slot) {
        const bool open = slot < slots_.TabCount();
        const bool modified = open && slots_.Source(slot)->IsModified();
        // Written when modified and either changed since or never written yet.
        if (modified && (dirty_[size_t(slot)] || !written_[size_t(slot)])) {
            if (logs_[size_t(slot)].inHand) {
                later = true;  // one write of a document in hand at a time: its edits wait
                continue;
            }
            write(slot);
        } else if (!modified && written_[size_t(slot)]) {
            // Saved, reloaded or closed: with nothing unsaved left, the journal goes.
            remove(slot);
        }
        dirty_[size_t(slot)] = false;
    }
    // A slot passed over because its write is in hand keeps its dirty mark, and the timer comes
    // back for it.
    if (later && !timer_->isActive()) {
        timer_->start();
    }
}

void TRecoveryJournal::collect() {
    QList<WriteResult> results;
    {
        // The results are taken in one swap under the mutex, which is not held while they are
        // applied.
        const std::lock_guard<std::mutex> hold(resultsLock_);
        results.swap(results_);
    }
    for (WriteResult& r : results) {
        // Found by logId, which moves with the log when Closed shifts it down, so a result reaches
        // the slot now holding its document.
        const auto it = std::find_if(logs_.begin(), logs_.end(),
                                     [&](const SlotLog& log) { return log.logId == r.logId; });
        if (it == logs_.end()) {
            continue;  // the document went, or its text was replaced, meanwhile
        }
        SlotLog& log = *it;
        const int slot = int(it - logs_.begin());
        log.inHand = false;
        if (r.needsCopy) {
            // Its file is not what the text started from any more: a copy of the text next.
            log.baseKnown = false;
            log.started = false;
            log.edits.clear();
            dirty_[size_t(slot)] = true;
        } else if (r.error != 0) {
            // The edits that did not reach the disk go before those gathered since, keeping their
            // order, and the next look tries again.
            log.edits = r.unwritten + log.edits;
            dirty_[size_t(slot)] = true;
            tell(r.error);
        } else {
            log.started = true;
            log.fileSize = r.fileSize;
        }
        // A slot left dirty gets another look, unless Finish was called.
        if (dirty_[size_t(slot)] && !timer_->isActive() && !finished_) {
            timer_->start();
        }
    }
}

void TRecoveryJournal::tell(int error) {
    // Only the first problem of the run is reported; later errors of any kind stay silent.
    if (problem_.isEmpty()) {
        problem_ = QStringLiteral("Unsaved work could not be kept for recovery: %1.")
                       .arg(ErrorText(error));
        emit problem(problem_);
    }
}

void TRecoveryJournal::write(int slot) {
    if (!ensureFolder()) {
        return;
    }
    const TDocument& document = slots_.Document(slot);
    TMemoSource& source = document.Buffer();
    SlotLog& log = logs_[size_t(slot)];
    source.FlushEdits();
    // A text loaded since the last edit: its log starts over, its base known only if it is empty.
    if (log.documentId != source.DocumentId()) {
        resetLog(slot, false);
    }
    auto job = std::make_shared<WriteJob>();
    job->file = FileOf(slot);
    job->mark = {source.CaretLine(), source.CaretColumn(), QDateTime::currentMSecsSinceEpoch()};
    // A whole new journal when the base is not in one yet, or nothing has been written for this
    // log.
    if (!log.baseKnown || !log.started) {
        JournalHeader& h = job->header;
        h.path = document.HasFile() ? document.Path() : QString();
        h.encoding = document.Encoding();
        h.lineBreak = document.LineBreaks();
        h.onDisk = document.OnDisk();
        if (!log.baseKnown) {
            // A text that did not come from its file or from nothing (a restored one, one
            // whose file changed): written whole once, its edits follow.
            h.base = JournalBase::Text;
            h.baseText = source.Utf8();
            h.baseLength = h.baseText.size();
            log.base = JournalBase::Text;
            log.baseKnown = true;
            log.edits.clear();
        } else {
            h.base = log.base;
            h.baseLength = log.baseLength;
            if (log.base == JournalBase::File && !h.onDisk) {
                h.base = JournalBase::Text;  // no file to start from
                h.baseText = source.Utf8();
                log.edits.clear();
            }
        }
        job->kind = WriteJob::Kind::Fresh;
    } else if (log.fileSize > std::max<qint64>(source.Utf8Length(), kCompactFloor)) {
        job->kind = WriteJob::Kind::Compact;
    } else {
        job->kind = WriteJob::Kind::Append;
        job->goodSize = log.fileSize;
    }
    // The edits leave the log now; after a failure collect puts them back from the result.
    job->edits = std::exchange(log.edits, {});
    log.inHand = true;
    // Set before the write ends, so that a journal still being written is removed when the
    // document stops being modified.
    written_[size_t(slot)] = true;
    const quint64 logId = log.logId;
    // The worker touches only the job and results_, the latter under the mutex; the destructor's
    // waitForDone keeps this object alive while it runs.
    pool_.start([this, job, logId] {
        WriteResult r;
        r.logId = logId;
        QByteArray bytes;
        switch (job->kind) {
            case WriteJob::Kind::Fresh:
                if (job->header.base == JournalBase::File) {
                    // The hash of the file's bytes, taken here, away from the typing.
                    const std::optional<FileBase> base = BaseOf(job->header);
                    // The file must still be as the header says once it has been read; otherwise
                    // collect has a copy of the text written next.
                    if (!base || !Unchanged(job->header.onDisk, IdentityOf(job->header.path))) {
                        r.needsCopy = true;
                        break;
                    }
                    job->header.baseFileSize = base->size;
                    job->header.baseHash = base->hash;
                }
                bytes =
                    EncodeJournalHeader(job->header) + EncodeJournalBurst(job->edits, job->mark);
                r.error = ReplaceJournalFile(job->file, bytes);
                break;
            case WriteJob::Kind::Compact: {
                // The journal written again as the text it gives: read back, rebuilt from its
                // base, with the new edits.
                QFile file(job->file);
                std::optional<DecodedJournalLog> log;
                if (file.open(QIODevice::ReadOnly)) {
                    log = DecodeJournalLog(file.readAll());
                }
                file.close();
                RebuiltText rebuilt;
                if (log) {
                    rebuilt = RebuildJournalText(*log);
                }
                // The journal must read back and rebuild from an unchanged base, and the new edits
                // must apply to its text; otherwise a copy of the text.
                if (!log || !rebuilt.ok || rebuilt.baseChanged ||
                    !ReplayEdits(rebuilt.text, job->edits)) {
                    r.needsCopy = true;
                    break;
                }
                JournalHeader h = log->header;
                h.base = JournalBase::Text;
                h.baseLength = rebuilt.text.size();
                h.baseText = std::move(rebuilt.text);
                // The rebuilt text becomes the new base, with no edits and the latest mark.
                bytes = EncodeJournalHeader(h) + EncodeJournalBurst({}, job->mark);
                r.error = ReplaceJournalFile(job->file, bytes);
                break;
            }
            case WriteJob::Kind::Append:
                bytes = EncodeJournalBurst(job->edits, job->mark);
                r.error = AppendToJournal(job->file, job->goodSize, bytes);
                // An append's size counts from goodSize; the other kinds count from nothing.
                r.fileSize = job->goodSize;
                break;
        }
        r.fileSize += bytes.size();
        if (r.error != 0) {
            r.unwritten = job->edits;
        }
        {
            const std::lock_guard<std::mutex> hold(resultsLock_);
            results_ << r;
        }
        // collect runs on this object's thread when the event loop reaches it.
        QMetaObject::invokeMethod(this, &TRecoveryJournal::collect, Qt::QueuedConnection);
    });
}

void TRecoveryJournal::remove(int slot) {
    // The text is as it was saved: a file base stays, its edits went into the file.
    const SlotLog& log = logs_[size_t(slot)];
    resetLog(slot, log.baseKnown && log.base == JournalBase::File);
    written_[size_t(slot)] = false;
    const QString file = FileOf(slot);
    // Removed on the pool, after any write of this file started before.
    pool_.start([file] { QFile::remove(file); });
}

void TRecoveryJournal::WriteNow() {
    // Stops the timer and waits, so no write is in hand, then takes in every result.
    timer_->stop();
    pool_.waitForDone();
    collect();
    // Every slot counts as changed, so each modified document is written now, even one written
    // before.
    for (bool& d : dirty_) {
        d = true;
    }
    // A second round for a journal whose file base turned out changed: a copy of its text.
    for (int round = 0; round < 2; ++round) {
        look();
        pool_.waitForDone();
        collect();
        // Stopped again: collect may have started it.
        timer_->stop();
        if (std::none_of(dirty_.begin(), dirty_.end(), [](bool d) { return d; })) {
            break;
        }
    }
}

void TRecoveryJournal::Saved(int slot) {
    if (slot < 0 || slot >= TDocumentSlots::kSlots) {
        return;
    }
    // The edits so far are in the file now: the journal starts again from it.
    slots_.Source(slot)->FlushEdits();
    if (written_[size_t(slot)]) {
        remove(slot);
    }
    // From the file only when the document holds one and has nothing unsaved; otherwise the
    // present text is the base, known only when it is empty.
    resetLog(slot, slots_.Document(slot).HasFile() && !slots_.Source(slot)->IsModified());
}

void TRecoveryJournal::Closed(int slot) {
    // The closed document's journal goes; the later ones move down with their documents.
    if (written_[size_t(slot)]) {
        remove(slot);
    }
    for (int j = slot + 1; j < TDocumentSlots::kSlots; ++j) {
        if (written_[size_t(j)]) {
            const QString from = FileOf(j);
            const QString to = FileOf(j - 1);
            // Queued after the removal and after any write of slot j started before, so that write
            // lands under the old name and is then renamed.
            pool_.start([from, to] {
                ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
            });
        }
        written_[size_t(j - 1)] = written_[size_t(j)];
        dirty_[size_t(j - 1)] = dirty_[size_t(j)];
        // The log moves with its logId, so results still on their way reach the document at its
        // new slot.
        logs_[size_t(j - 1)] = std::move(logs_[size_t(j)]);
    }
    // The last slot is left empty.
    written_.back() = false;
    dirty_.back() = false;
    logs_.back() = SlotLog{};
}

void TRecoveryJournal::Finish() {
    // From now on edits and changes are ignored and collect starts no timer.
    finished_ = true;
    timer_->stop();
    for (int slot = 0; slot < TDocumentSlots::kSlots; ++slot) {
        if (written_[size_t(slot)]) {
            remove(slot);
        }
    }
    pool_.waitForDone();
    if (lockFd_ >= 0) {
        // The lock file goes before its descriptor closes, as in releaseIfDone.
        QFile::remove(folder_ + QLatin1Char('/') + session_ + kLockSuffix);
        ::close(lockFd_);
        lockFd_ = -1;
    }
}

}  // namespace tw
