#pragma once
// The journals of a dead copy whose work was restored into this copy's documents. Each stays on
// disk, claimed by this copy, until its work is safe elsewhere: this copy's own journal of the
// document is whole on disk, or the user saved, read again or closed the document. Until then a
// kill of this copy leaves the old journal to be offered again.

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

#include "workspace/documents/RecoveryJournal.h"

class QTimer;

namespace tw {

class TDocumentSlots;

class TRestoredWork : public QObject {
    Q_OBJECT
  public:
    TRestoredWork(TDocumentSlots& documents, OrphanClaim claim, QObject* parent = nullptr);

    // The work of `journalFile` is now in the document `documentId`.
    void Add(quint64 documentId, const QString& journalFile);
    // Removes the old journals whose documents `journal` keeps, written at `sinceMs` or later;
    // tries again now and then while some are left.
    void Settle(const TRecoveryJournal* journal, qint64 sinceMs);
    // The user decided about every document (a normal exit): the old journals go.
    void RemoveAll();
    // The old journals still kept.
    QStringList Kept() const;

  private:
    void drop(quint64 documentId);
    int slotOf(quint64 documentId) const;
    TDocumentSlots& slots_;
    OrphanClaim claim_;
    QList<QPair<quint64, QString>> pending_;
    const TRecoveryJournal* journal_ = nullptr;
    qint64 sinceMs_ = 0;
    QTimer* retry_ = nullptr;
};

}  // namespace tw
