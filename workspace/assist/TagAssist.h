#pragma once
// The help the editor gives while the user writes HTML by hand, in HTML pages (those coloured
// as HTML, and pages of HTML with server blocks: PHP, SSI, XHTML ... as the main window tells):
// the closing tag put after the caret when the ">" of an opening tag is typed, "</" completed
// with the innermost element still open, lists of element, attribute and value names to
// choose from (Scintilla's completion list; Escape closes it), and the tag matching the one
// whose name holds the caret, highlighted a moment after the caret stops and reached with
// GoToMatch.
//
// The help never leaves what the user did not type: typing the closing tag it wrote goes over
// it (Backspace steps back over what went over it; turning away to other text makes the typed
// part the user's own); a closing tag typed by hand right after the one "</" completed takes
// that one's place; a closing tag typed by hand ends the help's closing tags that follow for
// the elements it closes. A list that opens before any letter is typed has nothing chosen:
// Return and Tab then do what they do without it.
//
// Everything looks only at a window of text around the caret (kWindowBytes each way), and
// at most kLookBackBytes further back for the start of a comment, script, style or server
// block the window begins in, never at the whole document, so that typing costs the same on a
// page of any size. What is written goes through the document's editor operations, each as one
// undo step; the closing tags the help wrote carry a hidden indicator of their own, which
// moves with the text.
//
// Owns nothing but its timer; the view and the documents belong to the main window.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>
#include <functional>

#include "workspace/assist/TagScan.h"

class QKeyEvent;

namespace tw {

class TDCMemo;
class TMemoSource;

class TTagAssist : public QObject {
    Q_OBJECT
  public:
    static constexpr long kWindowBytes = 32 * 1024;
    // How far before the window the start of a block is looked for: a script, style, comment
    // or server block that began further back than this (a quarter of a megabyte of script
    // before the caret) is taken for markup. The look stops at the first opener it meets, a few
    // lines back on most pages (under a microsecond); over the whole bound, on a page with no
    // block in it, it costs about five scans of the window, some 0.2 ms (assist_bench:
    // BM_LookBackWithNoBlock), and only on the keys that ask for the context (">", "</", a
    // letter after "<", a space or a quote in a tag).
    static constexpr long kLookBackBytes = 256 * 1024;
    static constexpr int kMatchIndicator = 9;
    static constexpr int kWrittenIndicator = 10;  // the closing tags the help wrote
    static constexpr int kMatchDelayMs = 150;

    explicit TTagAssist(TDCMemo& view, QObject* parent = nullptr);

    void SetCloseTags(bool on);
    void SetCompletion(bool on);
    void SetMatchTag(bool on);
    bool CloseTags() const { return closeTags_; }
    bool Completion() const { return complete_; }
    bool MatchTag() const { return matchTag_; }

    // Which documents the help works in; at first those coloured as HTML.
    void SetHtmlPage(std::function<bool(const TMemoSource&)> isHtmlPage);

    // The names the completion list last offered (empty when none was shown).
    const QStringList& OfferedNames() const { return offered_; }

    // What the window before `pos` of the shown document begins in (for tests and benchmarks).
    BlockStart BlockBefore(long pos) const { return window(pos).block; }

    // Highlights the tag matching the one at the caret now (the timer does it after a move).
    void UpdateMatch();
    // The name ranges last highlighted, as (line, column, length) of the two names; empty
    // when none is.
    QList<std::array<int, 3>> Highlighted() const;
    // Moves the caret to the start of the matching tag's name. False when the caret is not in
    // a tag name or no match lies near enough.
    bool GoToMatch();

  private:
    bool takeKey(const QKeyEvent& event);
    void charAdded(int ch);
    bool htmlDocument() const;
    struct Window {
        QString text;  // from `start` to the position asked for
        long start = 0;
        BlockStart block;  // what `start` stands in
    };
    // The text from up to kWindowBytes before `pos` to `pos`, starting at a character.
    Window window(long pos) const;
    QString textAfter(long pos, long bytes) const;
    QString textRange(long from, long to) const;
    // The bytes right after `pos` that the help wrote.
    long writtenAfter(long pos) const;
    void markWritten(long from, long length, bool written);
    // Removes bytes [from, to) and writes `text` there, as one undo step; the caret ends at
    // `caret` of the text as it is then (-1: after `text`).
    void replace(long from, long to, const QString& text, long caret = -1);
    void moveCaret(long pos);
    // After a closing tag typed by hand: what the help wrote that it makes redundant goes.
    bool finishTypedClosing(long caret);
    void forgetTyping();
    void clearListChoice();
    // Whether `pos` may stand inside a tag: false only when it plainly stands between tags.
    bool maybeInTag(long pos) const;
    struct Match {
        long first[2];   // byte range of the name at the caret
        long second[2];  // byte range of the matching name
    };
    bool findMatch(Match& match) const;
    void clearHighlight();

    TDCMemo& view_;
    bool closeTags_ = true;
    bool complete_ = true;
    bool matchTag_ = true;
    std::function<bool(const TMemoSource&)> isHtmlPage_;
    QStringList offered_;
    QTimer matchTimer_;
    QPointer<TMemoSource> highlightedIn_;
    long highlighted_[2][2] = {{0, 0}, {0, 0}};
    bool hasHighlight_ = false;
    quint64 changes_ = 0;    // text changes of the shown document seen
    bool unchosen_ = false;  // the open list was opened before any letter was typed
    // A closing tag of the help's that the user is typing over: its start and where the
    // caret stands in it.
    struct Over {
        QPointer<TMemoSource> doc;
        quint64 id = 0;
        long start = -1;
        long at = -1;
        quint64 changes = 0;
    } over_;
    // The name and ">" that last completed a "</", while the user may type the name by hand.
    struct Completed {
        QPointer<TMemoSource> doc;
        quint64 id = 0;
        long start = -1;
        QByteArray text;
    } completed_;
};

}  // namespace tw
