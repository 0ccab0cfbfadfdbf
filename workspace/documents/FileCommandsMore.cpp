// The file commands that go beyond opening and saving one document: Save All, reading a file
// again in another encoding, the encoding and line break of the next save, and the last
// session's documents opened again.
#include <QFileInfo>
#include <QScopedValueRollback>

#include "base/BusyCursor.h"
#include "base/Prompts.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/Session.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"
#include "workspace/editor/SyntaxParsers.h"

namespace tw {

namespace {

// Only the last path component, so prompts and the status bar name the file without its folder.
QString FileNameOnly(const QString& path) {
    return QFileInfo(path).fileName();
}

}  // namespace

// Shown by ReopenWithEncoding when the active document has no file behind it.
const QString TFileCommands::kNoFileToReopen =
    QStringLiteral("This document has no file to read again. Save it first, or open the file.");
// %1 is the file name only and %2 the chosen encoding's display name, filled in by
// ReopenWithEncoding.
const QString TFileCommands::kReopenLosesChanges =
    QStringLiteral("Read \"%1\" again as %2? The unsaved changes in this document will be lost.");

// The active document's encoding and line break, as the pair SaveFormatChoices and
// SaveFormatFromChoices work on.
SaveFormat SaveFormatOf(const TDocument& document) {
    return {document.Encoding(), document.LineBreaks()};
}

namespace {
// Index i here is item i of the line-break choice built below: 0 LF, 1 CR LF, 2 CR. Both functions
// use this order, so reordering the array or the labels alone swaps breaks.
constexpr LineBreak kBreaks[] = {LineBreak::LF, LineBreak::CRLF, LineBreak::CR};
}  // namespace

// Three choices in a fixed order (encoding, line break, byte-order mark), each with its current
// item set from `format`. SaveFormatFromChoices reads the chosen indexes back in that order.
QList<DialogChoice> SaveFormatChoices(const SaveFormat& format) {
    DialogChoice encoding{QStringLiteral("&Encoding:"), {}, 0};
    for (const EncodingChoice& choice : EncodingChoices()) {
        encoding.items << choice.name;
    }
    // A negative index from EncodingChoiceIndex (no listed choice matches) falls back to the first
    // item.
    encoding.current = qMax(0, EncodingChoiceIndex(format.encoding));
    DialogChoice breaks{QStringLiteral("&Line break:"),
                        {QStringLiteral("LF (Linux, macOS)"), QStringLiteral("CR LF (Windows)"),
                         QStringLiteral("CR (classic Mac OS)")},
                        0};
    // When `format.lineBreak` matches none of the three, the current item stays 0 (LF).
    for (int i = 0; i < 3; ++i) {
        if (kBreaks[i] == format.lineBreak) {
            breaks.current = i;
        }
    }
    DialogChoice mark{QStringLiteral("&Byte-order mark:"),
                      {QStringLiteral("No byte-order mark"),
                       QStringLiteral("Byte-order mark (UTF-8 and UTF-16)")},
                      WritesByteOrderMark(format.encoding) ? 1 : 0};
    return {encoding, breaks, mark};
}

// A missing or out-of-range index keeps the value from `format`. The encoding is rebuilt only when
// the index or the mark differs from `format`, so an unchanged pick keeps `format.encoding` as it
// was. Example: chosen {i, 1} with i the current encoding's index and LF before gives CR LF and
// the old encoding.
SaveFormat SaveFormatFromChoices(const QList<int>& chosen, const SaveFormat& format) {
    SaveFormat result = format;
    const QList<EncodingChoice>& choices = EncodingChoices();
    const int encoding = chosen.value(0, -1);
    const int lineBreak = chosen.value(1, -1);
    // With no third entry the mark defaults to the current one, so only the encoding index can
    // count as a change.
    const bool mark = chosen.value(2, WritesByteOrderMark(format.encoding) ? 1 : 0) == 1;
    if (lineBreak >= 0 && lineBreak < 3) {
        result.lineBreak = kBreaks[lineBreak];
    }
    if (encoding >= 0 && encoding < choices.size() &&
        (encoding != EncodingChoiceIndex(format.encoding) ||
         mark != WritesByteOrderMark(format.encoding))) {
        result.encoding = EncodingFor(choices[encoding], mark);
    }
    return result;
}

// Visits every modified tab in order, activating it first because SaveDocument saves the active
// one. Every modified document is tried even after one fails. The result is true only when each
// save succeeded.
bool TFileCommands::SaveAll() {
    const int active = slots_.ActiveTab();
    bool all = true;
    for (int i = 0; i < slots_.TabCount(); ++i) {
        if (!slots_.Source(i)->IsModified()) {
            continue;
        }
        // Save works on the active document, and the user sees which one a question is about.
        if (i != slots_.ActiveTab()) {
            slots_.Activate(i);
        }
        // SaveDocument comes first in the && so a failure already in `all` never skips this save.
        all = SaveDocument() && all;
    }
    // The tab that was active is activated again, but only while that index still exists.
    if (active != slots_.ActiveTab() && active < slots_.TabCount()) {
        slots_.Activate(active);
    }
    return all;
}

bool TFileCommands::ReopenWithEncoding(int choice) {
    const QList<EncodingChoice>& choices = EncodingChoices();
    if (choice < 0 || choice >= choices.size()) {
        return false;
    }
    const int slot = slots_.ActiveTab();
    const QString path = slots_.Document(slot).Path();
    if (!slots_.Document(slot).HasFile()) {
        Prompts::get().message(kNoFileToReopen);
        return false;
    }
    TMemoSource* source = slots_.Source(slot);
    // The question is asked only for a modified document; any answer but Yes leaves it untouched.
    if (source->IsModified() &&
        Prompts::get().ask(kReopenLosesChanges.arg(FileNameOnly(path), choices[choice].name),
                           Buttons::YesNo, BoxKind::Warning) != Answer::Yes) {
        return false;
    }
    TextCollector text;
    ReadResult read;
    {
        const BusyCursor busy;  // gone before a message shows
        read = ReadTextFileAs(path, choices[choice], text);
    }
    if (!read.ok()) {
        const QString why = DescribeReadError(path, *read.error);
        // A file that does not read in the chosen encoding gets a warning; every other read
        // failure is shown as an error.
        if (read.error->kind == ReadError::Kind::NotInEncoding) {
            Prompts::get().message(why, BoxKind::Warning);
        } else {
            Prompts::get().error(why);
        }
        return false;
    }
    // The caret's line is kept across the reload but its column is reset to 0, as the line's text
    // may differ in the new reading.
    const int line = source->CaretLine();
    source->LoadUtf8(text.text, read.newBreaks);
    source->SetCaret(line, 0);
    // The slot now records this path, the encoding actually read and the file's identity.
    slots_.HoldFile(slot, path, read.encoding, read.identity);
    slots_.StatusBar().SetPanelText(
        kMessagePanel,
        QStringLiteral("%1 read as %2...").arg(FileNameOnly(path), read.encoding.Describe()));
    return true;
}

// Changes only the encoding the next save writes; the text stays as it is. A mark is kept only
// when the choice offers one. The same choice and mark as now changes nothing and leaves the
// modified flag alone.
void TFileCommands::ChooseSaveEncoding(int choice, bool byteOrderMark) {
    const QList<EncodingChoice>& choices = EncodingChoices();
    if (choice < 0 || choice >= choices.size()) {
        return;
    }
    const int slot = slots_.ActiveTab();
    const TextEncoding& now = slots_.Encoding(slot);
    const bool mark = byteOrderMark && OffersByteOrderMark(choices[choice]);
    if (choice == EncodingChoiceIndex(now) && mark == WritesByteOrderMark(now)) {
        return;
    }
    slots_.SetEncoding(slot, EncodingFor(choices[choice], mark));
    // The file no longer holds what the next save writes.
    slots_.Source(slot)->SetModified(true);
}

// Converting the text and refreshing the shown format happen only when the break really differs.
void TFileCommands::ChooseLineBreak(LineBreak lineBreak) {
    const int slot = slots_.ActiveTab();
    if (slots_.Document(slot).LineBreaks() == lineBreak) {
        return;
    }
    slots_.Source(slot)->ConvertLineBreaks(lineBreak);
    slots_.ShowFormat();
}

// Opens each session document not in `skip`, in session order. The first one goes into the
// pristine first slot, the rest into new tabs. Paths that are no longer files are returned;
// documents that fail to load or find no free slot are dropped silently.
QStringList TFileCommands::RestoreSession(const Session& session, const QStringList& skip) {
    // Bringing documents back is not the user opening them: the recent list stays as it was.
    const QScopedValueRollback<bool> quiet(quiet_, true);
    QStringList missing;
    int activeSlot = -1;
    for (qsizetype k = 0; k < session.documents.size(); ++k) {
        const SessionDocument& document = session.documents[k];
        if (skip.contains(document.path)) {
            continue;
        }
        if (!QFileInfo(document.path).isFile()) {
            missing << document.path;
            continue;
        }
        if (slots_.Pristine()) {
            slots_.Activate(0);
            const SyntaxParser previous = slots_.Source(0)->Parser();
            // The parser is set by the file's extension before loading, and the old one is put
            // back when loading fails.
            slots_.SetSlotParser(0, ParserForExtension(document.path));
            if (!LoadIntoActiveSlot(document.path)) {
                slots_.SetSlotParser(0, previous);
                continue;
            }
        } else if (slots_.TabCount() >= TDocumentSlots::kSlots || !openfile(document.path)) {
            continue;
        }
        const int slot = slots_.ActiveTab();
        slots_.Source(slot)->SetCaret(document.caretLine, 0);
        // `session.active` indexes `session.documents`, so skipped or missing entries still count
        // toward it.
        if (k == session.active) {
            activeSlot = slot;
        }
    }
    if (activeSlot >= 0 && activeSlot != slots_.ActiveTab()) {
        slots_.Activate(activeSlot);
    }
    return missing;
}

}  // namespace tw
