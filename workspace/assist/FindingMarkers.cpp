/*
 * Shows a checker's findings as Scintilla markers on their lines and keeps each marked line's
 * messages under the document's id, each group with the handle of its line's first marker. Because
 * the handle is kept, a line's messages can be found again after edits move the marker. Place
 * clears what a document had, adds one marker per finding and groups the findings of one line
 * under one handle. It also hooks the document once, so the messages are erased when that document
 * ends. MessagesAt, places and step all ask the engine for each handle's current line. step walks
 * the ordered places and records in last_ where it went, and a mouse dwell on a marked line shows
 * that line's messages as a tool tip until the dwell ends.
 */
#include "workspace/assist/FindingMarkers.h"

#include <QToolTip>

#include <algorithm>

#include "base/PlainText.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// Bit mask of both marker numbers, the form SCI_MARKERNEXT takes and SCI_MARKERGET returns: a line
// matches when it carries either kind.
constexpr int kMask = (1 << TFindingMarkers::kErrorMarker) | (1 << TFindingMarkers::kWarningMarker);
// How long, in milliseconds, the mouse must rest before dwellStart is signalled while the markers
// are on.
constexpr int kDwellMs = 400;

}  // namespace

QString FindingStepText(const FindingStep& step) {
    if (step.count == 0) {
        return QStringLiteral("No findings in this document");
    }
    // step.index is already counted from 1 (step sets it to i + 1), so it is printed as it is.
    return QStringLiteral("finding %1 of %2: %3").arg(step.index).arg(step.count).arg(step.message);
}

int CheckerColumnInLine(const QString& lineText, int column, int tabSize) {
    const int target = column - 1;  // the checker's column, from 0
    int visual = 0;
    int index = 0;
    // Walks characters until the visual column reaches the target. A tab that jumps past the
    // target still counts as one character: "\tx" with column 5 (target 4) stops at index 1,
    // visual 8, and gives 1, the 'x' after the tab.
    while (index < lineText.size() && visual < target) {
        if (lineText[index] == QLatin1Char('\t') && tabSize > 0) {
            // A tab goes to the next multiple of tabSize: with 8, visual 3 becomes 8 and visual 8
            // becomes 16. With tabSize 0 or less, a tab counts as one column.
            visual = (visual / tabSize + 1) * tabSize;
        } else {
            ++visual;
        }
        ++index;
    }
    // Past the line's end, each missing visual column adds one character: "ab" with column 6
    // (target 5) ends at index 2, visual 2, and gives 2 + 3 = 5. A column of 1 or less gives 0.
    return index + qMax(0, target - visual);
}

// Defines both marker symbols and their colours on the view and follows its dwell signals. It then
// switches the feature on, which also shows the margin and sets the dwell time.
TFindingMarkers::TFindingMarkers(TDCMemo& view, QObject* parent) : QObject(parent), view_(view) {
    // A disc for an error, an arrow for a warning: told apart by shape as well as colour.
    view_.SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, kErrorMarker,
                        static_cast<long>(QsciScintillaBase::SC_MARK_CIRCLE));
    view_.SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, kErrorMarker, QColor(0x80, 0, 0));
    view_.SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, kErrorMarker, QColor(0xE0, 0, 0));
    view_.SendScintilla(QsciScintillaBase::SCI_MARKERDEFINE, kWarningMarker,
                        static_cast<long>(QsciScintillaBase::SC_MARK_ARROW));
    view_.SendScintilla(QsciScintillaBase::SCI_MARKERSETFORE, kWarningMarker,
                        QColor(0x80, 0x50, 0));
    view_.SendScintilla(QsciScintillaBase::SCI_MARKERSETBACK, kWarningMarker,
                        QColor(0xF0, 0xB0, 0x20));
    connect(&view_, &TDCMemo::dwellStart, this, &TFindingMarkers::dwellStart);
    connect(&view_, &TDCMemo::dwellEnd, this, [this] {
        // Hides the tip only when dwellStart showed one, so a tool tip shown by anything else is
        // left up.
        if (tipShown_) {
            tipShown_ = false;
            QToolTip::hideText();
        }
    });
    SetEnabled(true);
}

void TFindingMarkers::SetEnabled(bool on) {
    enabled_ = on;
    view_.SetFindingsMargin(on);
    // While off, the dwell time is SC_TIME_FOREVER, so no dwell is signalled and no tip can show.
    view_.SendScintilla(
        QsciScintillaBase::SCI_SETMOUSEDWELLTIME,
        static_cast<unsigned long>(on ? kDwellMs : QsciScintillaBase::SC_TIME_FOREVER));
    // Only the document the view shows now is cleared; other documents keep their markers and
    // messages.
    if (!on && view_.MemoSource()) {
        Clear(*view_.MemoSource());
    }
}

void TFindingMarkers::Clear(TMemoSource& doc) {
    // Works through the document's own engine, so a document that is not on show can be cleared as
    // well.
    QsciScintilla* engine = &TEngineAccess::Engine(doc);
    engine->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, kErrorMarker);
    engine->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, kWarningMarker);
    forget(&doc);
}

void TFindingMarkers::forget(const TMemoSource* doc) {
    // Erasing a key that is not there does nothing, so forgetting a document without findings is a
    // no-op.
    messages_.erase(doc->DocumentId());
}

void TFindingMarkers::Place(TMemoSource& doc, const std::vector<Finding>& findings) {
    // Every call starts from nothing, so a call with no findings, or while switched off, leaves
    // the document unmarked.
    Clear(doc);
    if (!enabled_ || findings.empty()) {
        return;
    }
    QsciScintilla* engine = &TEngineAccess::Engine(doc);
    // The last line index, used to clamp each finding into range; a negative line goes to 0.
    const int last = doc.LineCount() - 1;
    std::vector<const Finding*> sorted;
    sorted.reserve(findings.size());
    for (const Finding& finding : findings) {
        sorted.push_back(&finding);
    }
    // The stable sort by line keeps the report's order among the findings of one line, and each
    // line's entries keep that order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Finding* a, const Finding* b) { return a->line < b->line; });
    std::vector<LineMessages> lines;
    // The line of the group being filled. -1 never equals a clamped line, so the first finding
    // always opens a group.
    int line = -1;
    for (const Finding* finding : sorted) {
        const int at = std::clamp(finding->line, 0, last);
        const int marker = finding->kind == Finding::Kind::Error ? kErrorMarker : kWarningMarker;
        // Every finding gets its own marker, even when several share a line, but only the first
        // marker's handle of each line is stored.
        const long handle =
            engine->SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(at),
                                  static_cast<long>(marker));
        // Grouping uses the clamped line, so findings past the end all join the last line's group.
        if (at != line) {
            line = at;
            lines.push_back({static_cast<int>(handle), {}});
        }
        lines.back().entries.push_back({finding->column, finding->message});
    }
    // The messages belong to the document, wherever it moves; a document that ends (closed,
    // another text loaded in its place) takes them with it.
    if (!followed_.contains(&doc)) {
        // The buffer is connected only once. documentEnded erases messages by the ended id, and
        // destroyed drops the pointer, so a new object at the same address is followed again.
        followed_.insert(&doc);
        connect(&doc, &TMemoSource::documentEnded, this,
                [this](quint64 ended) { messages_.erase(ended); });
        connect(&doc, &QObject::destroyed, this, [this, key = &doc] { followed_.remove(key); });
    }
    // Replaces any earlier list for this id. The groups are in rising line order, which the
    // halving search in MessagesAt needs.
    messages_[doc.DocumentId()] = std::move(lines);
}

std::vector<int> TFindingMarkers::MarkedLines(const TMemoSource& doc) const {
    std::vector<int> lines;
    QsciScintilla* engine = &TEngineAccess::Engine(doc);
    long line = engine->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0UL, kMask);
    while (line >= 0) {
        lines.push_back(static_cast<int>(line));
        line = engine->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT,
                                     static_cast<unsigned long>(line + 1), kMask);
    }
    return lines;
}

bool TFindingMarkers::HasError(const TMemoSource& doc, int line) const {
    return TEngineAccess::Engine(doc).SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                                    static_cast<unsigned long>(line)) &
           (1 << kErrorMarker);
}

bool TFindingMarkers::HasWarning(const TMemoSource& doc, int line) const {
    return TEngineAccess::Engine(doc).SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                                    static_cast<unsigned long>(line)) &
           (1 << kWarningMarker);
}

QString TFindingMarkers::MessagesAt(const TMemoSource& doc, int line) const {
    // Lines out of range, and lines carrying neither marker, answer empty before the map is
    // searched.
    if (line < 0 || line >= doc.LineCount()) {
        return {};
    }
    QsciScintilla* engine = &TEngineAccess::Engine(doc);
    if (!(engine->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                static_cast<unsigned long>(line)) &
          kMask)) {
        return {};
    }
    const auto found = messages_.find(doc.DocumentId());
    if (found == messages_.end()) {
        return {};
    }
    const std::vector<LineMessages>& lines = found->second;
    // Edits keep the marked lines in order (a joined line's marker goes onto the line above),
    // so the messages of `line` are found by halving; a handle's line is looked up each time.
    const auto lineOf = [engine](const LineMessages& entry) {
        return static_cast<int>(engine->SendScintilla(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE,
                                                      static_cast<unsigned long>(entry.handle)));
    };
    // partition_point relies on the handles' current lines rising along the list; each probe costs
    // one engine query.
    auto it = std::partition_point(lines.begin(), lines.end(),
                                   [&](const LineMessages& entry) { return lineOf(entry) < line; });
    QString text;
    // After a join, several groups can sit on one line, so every consecutive group at `line` is
    // added, one message per text line.
    for (; it != lines.end() && lineOf(*it) == line; ++it) {
        for (const LineMessages::Entry& entry : it->entries) {
            if (!text.isEmpty()) {
                text += QLatin1Char('\n');
            }
            text += entry.message;
        }
    }
    return text;
}

FindingStep TFindingMarkers::Next(TMemoSource& doc) {
    return step(doc, true);
}

FindingStep TFindingMarkers::Previous(TMemoSource& doc) {
    return step(doc, false);
}

// Every entry pointer points into messages_, so the result holds only until this document's next
// Place or Clear.
std::vector<TFindingMarkers::At> TFindingMarkers::places(const TMemoSource& doc) const {
    std::vector<At> found;
    const auto it = messages_.find(doc.DocumentId());
    if (it == messages_.end()) {
        return found;
    }
    QsciScintilla* engine = &TEngineAccess::Engine(doc);
    for (const LineMessages& lineMessages : it->second) {
        const long line = engine->SendScintilla(QsciScintillaBase::SCI_MARKERLINEFROMHANDLE,
                                                static_cast<unsigned long>(lineMessages.handle));
        // A handle whose marker is gone answers -1; its findings are skipped, and so they are not
        // counted or stepped to.
        if (line < 0) {
            continue;
        }
        const QString text = doc.LineText(static_cast<int>(line));
        const std::size_t first = found.size();
        for (const LineMessages::Entry& entry : lineMessages.entries) {
            found.push_back(
                {static_cast<int>(line), CheckerColumnInLine(text, entry.column), &entry});
        }
        // A line's findings by column, in the report's order on one column.
        std::stable_sort(found.begin() + static_cast<std::ptrdiff_t>(first), found.end(),
                         [](const At& a, const At& b) { return a.column < b.column; });
    }
    // Edits keep the lines in order, but a joined line's findings follow the line above's.
    std::stable_sort(found.begin(), found.end(), [](const At& a, const At& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return found;
}

int TFindingMarkers::FindingCount(const TMemoSource& doc) const {
    // Counts the same list that step walks, so only findings whose marker still has a line are
    // counted.
    return static_cast<int>(places(doc).size());
}

FindingStep TFindingMarkers::step(TMemoSource& doc, bool forward) {
    FindingStep result;
    // The places are built again on every step, so edits made since the last step are taken into
    // account.
    const std::vector<At> found = places(doc);
    result.count = static_cast<int>(found.size());
    if (found.empty()) {
        // Forgets the last step, so the next step after new findings starts from the caret.
        last_ = {};
        return result;
    }
    const int line = doc.CaretLine();
    const int column = doc.CaretColumn();
    const int count = result.count;
    int i = 0;
    // It counts as still on the last finding only when the document, the caret and the remembered
    // index all agree. Findings that share one place are then visited one by one instead of being
    // jumped past together.
    if (last_.document == doc.DocumentId() && last_.line == line && last_.column == column &&
        last_.index >= 0 && last_.index < count && found[last_.index].line == line &&
        found[last_.index].column == column) {
        // Still on the finding the last step went to: the one after (before) it.
        i = (last_.index + (forward ? 1 : count - 1)) % count;
    } else if (forward) {
        // Forward: the first place strictly after the caret, wrapping to the first. With the caret
        // at (3, 5), the places (3, 5) and (4, 0) give (4, 0).
        const auto it = std::find_if(found.begin(), found.end(), [&](const At& place) {
            return place.line > line || (place.line == line && place.column > column);
        });
        i = it == found.end() ? 0 : static_cast<int>(it - found.begin());
    } else {
        const auto it = std::find_if(found.rbegin(), found.rend(), [&](const At& place) {
            return place.line < line || (place.line == line && place.column < column);
        });
        // Backward: the last place strictly before the caret, wrapping to the last. The reverse
        // iterator becomes an index as rend() - it - 1, so rbegin() maps to count - 1.
        i = it == found.rend() ? count - 1 : static_cast<int>(found.rend() - it) - 1;
    }
    const At& place = found[static_cast<std::size_t>(i)];
    result.line = place.line;
    result.column = place.column;
    result.index = i + 1;
    result.message = place.entry->message;
    // last_ records the caret's new place, so the next step's test above finds the caret still
    // there unless the user moved it.
    doc.SetCaret(place.line, place.column);
    last_ = {doc.DocumentId(), place.line, place.column, i};
    return result;
}

// The position argument is not used; the line comes from the pointer's coordinates.
void TFindingMarkers::dwellStart(int, int x, int y) {
    TMemoSource* doc = view_.MemoSource();
    if (!enabled_ || !doc) {
        return;
    }
    // The nearest place to the pointer, also when it rests on the margin.
    const long position =
        view_.SendScintilla(QsciScintillaBase::SCI_POSITIONFROMPOINT,
                            static_cast<unsigned long>(std::max(x, 0)), static_cast<long>(y));
    const int line = static_cast<int>(view_.SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                                          static_cast<unsigned long>(position)));
    const QString messages = MessagesAt(*doc, line);
    if (messages.isEmpty()) {
        return;
    }
    // Set before the tip shows, so that the dwellEnd handler hides only a tip shown here.
    tipShown_ = true;
    ShowPlainToolTip(view_.viewport()->mapToGlobal(QPoint(x, y)), messages, view_.viewport());
}

}  // namespace tw
