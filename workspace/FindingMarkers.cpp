/*
 * Shows a checker's findings in an editor: each finding puts an error or warning marker on its
 * line, and a line's messages are stored as that line's hidden annotation, so both move with the
 * text as it is edited. Place rebuilds the marks of one document. Next and Previous move the caret
 * from mark to mark through step, and a mouse dwell over a marked line shows its messages as a
 * tooltip. Marker looks and the dwell are set on the shared view, while the marks live in each
 * document's own engine. SetEnabled switches the margin, the dwell and Place on or off together.
 */
#include "workspace/FindingMarkers.h"

#include <QToolTip>

#include <algorithm>

#include "base/PlainText.h"
#include "workspace/EditorAdapter.h"

namespace tw {

namespace {

// Both marker bits, so marker searches and tests match either kind; a line that carries only other
// markers is not a finding line.
constexpr int kMask = (1 << TFindingMarkers::kErrorMarker) | (1 << TFindingMarkers::kWarningMarker);
// How long, in milliseconds, the pointer must rest before a dwell starts; when disabled, the dwell
// time is set to forever so no dwell fires.
constexpr int kDwellMs = 400;

}  // namespace

// index is one-based, so the second of five marked lines reads "finding 2 of 5"; a count of zero
// gives the no-findings text whatever index holds.
QString FindingStepText(const FindingStep& step) {
    if (step.count == 0) {
        return QStringLiteral("No findings in this document");
    }
    return QStringLiteral("finding %1 of %2").arg(step.index).arg(step.count);
}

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
    connect(&view_, &QsciScintillaBase::SCN_DWELLSTART, this, &TFindingMarkers::dwellStart);
    // Hides the tooltip only when dwellStart showed one, so a tooltip shown by something else is
    // left alone.
    connect(&view_, &QsciScintillaBase::SCN_DWELLEND, this, [this](int, int, int) {
        if (tipShown_) {
            tipShown_ = false;
            QToolTip::hideText();
        }
    });
    // Starts enabled, with the margin shown and the dwell armed.
    SetEnabled(true);
}

void TFindingMarkers::SetEnabled(bool on) {
    enabled_ = on;
    view_.SetFindingsMargin(on);
    view_.SendScintilla(
        QsciScintillaBase::SCI_SETMOUSEDWELLTIME,
        static_cast<unsigned long>(on ? kDwellMs : QsciScintillaBase::SC_TIME_FOREVER));
    // Only the document the view shows now is cleared; MemoSource is null when the view shows
    // none.
    if (!on && view_.MemoSource()) {
        Clear(*view_.MemoSource());
    }
}

void TFindingMarkers::Clear(TMemoSource& doc) {
    QsciScintilla* engine = doc.engine();
    engine->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, kErrorMarker);
    engine->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, kWarningMarker);
    // Annotations go along with both marker kinds, so MessagesAt finds nothing on a cleared line.
    engine->SendScintilla(QsciScintillaBase::SCI_ANNOTATIONCLEARALL);
}

void TFindingMarkers::Place(TMemoSource& doc, const std::vector<Finding>& findings) {
    // Old marks go first, so a disabled or empty call leaves the document with no findings.
    Clear(doc);
    if (!enabled_ || findings.empty()) {
        return;
    }
    QsciScintilla* engine = doc.engine();
    const int last = doc.LineCount() - 1;
    // The messages of a line are kept as the line's annotation, which is never displayed: the
    // document moves it with its line as the text is edited, as it does the markers.
    std::vector<const Finding*> sorted;
    sorted.reserve(findings.size());
    for (const Finding& finding : findings) {
        sorted.push_back(&finding);
    }
    // The stable sort groups findings by line and keeps their given order within a line, so a
    // line's messages appear in input order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Finding* a, const Finding* b) { return a->line < b->line; });
    QByteArray messages;
    int line = -1;
    // Writes the gathered messages to the current line, if there is one, and empties the buffer;
    // it runs when the line changes and once after the loop.
    const auto flush = [&] {
        if (line >= 0) {
            engine->SendScintilla(QsciScintillaBase::SCI_ANNOTATIONSETTEXT,
                                  static_cast<unsigned long>(line), messages.constData());
        }
        messages.clear();
    };
    for (const Finding* finding : sorted) {
        const int at = std::clamp(finding->line, 0, last);
        if (at != line) {
            flush();
            line = at;
        } else {
            messages += '\n';
        }
        messages += finding->message.toUtf8();
        const int marker = finding->kind == Finding::Kind::Error ? kErrorMarker : kWarningMarker;
        engine->SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(at),
                              static_cast<long>(marker));
    }
    flush();
}

std::vector<int> TFindingMarkers::MarkedLines(const TMemoSource& doc) const {
    std::vector<int> lines;
    QsciScintilla* engine = doc.engine();
    long line = engine->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0UL, kMask);
    while (line >= 0) {
        lines.push_back(static_cast<int>(line));
        line = engine->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT,
                                     static_cast<unsigned long>(line + 1), kMask);
    }
    return lines;
}

bool TFindingMarkers::HasError(const TMemoSource& doc, int line) const {
    return doc.engine()->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                       static_cast<unsigned long>(line)) &
           (1 << kErrorMarker);
}

bool TFindingMarkers::HasWarning(const TMemoSource& doc, int line) const {
    return doc.engine()->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                       static_cast<unsigned long>(line)) &
           (1 << kWarningMarker);
}

QString TFindingMarkers::MessagesAt(const TMemoSource& doc, int line) const {
    if (line < 0 || line >= doc.LineCount()) {
        return {};
    }
    QsciScintilla* engine = doc.engine();
    const auto at = static_cast<unsigned long>(line);
    // An unmarked line yields nothing, even when it has an annotation.
    if (!(engine->SendScintilla(QsciScintillaBase::SCI_MARKERGET, at) & kMask)) {
        return {};
    }
    // The first call, with a null buffer, only asks for the length; the buffer gets one more byte
    // for the terminating zero, which truncate then drops.
    const long size = engine->SendScintilla(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, at,
                                            static_cast<char*>(nullptr));
    if (size <= 0) {
        return {};
    }
    QByteArray bytes(size + 1, '\0');
    engine->SendScintilla(QsciScintillaBase::SCI_ANNOTATIONGETTEXT, at, bytes.data());
    bytes.truncate(size);
    return QString::fromUtf8(bytes);
}

FindingStep TFindingMarkers::Next(TMemoSource& doc) {
    return step(doc, true);
}

FindingStep TFindingMarkers::Previous(TMemoSource& doc) {
    return step(doc, false);
}

FindingStep TFindingMarkers::step(TMemoSource& doc, bool forward) {
    FindingStep result;
    const std::vector<int> lines = MarkedLines(doc);
    result.count = static_cast<int>(lines.size());
    // No marks: count 0, no line, caret left where it is.
    if (lines.empty()) {
        return result;
    }
    const int caret = doc.CaretLine();
    std::size_t i = 0;
    if (forward) {
        const auto it = std::upper_bound(lines.begin(), lines.end(), caret);
        i = it == lines.end() ? 0 : static_cast<std::size_t>(it - lines.begin());
    } else {
        const auto it = std::lower_bound(lines.begin(), lines.end(), caret);
        i = it == lines.begin() ? lines.size() - 1
                                : static_cast<std::size_t>(it - lines.begin()) - 1;
    }
    result.line = lines[i];
    result.index = static_cast<int>(i) + 1;
    doc.SetCaret(result.line, 0);
    return result;
}

// Runs once the pointer has rested kDwellMs; x is clamped to 0 before the position query, then the
// line under the pointer is found and its messages, if any, are shown.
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
    // Marks the tip as this object's, so the dwell-end handler hides it.
    tipShown_ = true;
    ShowPlainToolTip(view_.viewport()->mapToGlobal(QPoint(x, y)), messages, view_.viewport());
}

}  // namespace tw
