#include "workspace/assist/FindingMarkers.h"

#include <QToolTip>

#include <algorithm>

#include "base/PlainText.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

constexpr int kMask = (1 << TFindingMarkers::kErrorMarker) | (1 << TFindingMarkers::kWarningMarker);
constexpr int kDwellMs = 400;

}  // namespace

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
    connect(&view_, &TDCMemo::dwellStart, this, &TFindingMarkers::dwellStart);
    connect(&view_, &TDCMemo::dwellEnd, this, [this] {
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
    view_.SendScintilla(
        QsciScintillaBase::SCI_SETMOUSEDWELLTIME,
        static_cast<unsigned long>(on ? kDwellMs : QsciScintillaBase::SC_TIME_FOREVER));
    if (!on && view_.MemoSource()) {
        Clear(*view_.MemoSource());
    }
}

void TFindingMarkers::Clear(TMemoSource& doc) {
    QsciScintilla* engine = &TEngineAccess::Engine(doc);
    engine->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, kErrorMarker);
    engine->SendScintilla(QsciScintillaBase::SCI_MARKERDELETEALL, kWarningMarker);
    forget(&doc);
}

void TFindingMarkers::forget(const TMemoSource* doc) {
    messages_.erase(doc->DocumentId());
}

void TFindingMarkers::Place(TMemoSource& doc, const std::vector<Finding>& findings) {
    Clear(doc);
    if (!enabled_ || findings.empty()) {
        return;
    }
    QsciScintilla* engine = &TEngineAccess::Engine(doc);
    const int last = doc.LineCount() - 1;
    std::vector<const Finding*> sorted;
    sorted.reserve(findings.size());
    for (const Finding& finding : findings) {
        sorted.push_back(&finding);
    }
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Finding* a, const Finding* b) { return a->line < b->line; });
    std::vector<LineMessages> lines;
    int line = -1;
    for (const Finding* finding : sorted) {
        const int at = std::clamp(finding->line, 0, last);
        const int marker = finding->kind == Finding::Kind::Error ? kErrorMarker : kWarningMarker;
        const long handle =
            engine->SendScintilla(QsciScintillaBase::SCI_MARKERADD, static_cast<unsigned long>(at),
                                  static_cast<long>(marker));
        if (at != line) {
            line = at;
            lines.push_back({static_cast<int>(handle), finding->message});
        } else {
            lines.back().text += QLatin1Char('\n') + finding->message;
        }
    }
    // The messages belong to the document, wherever it moves; a document that ends (closed,
    // another text loaded in its place) takes them with it.
    if (!followed_.contains(&doc)) {
        followed_.insert(&doc);
        connect(&doc, &TMemoSource::documentEnded, this,
                [this](quint64 ended) { messages_.erase(ended); });
        connect(&doc, &QObject::destroyed, this, [this, key = &doc] { followed_.remove(key); });
    }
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
    auto it = std::partition_point(lines.begin(), lines.end(),
                                   [&](const LineMessages& entry) { return lineOf(entry) < line; });
    QString text;
    for (; it != lines.end() && lineOf(*it) == line; ++it) {
        if (!text.isEmpty()) {
            text += QLatin1Char('\n');
        }
        text += it->text;
    }
    return text;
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
    tipShown_ = true;
    ShowPlainToolTip(view_.viewport()->mapToGlobal(QPoint(x, y)), messages, view_.viewport());
}

}  // namespace tw
