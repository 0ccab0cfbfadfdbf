/*
 * Holds the dead copy's journals whose work was restored until the work is safe in this copy, then
 * deletes them through the OrphanClaim, which also lets a dead session's lock go once none of its
 * files remain. Each entry pairs a document id with a journal file. It leaves on a save or reload
 * (fileHeld), on a close that leaves its document in no slot, when Settle finds this copy's
 * journal holding the document, or with all the others in RemoveAll.
 */
#include "workspace/documents/RecoveryHandover.h"

#include <QTimer>

#include "workspace/documents/DocumentSlots.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {
constexpr int kRetryMs = 5000;
}

TRestoredWork::TRestoredWork(TDocumentSlots& documents, OrphanClaim claim, QObject* parent)
    : QObject(parent), slots_(documents), claim_(std::move(claim)) {
    retry_ = new QTimer(this);
    retry_->setInterval(kRetryMs);
    // Every five seconds, the journal and time given to the last Settle are asked again.
    connect(retry_, &QTimer::timeout, this, [this] { Settle(journal_, sinceMs_); });
    // Saved, or read again from its file: the document no longer needs the old journal.
    connect(&slots_, &TDocumentSlots::fileHeld, this, [this](int slot) {
        if (TMemoSource* source = slots_.Source(slot)) {
            drop(source->DocumentId());
        }
    });
    // Closed: the user let its work go, or saved it.
    connect(&slots_, &TDocumentSlots::documentClosed, this, [this] {
        // A copy of the list, because drop removes from pending_ while it is walked.
        for (const auto& [id, file] : QList(pending_)) {
            if (slotOf(id) < 0) {
                drop(id);
            }
        }
    });
}

void TRestoredWork::Add(quint64 documentId, const QString& journalFile) {
    pending_.append({documentId, journalFile});
}

void TRestoredWork::Settle(const TRecoveryJournal* journal, qint64 sinceMs) {
    journal_ = journal;
    sinceMs_ = sinceMs;
    if (journal_) {
        for (const auto& [id, file] : QList(pending_)) {
            // slotOf answers -1 for a document no longer open, and Keeps is false for that.
            if (journal_->Keeps(slotOf(id), sinceMs_)) {
                drop(id);
            }
        }
    }
    // The timer runs only while entries wait and there is a journal to ask.
    if (pending_.isEmpty() || !journal_) {
        retry_->stop();
    } else if (!retry_->isActive()) {
        retry_->start();
    }
}

void TRestoredWork::RemoveAll() {
    while (!pending_.isEmpty()) {
        drop(pending_.first().first);
    }
    retry_->stop();
}

QStringList TRestoredWork::Kept() const {
    QStringList files;
    for (const auto& [id, file] : pending_) {
        files << file;
    }
    return files;
}

// Only the first entry with this id goes; claim_.Remove deletes its journal file and forgets it.
void TRestoredWork::drop(quint64 documentId) {
    for (qsizetype i = 0; i < pending_.size(); ++i) {
        if (pending_[i].first == documentId) {
            const QString file = pending_.takeAt(i).second;
            claim_.Remove(file);
            return;
        }
    }
}

int TRestoredWork::slotOf(quint64 documentId) const {
    for (int slot = 0; slot < slots_.TabCount(); ++slot) {
        if (const TMemoSource* source = slots_.Source(slot);
            source && source->DocumentId() == documentId) {
            return slot;
        }
    }
    return -1;
}

}  // namespace tw
