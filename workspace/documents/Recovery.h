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
    // Journals whose text can be read (whole, or what is left of a damaged one) that fit into
    // the free slots, oldest first.
    QList<OrphanJournal> restorable;
    QString question;  // empty when there is nothing to restore
    QString notice;    // the damaged journals and where they are kept, when nothing is asked
};

// What can be restored from `journals` with `room` documents free: the question names each
// readable journal's document, when it changed and its size, says how many wait for the next
// start, and names each damaged journal and where it is kept (its `file`) once. With nothing
// to restore, the damaged journals are named in the notice.
RecoveryOffer DescribeRecovery(const QList<OrphanJournal>& journals, int room);

struct RestoredDocument {
    int slot = 0;
    QString file;  // the journal
    bool damaged = false;
};

// Puts each journal's document back, modified, with its file, encoding, line breaks and caret:
// the first in place of the untouched document of a fresh start (when there is one), the others
// in new tabs. What is left of a damaged journal comes back as a new document, never tied to its
// file, so that a save cannot put an incomplete text over the page. Answers where each went.
QList<RestoredDocument> RestoreIntoSlots(TDocumentSlots& documents,
                                         const QList<OrphanJournal>& journals);

}  // namespace tw
