#include "workspace/assist/TagAssist.h"

#include <algorithm>

#include "workspace/assist/TagScan.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

using Base = QsciScintillaBase;

}  // namespace

TTagAssist::TTagAssist(TDCMemo& view, QObject* parent) : QObject(parent), view_(view) {
    view_.SendScintilla(Base::SCI_INDICSETSTYLE, kMatchIndicator,
                        static_cast<long>(Base::INDIC_ROUNDBOX));
    view_.SendScintilla(Base::SCI_INDICSETFORE, kMatchIndicator, QColor(0x20, 0x60, 0xE0));
    view_.SendScintilla(Base::SCI_INDICSETALPHA, kMatchIndicator, 70L);
    view_.SendScintilla(Base::SCI_INDICSETUNDER, kMatchIndicator, 1L);
    matchTimer_.setSingleShot(true);
    matchTimer_.setInterval(kMatchDelayMs);
    connect(&matchTimer_, &QTimer::timeout, this, &TTagAssist::UpdateMatch);
    connect(&view_, &TDCMemo::charAdded, this, &TTagAssist::charAdded);
    // The match is looked for again once the caret rests, after it moved or the text changed.
    const auto restart = [this] {
        if (matchTag_) {
            matchTimer_.start();
        }
    };
    connect(&view_, &TDCMemo::stateChanged, this, [restart](int changeBits) {
        if (changeBits & kCaretMoved) {
            restart();
        }
    });
    connect(&view_, &TDCMemo::shownTextChanged, this, restart);
}

void TTagAssist::SetCompletion(bool on) {
    complete_ = on;
    if (!on) {
        view_.SendScintilla(Base::SCI_AUTOCCANCEL);
    }
}

void TTagAssist::SetMatchTag(bool on) {
    matchTag_ = on;
    if (!on) {
        matchTimer_.stop();
        clearHighlight();
    }
}

bool TTagAssist::htmlDocument() const {
    const TMemoSource* doc = view_.MemoSource();
    return doc && doc->Parser() == SyntaxParser::HTML &&
           view_.SendScintilla(Base::SCI_GETSELECTIONS) == 1 &&
           view_.SendScintilla(Base::SCI_GETSELECTIONEMPTY) != 0;
}

QString TTagAssist::textRange(long from, long to) const {
    QByteArray bytes(static_cast<qsizetype>(to - from) + 1, '\0');
    view_.SendScintilla(Base::SCI_GETTEXTRANGE, static_cast<int>(from), static_cast<int>(to),
                        bytes.data());
    bytes.truncate(to - from);
    return QString::fromUtf8(bytes);
}

QString TTagAssist::textBefore(long pos, long* start) const {
    long from = std::max(0L, pos - kWindowBytes);
    // Start at a character, not inside one.
    while (from > 0 && from < pos &&
           (view_.SendScintilla(Base::SCI_GETCHARAT, static_cast<unsigned long>(from)) & 0xC0) ==
               0x80) {
        ++from;
    }
    QString text = textRange(from, pos);
    if (from > 0) {
        // The window begins somewhere in the page: start reading after the first tag's end.
        const qsizetype gt = text.indexOf(u'>');
        const qsizetype drop = gt < 0 ? text.size() : gt + 1;
        from += static_cast<long>(text.left(drop).toUtf8().size());
        text.remove(0, drop);
    }
    if (start) {
        *start = from;
    }
    return text;
}

QString TTagAssist::textAfter(long pos, long bytes) const {
    const long length = view_.SendScintilla(Base::SCI_GETLENGTH);
    long to = std::min(length, pos + bytes);
    while (to < length && to > pos &&
           (view_.SendScintilla(Base::SCI_GETCHARAT, static_cast<unsigned long>(to)) & 0xC0) ==
               0x80) {
        --to;
    }
    return textRange(pos, to);
}

void TTagAssist::charAdded(int ch) {
    offered_.clear();
    if ((!closeTags_ && !complete_) || !htmlDocument()) {
        return;
    }
    if (ch != '>' && ch != '/' && ch != ' ' && ch != '"' && ch != '\'' &&
        !((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) {
        return;
    }
    // Only the characters that can start something are looked at, and only near the caret.
    const long caret = view_.SendScintilla(Base::SCI_GETCURRENTPOS);
    if (ch != '>' && ch != '/') {
        // A letter matters only right after "<"; a quote right after "=".
        const int prev = static_cast<int>(
            view_.SendScintilla(Base::SCI_GETCHARAT, static_cast<unsigned long>(caret - 2)));
        const bool letter = ch != ' ' && ch != '"' && ch != '\'';
        if (!complete_ || (letter && prev != '<') || ((ch == '"' || ch == '\'') && prev != '=')) {
            return;
        }
    }
    const QString before = textBefore(caret);
    TMemoSource& doc = *view_.MemoSource();
    if (ch == '>' || ch == '/') {
        if (!closeTags_) {
            return;
        }
        const QString after = textAfter(caret, 256);
        if (ch == '>') {
            const QString closing = ClosingTagFor(before, after);
            if (!closing.isEmpty()) {
                // Its own undo step, after the one of the typed ">"; the caret stays.
                const int line = doc.CaretLine(), column = doc.CaretColumn();
                doc.InsertText(closing);
                doc.SetCaret(line, column);
            }
        } else {
            const QString completion = CloseCompletionFor(before, after);
            if (!completion.isEmpty()) {
                doc.InsertText(completion);
            }
        }
        return;
    }
    qsizetype entered = 0;
    const QStringList names = CompletionFor(before, QChar(ch), &entered);
    if (names.isEmpty()) {
        return;
    }
    offered_ = names;
    view_.SendScintilla(Base::SCI_AUTOCSETSEPARATOR, static_cast<unsigned long>(' '));
    view_.SendScintilla(Base::SCI_AUTOCSETIGNORECASE, 1UL);
    view_.SendScintilla(Base::SCI_AUTOCSETCASEINSENSITIVEBEHAVIOUR,
                        static_cast<unsigned long>(Base::SC_CASEINSENSITIVEBEHAVIOUR_RESPECTCASE));
    view_.SendScintilla(Base::SCI_AUTOCSETAUTOHIDE, 1UL);
    view_.SendScintilla(Base::SCI_AUTOCSETCHOOSESINGLE, 0UL);
    view_.SendScintilla(Base::SCI_AUTOCSETDROPRESTOFWORD, 0UL);
    view_.SendScintilla(Base::SCI_AUTOCSETORDER,
                        static_cast<unsigned long>(Base::SC_ORDER_PERFORMSORT));
    view_.SendScintilla(Base::SCI_AUTOCSTOPS, 0UL, "");
    view_.SendScintilla(Base::SCI_AUTOCSHOW, static_cast<unsigned long>(entered),
                        names.join(u' ').toUtf8().constData());
}

bool TTagAssist::findMatch(Match& match) const {
    const long caret = view_.SendScintilla(Base::SCI_GETCURRENTPOS);
    {
        // Most of the time the caret is not in a tag name: a few bytes around it tell.
        const long from = std::max(0L, caret - 128);
        const QString near = textRange(from, caret);
        if (!TagNameAt(near + textAfter(caret, 64), near.size())) {
            return false;
        }
    }
    long start = 0;
    const QString before = textBefore(caret, &start);
    const QString after = textAfter(caret, kWindowBytes);
    const QString text = before + after;
    const auto found = MatchingTag(text, before.size());
    const auto at = TagNameAt(text, before.size());
    if (!found || !at) {
        return false;
    }
    const auto byteAt = [&](qsizetype index) {
        return start + static_cast<long>(QStringView(text).left(index).toUtf8().size());
    };
    match.first[0] = byteAt(at->nameStart);
    match.first[1] = byteAt(at->nameEnd);
    match.second[0] = byteAt(found->start);
    match.second[1] = byteAt(found->end);
    return true;
}

void TTagAssist::clearHighlight() {
    if (hasHighlight_ && highlightedIn_) {
        QsciScintilla* engine = &TEngineAccess::Engine(*highlightedIn_);
        engine->SendScintilla(Base::SCI_SETINDICATORCURRENT, kMatchIndicator);
        for (const auto& range : highlighted_) {
            engine->SendScintilla(Base::SCI_INDICATORCLEARRANGE,
                                  static_cast<unsigned long>(range[0]), range[1] - range[0]);
        }
    }
    hasHighlight_ = false;
    highlightedIn_ = nullptr;
}

void TTagAssist::UpdateMatch() {
    clearHighlight();
    if (!matchTag_ || !htmlDocument()) {
        return;
    }
    Match match{};
    if (!findMatch(match)) {
        return;
    }
    highlightedIn_ = view_.MemoSource();
    hasHighlight_ = true;
    highlighted_[0][0] = match.first[0];
    highlighted_[0][1] = match.first[1];
    highlighted_[1][0] = match.second[0];
    highlighted_[1][1] = match.second[1];
    view_.SendScintilla(Base::SCI_SETINDICATORCURRENT, kMatchIndicator);
    for (const auto& range : highlighted_) {
        view_.SendScintilla(Base::SCI_INDICATORFILLRANGE, static_cast<unsigned long>(range[0]),
                            range[1] - range[0]);
    }
}

QList<std::array<int, 3>> TTagAssist::Highlighted() const {
    QList<std::array<int, 3>> ranges;
    if (!hasHighlight_ || !highlightedIn_) {
        return ranges;
    }
    QsciScintilla* engine = &TEngineAccess::Engine(*highlightedIn_);
    for (const auto& range : highlighted_) {
        const int line = static_cast<int>(engine->SendScintilla(
            Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(range[0])));
        const long lineStart =
            engine->SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
        QByteArray head(static_cast<qsizetype>(range[0] - lineStart) + 1, '\0');
        engine->SendScintilla(Base::SCI_GETTEXTRANGE, static_cast<int>(lineStart),
                              static_cast<int>(range[0]), head.data());
        head.truncate(range[0] - lineStart);
        ranges.append({line, static_cast<int>(QString::fromUtf8(head).size()),
                       static_cast<int>(range[1] - range[0])});
    }
    return ranges;
}

bool TTagAssist::GoToMatch() {
    if (!htmlDocument()) {
        return false;
    }
    Match match{};
    if (!findMatch(match)) {
        return false;
    }
    TMemoSource& doc = *view_.MemoSource();
    const long pos = match.second[0];
    const int line = static_cast<int>(
        view_.SendScintilla(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const long lineStart =
        view_.SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    doc.SetCaret(line, static_cast<int>(textRange(lineStart, pos).size()));
    UpdateMatch();
    return true;
}

}  // namespace tw
