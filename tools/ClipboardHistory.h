#pragma once
// The clipboard history buffer ClipbrdMemoSource1: every text put on the system clipboard while
// the program runs, by this program or any other, appended at its end.
//
// The rules: on each clipboard change that leaves text on the clipboard (and was not a copy or
// cut made from this buffer itself), the caret goes to the end of the buffer, a line break
// follows when the buffer already holds text, and the clipboard text is added there exactly
// as copied (tabs, line breaks of any kind and a trailing break kept), collecting no undo: as
// one update, except another program's copy fetched on X, which grows at the end in pieces as
// it comes (each an update) so that it is never held twice. A copy or cut from the buffer is
// not added again; a clipboard holding no text (a picture, or nothing), or text a password
// manager marks as secret, adds nothing.
//
// The history is bounded: at most kHistoryMaxBytes bytes (as UTF-8) and kHistoryMaxEntries
// entries; the oldest entries are dropped first to make room (as a copy coming in pieces
// grows, too). A single copy larger than the bound is kept cut, with a line saying so; of
// another program's copy no more than the bound is ever fetched, and never on the window's
// thread. A copy that stops coming before its end (the clipboard changed meanwhile, or its
// program stopped sending) keeps what came, with a line saying so.
//
// Owns the buffer, which keeps no colouring (one byte of memory for each byte of text); the
// clipboard is the application's. The buffer has no view until the history window first shows
// it. Appending costs the same however long the history has grown: nothing here reads the
// whole text.

#include <QByteArray>
#include <QObject>
#include <QString>

#include <deque>
#include <memory>

class QClipboard;
class QMimeData;

namespace tw {

class TClipboardFetch;
class TDCMemo;
class TMemoSource;
struct FetchedText;

inline constexpr qsizetype kHistoryMaxBytes = qsizetype(16) * 1024 * 1024;
inline constexpr qsizetype kHistoryMaxEntries = 1000;
// The type a password manager adds to what it copies, and the value that marks it secret.
inline constexpr const char* kPasswordManagerHint = "x-kde-passwordManagerHint";

// How a copy ended, for the line under an entry that keeps only its start.
enum class CopyEnd {
    Whole,     // all of it came (and it was larger than the bound)
    Longer,    // a fetch stopped past the bound: the copy went on
    Replaced,  // it stopped coming (replaced on the clipboard, or its program stopped sending)
};

// What an entry of `utf8` becomes in a history of at most `maxBytes` bytes: itself when it
// fits, else its start (whole characters) and a line saying that the copy was cut, all within
// `maxBytes`. `lineBreak` is the history's line break. `longer`: `utf8` is only the start of
// a copy that went on (a fetch stops past the bound), and the line says so.
QByteArray HistoryEntry(const QByteArray& utf8, qsizetype maxBytes, const QByteArray& lineBreak,
                        bool longer = false);

// Where HistoryEntry cuts a copy that does not fit, and what follows the kept start (the line
// break and the line saying so). `copySize`: the copy's size when `utf8` is only its start
// (negative: utf8's size).
struct EntryCut {
    qsizetype kept = 0;
    QByteArray note;
};
EntryCut CutEntry(QByteArrayView utf8, qsizetype maxBytes, const QByteArray& lineBreak, CopyEnd end,
                  qsizetype copySize = -1);

// Where the entries lie in the history's text, and what makes room for a new one: the text is
// the entries joined by line breaks, each entry held as its size in bytes.
class THistoryRoom {
  public:
    THistoryRoom(qsizetype maxBytes, qsizetype maxEntries)
        : maxBytes_(maxBytes), maxEntries_(maxEntries) {}

    // What adding an entry of `bytes` bytes (a HistoryEntry, at most the bound) to a text of
    // `held` bytes takes: the bytes to drop from the front (whole oldest entries, and the break
    // in front of the first one kept), and whether a line break goes before the new entry. The
    // entries are updated as if done. A text changed by hand since the last entry came is
    // taken as it now is, the difference counted to its oldest entries.
    struct Plan {
        qsizetype dropFront = 0;
        bool lineBreak = false;
    };
    Plan Add(qsizetype held, qsizetype bytes, qsizetype lineBreakBytes);
    // The newest entry grows by `more` bytes (shrinks when negative), to at most the bound:
    // the bytes to drop from the front to make room (whole oldest entries, never the newest).
    qsizetype Grow(qsizetype held, qsizetype more);

    qsizetype Entries() const { return qsizetype(sizes_.size()); }

  private:
    void takeAsHeld(qsizetype held);

    qsizetype maxBytes_;
    qsizetype maxEntries_;
    qsizetype lineBreak_ = 1;      // bytes of the break between entries
    qsizetype total_ = 0;          // the text's size as the entries make it
    std::deque<qsizetype> sizes_;  // each entry's bytes without the break before it, oldest first
};

class TClipboardHistory : public QObject {
    Q_OBJECT
  public:
    // Watches `clipboard` from now until destroyed. `view` is the editor view the buffer is
    // shown in (it may be attached later); nullptr: a buffer of its own.
    explicit TClipboardHistory(QClipboard* clipboard, TDCMemo* view = nullptr,
                               QObject* parent = nullptr);
    ~TClipboardHistory() override;

    TMemoSource& Buffer() { return *buffer_; }

    // Adds `text` at the end of the history as its own entry (rule 2), within the bound.
    void Append(const QString& text);

    // Another program's copy as it comes (the fetch hands it over in pieces): the first piece
    // starts an entry at the end, each next one grows it there, the oldest entries dropped to
    // make room as it grows; past the bound nothing more is added. `announced`: the size the
    // offer announced, for room made once in advance. EndPieces finishes the entry, cut with a
    // line saying so when the copy went past the bound (`longer`: it went on beyond what was
    // fetched); a copy that stopped coming before its end (replaced, or its program stopped
    // sending) is finished by StopPieces, with a line saying so. Nothing without an entry.
    void AppendPiece(QByteArrayView utf8, qsizetype announced);
    void EndPieces(bool longer);
    void StopPieces();
    bool Incoming() const { return incoming_; }
    // The bytes (UTF-8) and entries the history holds now.
    qsizetype HeldBytes() const;
    qsizetype Entries() const { return room_.Entries(); }

    // Copy and cut of the buffer's marked block: the text goes on the clipboard without
    // being added to the history again.
    void CopyToClipboard();
    void CutToClipboard();

    // The clipboard changed (its change signal). On X another program's offer is fetched
    // on a thread of its own, never more than the bound of it (see ClipboardFetch.h), and
    // added when it has come; elsewhere, and for this program's own copies, at once.
    void ClipboardChanged();
    // A fetch of another program's offer is under way.
    bool Fetching() const;

  private:
    void appendEntry(QByteArray bytes, qsizetype start, bool longer);
    void fetched(const FetchedText& text);
    void endPieces(CopyEnd end);
    // The front drop widened to whole characters of a text changed by hand.
    qsizetype wholeFront(qsizetype front) const;

    std::unique_ptr<TClipboardFetch> fetch_;  // on X only, made by the first change
    QClipboard* clipboard_;
    TMemoSource* buffer_;
    int ownChange_ = 0;                   // > 0 while the buffer itself fills the clipboard
    const QMimeData* ownData_ = nullptr;  // what that left on the clipboard
    THistoryRoom room_{kHistoryMaxBytes, kHistoryMaxEntries};
    // The entry coming in pieces: its bytes in the buffer so far, and those of the copy.
    bool incoming_ = false;
    qsizetype incomingHeld_ = 0;
    qsizetype incomingCopy_ = 0;
    qsizetype reserved_ = 0;  // the room made for it
};

}  // namespace tw
