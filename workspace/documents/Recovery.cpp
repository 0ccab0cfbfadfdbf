#include "workspace/documents/Recovery.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>

#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/Documents.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

const QString kRecover = QStringLiteral(
    "Tagwright was not closed properly. Unsaved work from %1 can be restored.\n\n%2");
const QString kDiscardRecovered =
    QStringLiteral("Discard the unsaved work for good? It cannot be restored afterwards.");

RecoveryOffer DescribeRecovery(const QList<OrphanJournal>& journals, int room) {
    RecoveryOffer offer;
    QList<OrphanJournal> whole;
    QStringList damaged;
    for (const OrphanJournal& journal : journals) {
        if (journal.entry) {
            whole << journal;
        } else {
            offer.damagedFiles << journal.file;
            damaged << QStringLiteral("A damaged journal was skipped (%1: %2).")
                           .arg(QFileInfo(journal.file).fileName(), journal.why);
        }
    }
    if (whole.isEmpty()) {
        return offer;
    }
    // Oldest change first, as the documents were opened.
    qint64 newest = 0;
    QStringList lines;
    const QLocale locale;
    for (const OrphanJournal& journal : std::as_const(whole)) {
        const JournalEntry& e = *journal.entry;
        newest = qMax(newest, e.changedMs);
        const QString name = e.path.isEmpty() ? kUntitled : QFileInfo(e.path).fileName();
        lines << QStringLiteral("%1, changed %2, %3")
                     .arg(name,
                          QDateTime::fromMSecsSinceEpoch(e.changedMs)
                              .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                          locale.formattedDataSize(e.text.size()));
        if (e.baseChanged) {
            lines << QStringLiteral(
                         "    %1 was changed on disk after this work was kept, so the changes "
                         "cannot be put back into it. What was typed opens as a new Untitled "
                         "document, one piece a line; the file stays as it is.")
                         .arg(name);
        }
    }
    room = qMax(0, room);
    if (whole.size() > room) {
        lines << QString()
              << QStringLiteral("Only %1 can be opened now; the other %2 stay for the next start.")
                     .arg(room)
                     .arg(whole.size() - room);
    }
    if (!damaged.isEmpty()) {
        lines << QString() << damaged;
    }
    offer.restorable = whole.mid(0, room);
    offer.question = kRecover.arg(
        QDateTime::fromMSecsSinceEpoch(newest).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        lines.join(QLatin1Char('\n')));
    return offer;
}

QStringList RestoreIntoSlots(TDocumentSlots& documents, const QList<OrphanJournal>& journals) {
    QStringList restored;
    for (const OrphanJournal& journal : journals) {
        const JournalEntry& e = *journal.entry;
        int slot = 0;
        if (documents.Pristine()) {
            documents.Activate(0);
            documents.SetTabCaption(0, kUntitled);
            documents.NameSlot(0, kUntitled);
        } else {
            slot = documents.OpenNewDocument();
            if (slot < 0) {
                break;
            }
        }
        documents.SetSlotParser(slot, ParserForExtension(e.path));
        TMemoSource* source = documents.Source(slot);
        // The file first, then the text: the text is not the file's, and the journal of this
        // copy, which learns of the file as it is held, then keeps the text as it came.
        // Typed pieces whose file changed come back without it.
        if (!e.path.isEmpty() && !e.baseChanged) {
            documents.HoldFile(slot, e.path, e.encoding, e.onDisk);
        }
        source->LoadUtf8(e.text, e.lineBreak);
        source->SetModified(true);
        source->SetCaret(e.caretLine, e.caretColumn);
        restored << journal.file;
    }
    return restored;
}

}  // namespace tw
