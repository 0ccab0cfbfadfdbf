/*
 * Gives HTML typing help on a Scintilla view. A typed ">" inserts closing tags, "</" gets the name
 * completed, and "<", a space or a quote can open a list of names. When the caret rests, the tag
 * name matching the one under the caret is highlighted. Closing tags written by the help carry a
 * hidden indicator, which lets takeKey type over them and lets finishTypedClosing drop them once
 * the user closes by hand. Every scan reads a window of text before the caret, plus the block
 * state before that window, and passes both to the tag-scanning functions, converting between
 * engine byte positions and QString character indices. The typing-over state (over_) and the last
 * completion (completed_) are checked against the buffer and its id before use; over_ is also
 * checked against a change count, and both are dropped on a mouse click or another key.
 */
#include "workspace/assist/TagAssist.h"

#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <string_view>

#include "workspace/assist/TagScan.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

using Base = QsciScintillaBase;

}  // namespace

// Sets up two indicators: a visible rounded box for the matching pair of names, and a hidden one
// that only records which bytes the help wrote.
TTagAssist::TTagAssist(TDCMemo& view, QObject* parent) : QObject(parent), view_(view) {
    view_.SendScintilla(Base::SCI_INDICSETSTYLE, kMatchIndicator,
                        static_cast<long>(Base::INDIC_ROUNDBOX));
    view_.SendScintilla(Base::SCI_INDICSETFORE, kMatchIndicator, QColor(0x20, 0x60, 0xE0));
    view_.SendScintilla(Base::SCI_INDICSETALPHA, kMatchIndicator, 70L);
    view_.SendScintilla(Base::SCI_INDICSETUNDER, kMatchIndicator, 1L);
    view_.SendScintilla(Base::SCI_INDICSETSTYLE, kWrittenIndicator,
                        static_cast<long>(Base::INDIC_HIDDEN));
    // Single shot and restarted on every caret move or text change, so the match is searched only
    // after kMatchDelayMs without either.
    matchTimer_.setSingleShot(true);
    matchTimer_.setInterval(kMatchDelayMs);
    connect(&matchTimer_, &QTimer::timeout, this, &TTagAssist::UpdateMatch);
    connect(&view_, &TDCMemo::charAdded, this, &TTagAssist::charAdded);
    view_.SetKeyTaker([this](const QKeyEvent& event) { return takeKey(event); });
    // A click can put the caret anywhere, so the typing-over and completion state is dropped.
    connect(&view_, &TDCMemo::mouseDown, this, &TTagAssist::forgetTyping);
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
    connect(&view_, &TDCMemo::shownTextChanged, this, [this, restart] {
        // changes_ counts text changes; over_ stores the count, and a later key compares it to see
        // whether the text changed meanwhile.
        ++changes_;
        restart();
    });
}

void TTagAssist::SetCloseTags(bool on) {
    closeTags_ = on;
    // Switching either way drops any typing over in progress.
    forgetTyping();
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
        // The timer is stopped first so a pending timeout cannot draw a highlight again.
        matchTimer_.stop();
        clearHighlight();
    }
}

void TTagAssist::SetHtmlPage(std::function<bool(const TMemoSource&)> isHtmlPage) {
    isHtmlPage_ = std::move(isHtmlPage);
}

bool TTagAssist::htmlDocument() const {
    const TMemoSource* doc = view_.MemoSource();
    if (!doc) {
        return false;
    }
    // Without a callback the document's parser decides. Even in HTML, several selections or a
    // selection that is not empty switch the help off.
    const bool html = isHtmlPage_ ? isHtmlPage_(*doc) : doc->Parser() == SyntaxParser::HTML;
    return html && view_.SendScintilla(Base::SCI_GETSELECTIONS) == 1 &&
           view_.SendScintilla(Base::SCI_GETSELECTIONEMPTY) != 0;
}

QString TTagAssist::textRange(long from, long to) const {
    // SCI_GETTEXTRANGE writes a closing NUL, hence the extra byte, which is cut off before the
    // UTF-8 decoding. from and to are byte positions.
    QByteArray bytes(static_cast<qsizetype>(to - from) + 1, '\0');
    view_.SendScintilla(Base::SCI_GETTEXTRANGE, static_cast<int>(from), static_cast<int>(to),
                        bytes.data());
    bytes.truncate(to - from);
    return QString::fromUtf8(bytes);
}

// Returns up to kWindowBytes of text before pos, with the byte position where it starts and the
// block state before it.
TTagAssist::Window TTagAssist::window(long pos) const {
    Window w;
    long from = std::max(0L, pos - kWindowBytes);
    // Start at a character, not inside one.
    while (from > 0 && from < pos &&
           (view_.SendScintilla(Base::SCI_GETCHARAT, static_cast<unsigned long>(from)) & 0xC0) ==
               0x80) {
        // Moves forward past UTF-8 continuation bytes (10xxxxxx), so the decoding starts on a
        // whole character.
        ++from;
    }
    if (from > 0) {
        // What the window begins in: a comment, script, style or server block opened before it,
        // or markup. The bytes before the window lie before the gap (the caret): no copy.
        const long back = std::max(0L, from - kLookBackBytes);
        // NOLINTNEXTLINE(performance-no-int-to-ptr): Scintilla answers the pointer as a number.
        const auto* bytes = reinterpret_cast<const char*>(view_.SendScintilla(
            Base::SCI_GETRANGEPOINTER, static_cast<unsigned long>(back), from - back));
        // With a null pointer, the block keeps its default state.
        if (bytes) {
            w.block = BlockStateAt(std::string_view(bytes, static_cast<std::size_t>(from - back)));
        }
    }
    w.text = textRange(from, pos);
    if (from > 0 && w.block.kind == BlockStart::Kind::Markup) {
        // The window may begin inside a tag: it is then read from that tag's end.
        const qsizetype lt = w.text.indexOf(u'<');
        const qsizetype gt = w.text.indexOf(u'>');
        // A ">" before any "<" means the window began inside a tag. Text up to that ">" is
        // dropped, and from advances by its UTF-8 length: 'class="a">x' drops 10 bytes.
        if (gt >= 0 && (lt < 0 || gt < lt)) {
            from += static_cast<long>(QStringView(w.text).left(gt + 1).toUtf8().size());
            w.text.remove(0, gt + 1);
        }
    }
    // The byte position of w.text's first character; findMatch adds it to character offsets turned
    // into bytes.
    w.start = from;
    return w;
}

QString TTagAssist::textAfter(long pos, long bytes) const {
    const long length = view_.SendScintilla(Base::SCI_GETLENGTH);
    long to = std::min(length, pos + bytes);
    // The end is moved back off continuation bytes, so the range stops before a split character
    // rather than inside it.
    while (to < length && to > pos &&
           (view_.SendScintilla(Base::SCI_GETCHARAT, static_cast<unsigned long>(to)) & 0xC0) ==
               0x80) {
        --to;
    }
    return textRange(pos, to);
}

long TTagAssist::writtenAfter(long pos) const {
    // The length in bytes of the help-written run from pos to its end, or 0 when pos is not in
    // such a run.
    if (view_.SendScintilla(Base::SCI_INDICATORVALUEAT, kWrittenIndicator,
                            static_cast<long>(pos)) == 0) {
        return 0;
    }
    return view_.SendScintilla(Base::SCI_INDICATOREND, kWrittenIndicator, static_cast<long>(pos)) -
           pos;
}

void TTagAssist::markWritten(long from, long length, bool written) {
    if (length <= 0) {
        return;
    }
    // Fill and clear act on the current indicator, so it is selected first.
    view_.SendScintilla(Base::SCI_SETINDICATORCURRENT, kWrittenIndicator);
    view_.SendScintilla(written ? Base::SCI_INDICATORFILLRANGE : Base::SCI_INDICATORCLEARRANGE,
                        static_cast<unsigned long>(from), length);
}

void TTagAssist::moveCaret(long pos) {
    view_.SendScintilla(Base::SCI_GOTOPOS, static_cast<unsigned long>(pos));
}

// from, to and caret are byte positions. A negative caret leaves the caret where InsertText put
// it.
void TTagAssist::replace(long from, long to, const QString& text, long caret) {
    TMemoSource& doc = *view_.MemoSource();
    UndoGroup group(doc);
    if (to > from) {
        // SetBlock takes a line and a character column, so each byte position becomes its line and
        // the number of characters before it in that line.
        const auto lineColumn = [this](long pos) {
            const long line =
                view_.SendScintilla(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
            const long start =
                view_.SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
            return std::pair<int, int>(static_cast<int>(line),
                                       static_cast<int>(textRange(start, pos).size()));
        };
        const auto [line1, column1] = lineColumn(from);
        const auto [line2, column2] = lineColumn(to);
        doc.SetBlock(line1, column1, line2, column2);
        doc.DeleteBlock();
    }
    // The text is inserted after the caret has been placed at from, so it lands where the deleted
    // range began.
    moveCaret(from);
    doc.InsertText(text);
    if (caret >= 0) {
        moveCaret(caret);
    }
}

void TTagAssist::forgetTyping() {
    over_ = {};
    completed_ = {};
}

bool TTagAssist::takeKey(const QKeyEvent& event) {
    const int key = event.key();
    // Shift, keypad and group switch are masked off, so a shifted character or the keypad's Enter
    // still counts as unmodified.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier | Qt::GroupSwitchModifier);
    // A list opened before any letter was typed has nothing chosen: Return and Tab do what
    // they do without it.
    const bool listOpen = view_.SendScintilla(Base::SCI_AUTOCACTIVE) != 0;
    // unchosen_ covers the time before the deferred clearListChoice runs, while Scintilla still
    // has the first name chosen.
    const bool unchosen =
        listOpen && (unchosen_ || view_.SendScintilla(Base::SCI_AUTOCGETCURRENT) < 0);
    // Return, Enter or Tab with nothing chosen closes the list and is not taken, so the view
    // handles the key as usual.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab) &&
        modifiers == Qt::NoModifier && unchosen) {
        view_.SendScintilla(Base::SCI_AUTOCCANCEL);
        unchosen_ = false;
        forgetTyping();
        return false;
    }
    if (listOpen && unchosen_ && (key == Qt::Key_Down || key == Qt::Key_Up)) {
        clearListChoice();  // moving from no choice goes to the first name
    }
    // Any key except a bare modifier ends the unchosen state.
    if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
        key != Qt::Key_Meta && key != Qt::Key_AltGr) {
        unchosen_ = false;
    }
    TMemoSource* doc = view_.MemoSource();
    const long caret = view_.SendScintilla(Base::SCI_GETCURRENTPOS);
    // Typing over goes on only in the same buffer and document id, at the exact caret it left, and
    // with no text change since.
    const bool over = doc && over_.doc == doc && over_.id == doc->DocumentId() &&
                      over_.at == caret && over_.changes == changes_;
    const QString text = event.text();
    const bool typed = text.size() == 1 && text.front().isPrint() && modifiers == Qt::NoModifier;
    if (!typed) {
        // Backspace while typing over only moves the caret back and leaves the written closing tag
        // whole; reaching the start ends the typing over.
        if (key == Qt::Key_Backspace && modifiers == Qt::NoModifier && over) {
            // Back over what the typing went over, which stays the help's.
            over_.at = caret - 1;
            moveCaret(over_.at);
            if (over_.at == over_.start) {
                over_ = {};
            }
            return true;
        }
        if (key != Qt::Key_Shift && key != Qt::Key_Control && key != Qt::Key_Alt &&
            key != Qt::Key_Meta && key != Qt::Key_AltGr) {
            forgetTyping();
        }
        return false;
    }
    // Typing over and closing need the closing help on, an HTML document and insert mode.
    if (!closeTags_ || !doc || !htmlDocument() || doc->IsOverwrite()) {
        over_ = {};
        return false;
    }
    const QChar c = text.front();
    const auto charAt = [this](long pos) {
        return static_cast<char>(
            view_.SendScintilla(Base::SCI_GETCHARAT, static_cast<unsigned long>(pos)));
    };
    if (over) {
        // A typed ASCII character equal to the next byte steps over it, and ">" ends the typing
        // over. Typing "d" right after the "<" of "</div>" steps over the "d".
        if (c.unicode() < 0x80 && charAt(caret) == static_cast<char>(c.unicode())) {
            over_.at = caret + 1;
            moveCaret(over_.at);
            if (c == u'>') {
                over_ = {};
            }
            return true;
        }
        // The user turned to other text: what went over the closing tag becomes their own,
        // and the closing tag stays whole after it.
        const long start = over_.start;
        over_ = {};
        const QString typedOver = textRange(start, caret);
        replace(start, start, typedOver);
        markWritten(start, caret - start, false);
        return false;  // the key goes in as typed
    }
    over_ = {};
    // A "<" typed on a help-written closing tag (at most 256 bytes of it are checked) is stepped
    // over instead of inserted. over_ records the buffer, its id, the start, the caret and the
    // change count.
    if (c == u'<' && writtenAfter(caret) > 0 && charAt(caret) == '<' &&
        !LeadingClosingTags(textAfter(caret, std::min(writtenAfter(caret), 256L))).isEmpty()) {
        // The start of a closing tag the help wrote: the typing goes over it.
        view_.SendScintilla(Base::SCI_AUTOCCANCEL);
        over_ = {doc, doc->DocumentId(), caret, caret + 1, changes_};
        moveCaret(caret + 1);
        return true;
    }
    return false;
}

// Runs after a typed ">" and returns true when the text just ended is one closing tag, so that
// charAdded inserts no closing tags for it.
bool TTagAssist::finishTypedClosing(long caret) {
    TMemoSource& doc = *view_.MemoSource();
    // The user's own closing tag right after what "</" was completed with: it takes that one's
    // place ("</" + "div>" + "dl>" is "</dl>").
    if (completed_.doc == &doc && completed_.id == doc.DocumentId()) {
        // The byte position where the inserted completion ended: its start plus its UTF-8 length.
        const long end = completed_.start + static_cast<long>(completed_.text.size());
        // What the user typed after the completion, without the ">" at caret - 1.
        const QString name = end < caret ? textRange(end, caret - 1) : QString();
        if (!name.isEmpty() &&
            std::all_of(name.begin(), name.end(),
                        [](QChar c) {
                            return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' ||
                                   c == u'.';
                        }) &&
            textRange(completed_.start, end).toUtf8() == completed_.text &&
            textRange(completed_.start - 2, completed_.start) == QLatin1String("</")) {
            const long start = completed_.start;
            completed_ = {};
            replace(start, caret, name + QLatin1Char('>'));
            // The caret is read again, because the replacement changed the length of the text
            // before it.
            caret = view_.SendScintilla(Base::SCI_GETCURRENTPOS);
        }
    }
    completed_ = {};
    // Only a closing tag just ended asks for the window.
    const QString tail = textRange(std::max(0L, caret - 128), caret);
    const qsizetype open = tail.lastIndexOf(u"</");
    if (open < 0) {
        return false;
    }
    QList<qsizetype> typedLength;
    const QStringList typed = LeadingClosingTags(QStringView(tail).mid(open), &typedLength);
    if (typed.size() != 1 || open + typedLength.front() != tail.size()) {
        return false;
    }
    // The help's closing tags right after it for the elements it closes go: the user closed
    // them (or left them out) by hand.
    const long written = writtenAfter(caret);
    if (written <= 0) {
        // No help-written text follows, so the typed tag stands as it is.
        return true;
    }
    const Window w = window(caret);
    // The open elements come from the window without the typed tag, so the element that tag closes
    // is still open.
    const QStringList stack =
        ContextAt(QStringView(w.text).chopped(std::min(w.text.size(), typedLength.front())),
                  w.block)
            .open;
    const auto own = std::find_if(stack.rbegin(), stack.rend(), [&](const QString& name) {
        return name.compare(typed.front(), Qt::CaseInsensitive) == 0;
    });
    // The typed name closes no open element, so nothing of the help's is removed.
    if (own == stack.rend()) {
        return true;
    }
    QList<qsizetype> lengths;
    const QStringList following = LeadingClosingTags(textAfter(caret, written), &lengths);
    qsizetype matched = 0;
    long bytes = 0;
    // Goes from the innermost open element out to the typed one, taking the help's closing tags in
    // order where they match. With html, body, div, p open, a typed "</div>" and "</p></div>"
    // written after it, both are removed.
    for (auto it = stack.rbegin(); it != own + 1 && matched < following.size(); ++it) {
        if (following[matched].compare(*it, Qt::CaseInsensitive) == 0) {
            bytes += static_cast<long>(lengths[matched]);
            ++matched;
        }
    }
    if (bytes > 0) {
        // The caret stays at caret.
        replace(caret, caret + bytes, QString(), caret);
    }
    return true;
}

bool TTagAssist::maybeInTag(long pos) const {
    // Back from `pos` to the nearest "<" or ">": a ">" with no quote after it ends the tag
    // before, and the text stands between tags; anything else asks for the whole look.
    const long from = std::max(0L, pos - 1024);
    // Reads at most 1024 bytes back. "<p>hello" gives false at the ">", while '<a title=">"' gives
    // true, since a quote follows the ">".
    QByteArray bytes(static_cast<qsizetype>(pos - from) + 1, '\0');
    view_.SendScintilla(Base::SCI_GETTEXTRANGE, static_cast<int>(from), static_cast<int>(pos),
                        bytes.data());
    bytes.truncate(pos - from);
    bool quoted = false;
    for (qsizetype i = bytes.size(); i-- > 0;) {
        const char c = bytes[i];
        if (c == '<') {
            return true;
        }
        if (c == '>') {
            return quoted;
        }
        quoted = quoted || c == '"' || c == '\'';
    }
    return true;
}

void TTagAssist::clearListChoice() {
    // Scintilla makes a new list for every list it opens; the ones before go later.
    const auto lists = view_.findChildren<QListWidget*>();
    // The last visible list is taken as the one on show; clearing its row and selection leaves
    // nothing chosen.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        if ((*it)->isVisible()) {
            (*it)->setCurrentRow(-1);
            (*it)->clearSelection();
            return;
        }
    }
}

void TTagAssist::charAdded(int ch) {
    // Any typed character drops the names offered before.
    offered_.clear();
    unchosen_ = false;  // a name typed into an open list chooses by it
    const long caret = view_.SendScintilla(Base::SCI_GETCURRENTPOS);
    if (closeTags_ && caret > 0 &&
        view_.SendScintilla(Base::SCI_INDICATORVALUEAT, kWrittenIndicator,
                            static_cast<long>(caret - 1)) != 0) {
        markWritten(caret - 1, 1, false);  // what the user types is never the help's
    }
    if ((!closeTags_ && !complete_) || !htmlDocument()) {
        return;
    }
    // Only ">", "/", a space, a quote or an ASCII letter can start any help; anything else returns
    // here.
    if (ch != '>' && ch != '/' && ch != ' ' && ch != '"' && ch != '\'' &&
        !((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'))) {
        return;
    }
    // Only the characters that can start something are looked at, and only near the caret.
    if (ch != '>' && ch != '/') {
        // A letter matters only right after "<"; a quote right after "=".
        const int prev = static_cast<int>(
            view_.SendScintilla(Base::SCI_GETCHARAT, static_cast<unsigned long>(caret - 2)));
        const bool letter = ch != ' ' && ch != '"' && ch != '\'';
        if (!complete_ || (letter && prev != '<') || ((ch == '"' || ch == '\'') && prev != '=')) {
            return;
        }
    }
    // maybeInTag gets the position before the space, so the space itself is not scanned.
    if (ch == ' ' && !maybeInTag(caret - 1)) {
        return;  // a space between tags, most of what is typed: no list
    }
    TMemoSource& doc = *view_.MemoSource();
    if (ch == '>' || ch == '/') {
        if (!closeTags_) {
            return;
        }
        if (ch == '>') {
            if (finishTypedClosing(caret)) {
                return;
            }
            const Window w = window(caret);
            const long written = writtenAfter(caret);
            const QString after = textAfter(caret, std::max(256L, written));
            // The edit is used as: insert edit.insert in place of the first edit.replace
            // characters after the caret.
            const ClosingEdit edit = ClosingTagEdit(w.text, after, written, w.block);
            // With nothing to insert, or with the same text already following, the document is
            // left as it is.
            if (edit.insert.isEmpty() || QStringView(after).left(edit.replace) == edit.insert) {
                return;
            }
            // Its own undo step, after the one of the typed ">"; the caret stays.
            const long replaced = static_cast<long>(after.left(edit.replace).toUtf8().size());
            replace(caret, caret + replaced, edit.insert, caret);
            // The inserted tags are marked as written, so takeKey and finishTypedClosing can find
            // them later.
            markWritten(caret, static_cast<long>(edit.insert.toUtf8().size()), true);
        } else {
            // A typed "/" drops any earlier completion. A new one is recorded by buffer, id, start
            // byte and UTF-8 text, so finishTypedClosing can check that it is still there.
            completed_ = {};
            const Window w = window(caret);
            const QString completion =
                CloseCompletionFor(w.text, textAfter(caret, kWindowBytes), w.block);
            if (!completion.isEmpty()) {
                doc.InsertText(completion);
                completed_ = {&doc, doc.DocumentId(), caret, completion.toUtf8()};
            }
        }
        return;
    }
    const Window w = window(caret);
    qsizetype entered = 0;
    // entered is how many characters of the name are already typed; Scintilla matches the list
    // against that many.
    const QStringList names = CompletionFor(w.text, QChar(ch), &entered, w.block);
    if (names.isEmpty()) {
        return;
    }
    offered_ = names;
    // The names are joined with spaces, so space is the separator. The empty stop set means no
    // character closes the list, and a single name is not chosen by itself.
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
    if (entered == 0) {
        // Nothing typed to choose by: nothing is chosen until the user moves in the list or
        // types a letter.
        // Scintilla chooses the first name once this character is in: the choice is taken
        // back as soon as the event loop turns, and until then the keys do as if it were.
        unchosen_ = true;
        // Runs once the event loop turns, and only if nothing was chosen meanwhile and the list is
        // still open.
        QTimer::singleShot(0, this, [this] {
            if (unchosen_ && view_.SendScintilla(Base::SCI_AUTOCACTIVE) != 0) {
                clearListChoice();
            }
        });
    }
}

// Fills match with the byte ranges of the tag name under the caret and of its matching tag, or
// returns false.
bool TTagAssist::findMatch(Match& match) const {
    const long caret = view_.SendScintilla(Base::SCI_GETCURRENTPOS);
    {
        // Most of the time the caret is not in a tag name: a few bytes around it tell.
        const long from = std::max(0L, caret - 128);
        const QString near = textRange(from, caret);
        // A quick test on 128 bytes before the caret and 64 after it skips the full window scan
        // when the caret is not on a tag name.
        if (!TagNameAt(near + textAfter(caret, 64), near.size())) {
            return false;
        }
    }
    const Window w = window(caret);
    const long start = w.start;
    const QString& before = w.text;
    const QString after = textAfter(caret, kWindowBytes);
    const QString text = before + after;
    const auto found = MatchingTag(text, before.size(), w.block);
    const auto at = TagNameAt(text, before.size());
    if (!found || !at) {
        return false;
    }
    // Turns a character index in text into an engine byte position: w.start plus the prefix's
    // UTF-8 length. With w.start 1000 and text "é<p", index 1 gives 1002.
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
        // Clears through the engine of the document it was drawn in, which need not be the one the
        // view shows now.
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
    // The old highlight goes first, so a failed search leaves none.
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
    // Two half-open byte ranges: the name under the caret, then its match.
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

// Gives each range as its line, its character column in that line and its length; the length is
// the range's bytes.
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
        // The line's bytes before the range are decoded to count characters.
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
    // Goes to the start of the matching name, turned into a line and a character column for
    // SetCaret.
    const long pos = match.second[0];
    const int line = static_cast<int>(
        view_.SendScintilla(Base::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos)));
    const long lineStart =
        view_.SendScintilla(Base::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
    doc.SetCaret(line, static_cast<int>(textRange(lineStart, pos).size()));
    // The highlight is redone at once instead of waiting for the timer.
    UpdateMatch();
    return true;
}

}  // namespace tw
