#pragma once
// Journals that cannot be read whole (cut short by a full disk or a crash of the machine, bytes
// changed on the disk) are never deleted: they are moved aside into the "damaged" folder of the
// recovery folder, and what can still be read of their text is offered back.

#include <QByteArrayView>
#include <QString>

#include <optional>

#include "workspace/documents/RecoveryJournal.h"

namespace tw {

// What can still be read of a damaged journal: its document's facts and as much of its text as
// is there (a character cut in two at the end is left out); nothing when not even that is left.
std::optional<JournalEntry> SalvageJournal(QByteArrayView bytes);

// Where damaged journals are kept: a folder "damaged" inside the recovery folder `folder`.
QString DamagedFolder(const QString& folder);

// Moves `file` into the damaged folder beside it, never over a file already there. Answers its
// new path; the empty string (with the reason in `why`) when it could not be moved, and it then
// stays where it is.
QString SetAsideDamaged(const QString& file, QString* why = nullptr);

}  // namespace tw
