/*
 * Turns the journals left by copies no longer running into what the user is asked, then puts the
 * chosen work back into documents. DescribeRecovery only reads its journals and builds text.
 * RestoreIntoSlots changes the document slots, and it reads every journal's entry without checking
 * that one is there, so it takes journals like the `restorable` list, whose entries are all set. A
 * damaged journal that still gave a text is both offered and named as damaged.
 */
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
    QList<OrphanJournal> readable;
    QStringList damaged;
    // A damaged journal with a salvaged entry lands in both lists: its text is offered and its
    // kept file is named.
    for (const OrphanJournal& journal : journals) {
        if (journal.entry) {
            readable << journal;
        }
        if (journal.damaged) {
            damaged << QStringLiteral("A damaged journal (%1) is kept at %2.")
                           .arg(journal.why, journal.file);
        }
    }
    // No text to offer: only a notice, with no question and nothing restorable; with no damaged
    // journal either, the notice is empty too.
    if (readable.isEmpty()) {
        offer.notice = damaged.join(QLatin1Char('\n'));
        return offer;
    }
    // Oldest change first, as the documents were opened.
    qint64 newest = 0;
    QStringList lines;
    const QLocale locale;
    for (const OrphanJournal& journal : std::as_const(readable)) {
        const JournalEntry& e = *journal.entry;
        newest = qMax(newest, e.changedMs);
        const QString name = e.path.isEmpty() ? kUntitled : QFileInfo(e.path).fileName();
        // Each line gives the name (the untitled caption when the journal has no path), the change
        // time to the second, and the size of the UTF-8 text as the locale formats it.
        QString line = QStringLiteral("%1, changed %2, %3")
                           .arg(name,
                                QDateTime::fromMSecsSinceEpoch(e.changedMs)
                                    .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                                locale.formattedDataSize(e.text.size()));
        if (journal.damaged) {
            line += QStringLiteral(
                " (from a damaged journal: the text may be incomplete; it "
                "comes back as a new document)");
        }
        lines << line;
        if (e.baseChanged) {
            lines << QStringLiteral(
                         "    %1 was changed on disk after this work was kept, so the changes "
                         "cannot be put back into it. What was typed opens as a new Untitled "
                         "document, one piece a line; the file stays as it is.")
                         .arg(name);
        }
    }
    // A negative room counts as none. Example: 3 readable journals with room 2 add "Only 2 can be
    // opened now; the other 1 stay for the next start.", and only the first two become restorable.
    room = qMax(0, room);
    if (readable.size() > room) {
        lines << QString()
              << QStringLiteral("Only %1 can be opened now; the other %2 stay for the next start.")
                     .arg(room)
                     .arg(readable.size() - room);
    }
    if (!damaged.isEmpty()) {
        lines << QString() << damaged;
    }
    // mid with a count past the end gives the whole list, so with room enough every readable
    // journal is restorable.
    offer.restorable = readable.mid(0, room);
    // The question's time is the newest change of them all, to the minute, while each line shows
    // its own change to the second.
    offer.question = kRecover.arg(
        QDateTime::fromMSecsSinceEpoch(newest).toString(QStringLiteral("yyyy-MM-dd HH:mm")),
        lines.join(QLatin1Char('\n')));
    return offer;
}

QList<RestoredDocument> RestoreIntoSlots(TDocumentSlots& documents,
                                         const QList<OrphanJournal>& journals) {
    QList<RestoredDocument> restored;
    for (const OrphanJournal& journal : journals) {
        const JournalEntry& e = *journal.entry;
        // Slot 0 when the untouched document of a fresh start can take the work, otherwise a new
        // tab.
        int slot = 0;
        if (documents.Pristine()) {
            documents.Activate(0);
            documents.SetTabCaption(0, kUntitled);
            documents.NameSlot(0, kUntitled);
        } else {
            slot = documents.OpenNewDocument();
            // No new tab could be had: this journal and all after it are not restored and do not
            // appear in the answer.
            if (slot < 0) {
                break;
            }
        }
        // Tied to its file only when there is a path, the journal was whole, and the file was not
        // changed after the work was kept; otherwise the text comes back in a document without a
        // file.
        const bool withFile = !e.path.isEmpty() && !journal.damaged && !e.baseChanged;
        // Chosen from the path's extension even when the file itself is not held.
        documents.SetSlotParser(slot, ParserForExtension(e.path));
        TMemoSource* source = documents.Source(slot);
        // The file first, then the text: the text is not the file's, and the journal of this
        // copy, which learns of the file as it is held, then keeps the text as it came.
        // Typed pieces whose file changed come back without it, as does what is left of a
        // damaged journal.
        if (withFile) {
            documents.HoldFile(slot, e.path, e.encoding, e.onDisk);
        }
        source->LoadUtf8(e.text, e.lineBreak);
        // Marked modified so that the restored text counts as unsaved work.
        source->SetModified(true);
        source->SetCaret(e.caretLine, e.caretColumn);
        restored << RestoredDocument{slot, journal.file, journal.damaged};
    }
    return restored;
}

}  // namespace tw
