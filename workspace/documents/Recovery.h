#pragma once
// The offer of unsaved work that copies of the program no longer running left in the recovery
// journal: what it says (DescribeRecovery, which reads and changes nothing) and putting the
// work back into documents (RestoreIntoSlots).

#include <QList>
#include <QString>
#include <QStringList>

#include "workspace/documents/RecoveryJournal.h"

namespace tw {

class TDocumentSlots;

// The question ("%1": the time of the newest change, "%2": the documents) and the one asked
// before the work is discarded for good.
extern const QString kRecover;
extern const QString kDiscardRecovered;

struct RecoveryOffer {
    QList<OrphanJournal> restorable;  // whole journals that fit into the free slots, oldest first
    QStringList damagedFiles;         // the damaged journals: skipped, and removed
    QString question;                 // empty when there is nothing to restore
};

// What can be restored from `journals` with `room` documents free: the question names each
// whole journal's document, when it changed and its size, says how many wait for the next
// start and which journals are damaged.
RecoveryOffer DescribeRecovery(const QList<OrphanJournal>& journals, int room);

// Puts each journal's document back, modified, with its file, encoding, line breaks and caret:
// the first in place of the untouched document of a fresh start (when there is one), the others
// in new tabs. Answers the journals' files whose work is now in a document.
QStringList RestoreIntoSlots(TDocumentSlots& documents, const QList<OrphanJournal>& journals);

}  // namespace tw
