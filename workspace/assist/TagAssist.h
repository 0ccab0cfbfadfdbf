#pragma once
// The help the editor gives while the user writes HTML by hand, in documents coloured as HTML:
// the closing tag put after the caret when the ">" of an opening tag is typed, "</" completed
// with the innermost element still open, lists of element, attribute and value names to
// choose from (Scintilla's completion list; Escape closes it), and the tag matching the one
// whose name holds the caret, highlighted a moment after the caret stops and reached with
// GoToMatch.
//
// Everything looks only at a window of text around the caret (kWindowBytes each way), never
// at the whole document, so that typing costs the same on a page of any size. What is
// written goes through the document's editor operations, each as one undo step.
//
// Owns nothing but its timer; the view and the documents belong to the main window.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <array>

namespace tw {

class TDCMemo;
class TMemoSource;

class TTagAssist : public QObject {
    Q_OBJECT
  public:
    static constexpr long kWindowBytes = 32 * 1024;
    static constexpr int kMatchIndicator = 9;
    static constexpr int kMatchDelayMs = 150;

    explicit TTagAssist(TDCMemo& view, QObject* parent = nullptr);

    void SetCloseTags(bool on) { closeTags_ = on; }
    void SetCompletion(bool on);
    void SetMatchTag(bool on);
    bool CloseTags() const { return closeTags_; }
    bool Completion() const { return complete_; }
    bool MatchTag() const { return matchTag_; }

    // The names the completion list last offered (empty when none was shown).
    const QStringList& OfferedNames() const { return offered_; }

    // Highlights the tag matching the one at the caret now (the timer does it after a move).
    void UpdateMatch();
    // The name ranges last highlighted, as (line, column, length) of the two names; empty
    // when none is.
    QList<std::array<int, 3>> Highlighted() const;
    // Moves the caret to the start of the matching tag's name. False when the caret is not in
    // a tag name or no match lies near enough.
    bool GoToMatch();

  private:
    void charAdded(int ch);
    bool htmlDocument() const;
    // The text from up to kWindowBytes before `pos` to `pos`, starting at a character, and its
    // first byte's position.
    QString textBefore(long pos, long* start = nullptr) const;
    QString textAfter(long pos, long bytes) const;
    QString textRange(long from, long to) const;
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
    QStringList offered_;
    QTimer matchTimer_;
    QPointer<TMemoSource> highlightedIn_;
    long highlighted_[2][2] = {{0, 0}, {0, 0}};
    bool hasHighlight_ = false;
};

}  // namespace tw
