#pragma once
// The recovery journal: every modified document, saved or not, is kept in a file of its own
// under $XDG_STATE_HOME/Tagwright/recovery/ shortly after it changes, so that a crash, a kill or
// a power cut loses at most the last moments of work. The next start offers what a copy of the
// program that is no longer running left behind.
//
// Each running copy owns its journals: a lock file of its own, held (flock) for as long as the
// process lives and released by the system when it dies. Journals whose lock is free belong to
// nobody and can be restored. A journal is replaced atomically (a temporary file, flushed, then
// renamed), so a crash or a full disk during a write leaves the previous journal whole.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QObject>
#include <QString>
#include <QThreadPool>

#include <array>
#include <memory>
#include <mutex>
#include <optional>

#include "workspace/documents/Documents.h"
#include "workspace/documents/JournalLog.h"
#include "workspace/files/FileReader.h"
#include "workspace/files/LineBreak.h"
#include "workspace/files/TextCodec.h"

class QTimer;

namespace tw {

class TDocumentSlots;
class TMemoSource;

// One document as the journal keeps it.
struct JournalEntry {
    QString path;  // the file it belongs to; empty for a document never saved
    TextEncoding encoding;
    LineBreak lineBreak = LineBreak::LF;
    std::optional<FileIdentity> onDisk;  // the file as the document last read or wrote it
    int caretLine = 0;
    int caretColumn = 0;
    qint64 changedMs = 0;  // when it was written, in milliseconds since 1970 (UTC)
    QByteArray text;       // UTF-8, exactly as the editor holds it
    // The journal kept edits of its file, whose bytes are no longer those they were made to:
    // `text` holds the pieces typed, and the document comes back without its file.
    bool baseChanged = false;
};

// The whole-text journal of earlier versions (still read); journals are now written as a file
// base and its edits (JournalLog.h).
QByteArray EncodeJournal(const JournalEntry& entry);
// Nothing when the bytes are not a whole journal (cut short, damaged); `why` says what is wrong.
// A journal of edits gives the text rebuilt from its base (reading its file).
std::optional<JournalEntry> DecodeJournal(QByteArrayView bytes, QString* why = nullptr);

// Where the journals are kept: $XDG_STATE_HOME/Tagwright/recovery (~/.local/state/... when
// XDG_STATE_HOME is unset).
QString RecoveryFolder();

// Replaces `file` with `bytes` atomically, mode 0600; the system error when that failed (the
// previous file is then as it was).
int ReplaceJournalFile(const QString& file, QByteArrayView bytes);

// A journal left by a copy of the program that is no longer running.
struct OrphanJournal {
    QString file;
    qint64 size = 0;
    std::optional<JournalEntry> entry;  // nothing: damaged, and nothing of it can be read
    bool damaged = false;               // `entry` is then what can still be read of it
    QString why;                        // for a damaged journal
};

// The journals of copies that are no longer running, claimed by this copy: while the claim
// lives, their lock files are held, so no other copy offers them as well.
class OrphanClaim {
  public:
    OrphanClaim() = default;
    ~OrphanClaim();
    OrphanClaim(OrphanClaim&& other) noexcept;
    OrphanClaim& operator=(OrphanClaim&& other) noexcept;
    OrphanClaim(const OrphanClaim&) = delete;
    OrphanClaim& operator=(const OrphanClaim&) = delete;

    QList<OrphanJournal> journals;  // in the order their documents stood in their slots
    // The save guards (files/SaveGuard.h) of saves into a file itself that were stopped.
    QStringList saveGuards;
    // Removes a journal (restored or discarded) or a save guard and, once none of a copy is
    // left, its lock. `journalFile` may name an entry of `journals` itself.
    void Remove(const QString& journalFile);
    // Lets go of a journal that was moved elsewhere (a damaged one set aside), as Remove does
    // but leaving the file.
    void Forget(const QString& journalFile);

  private:
    friend OrphanClaim ClaimOrphanJournals(const QString& folder);
    void releaseLocks();
    // The lock of `session` goes once nothing of that copy is left in `folder`.
    void releaseIfDone(const QString& folder, const QString& session);
    QList<QPair<QString, int>> locks_;  // lock file and its open descriptor
};

// Looks in `folder` (one directory listing when it holds nothing) for journals that no running
// copy owns. What else the copies that are gone left is removed on the way: the temporary copies
// of pages their replace-saves were writing (RecoveryLeftovers.h), and the lock files of those
// that left nothing else.
OrphanClaim ClaimOrphanJournals(const QString& folder);

// Keeps the journals of this copy's four slots up to date. Each document's edits, as the
// editor reports them, are appended to its journal a moment after they were made, on a thread
// of its own, one write in hand per document at a time; a journal that grew larger than its
// document is written again as the text it gives, on that thread. A document that is no longer
// modified loses its journal.
class TRecoveryJournal : public QObject {
    Q_OBJECT
  public:
    TRecoveryJournal(TDocumentSlots& documents, const QString& folder, QObject* parent = nullptr);
    ~TRecoveryJournal() override;  // waits for the writes in hand

    // The next look at the documents comes at most this long after a change.
    static constexpr int kDelayMs = 1500;

    // Writes every modified document's journal now and waits until it is on disk.
    void WriteNow();
    // A normal exit: every journal of this copy, and its lock, go.
    void Finish();

    // The file of one slot's journal.
    QString FileOf(int slot) const;
    // Where a save into a file itself keeps the old and new bytes while it writes (empty when
    // the folder cannot be used); the next start finds it when this copy dies mid-save.
    QString SaveGuardFile();
    // Before a replace-save makes a temporary copy of a page in `folder`: the mark of this copy
    // its name carries, with the folder listed in this copy's lock file, so that the copy can
    // be known as ours and removed should this copy die; empty when it cannot be.
    QString TemporaryTag(const QString& folder);
    // Whether this copy's journal of the document in `slot`, written at `sinceMs` (milliseconds
    // since 1970) or later, is whole on disk.
    bool Keeps(int slot, qint64 sinceMs) const;
  signals:
    // Journals could not be written: said once, with the reason.
    void problem(const QString& text);

  public:
    // A journal grown beyond its document's size (and this much) is written again whole.
    static constexpr qint64 kCompactFloor = 64 * 1024;

  private:
    // What a slot's journal follows.
    struct SlotLog {
        quint64 logId = 0;       // names this log in the writer's answers
        quint64 documentId = 0;  // the document whose edits it holds
        // What the text started from: nothing or the file (known), else a copy is needed.
        bool baseKnown = false;
        JournalBase base = JournalBase::Empty;
        qint64 baseLength = 0;     // for a file base: the text's length when it was the file's
        QList<JournalEdit> edits;  // not yet handed to the writer
        bool started = false;      // the journal file has its header
        bool inHand = false;       // a write of it is on the writer's queue
        qint64 fileSize = 0;       // the journal file's size after the last write
    };
    struct WriteResult {
        quint64 logId = 0;
        int error = 0;
        bool needsCopy = false;  // its file base is not what the document started from
        qint64 fileSize = 0;
        QList<JournalEdit> unwritten;  // given back after a failed write
    };
    void resetLog(int slot, bool fromFile);
    void Edited(int slot, qint64 position, qint64 removed, const QByteArray& inserted);
    void collect();  // the writer's answers
    void tell(int error);
    // What the slots announce: a document changed (its journal is brought up to date soon),
    // holds its file as it is on disk (its journal goes), was closed (its journal goes, the
    // later ones move down one slot with their documents).
    void Changed(int slot);
    void Saved(int slot);
    void Closed(int slot);
    void look();
    bool ensureFolder();
    void write(int slot);
    void remove(int slot);
    TDocumentSlots& slots_;
    QString folder_;
    QString session_;
    int lockFd_ = -1;
    QStringList listedFolders_;  // in the lock file
    QTimer* timer_ = nullptr;
    QThreadPool pool_;  // one thread: journal writes and removals in the order asked
    std::array<bool, kDocumentSlots> dirty_{};
    std::array<bool, kDocumentSlots> written_{};
    std::array<SlotLog, kDocumentSlots> logs_{};
    quint64 nextLogId_ = 0;
    std::mutex resultsLock_;
    QList<WriteResult> results_;  // guarded by resultsLock_
    QString problem_;
    bool finished_ = false;
};

}  // namespace tw
