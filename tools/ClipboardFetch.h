#pragma once
// The text another program offers on the X clipboard, fetched with an X connection of the
// fetch's own on a thread of its own, and never more of it than a limit. Qt's clipboard reads
// an offer whole, on the window's thread, before anyone can look at its size: a copy of
// 150 MiB in another program stopped the window for seconds and took half a gigabyte.
//
// ReadClipboardText is the fetch itself (it blocks; tests call it directly); TClipboardFetch
// runs it on a worker thread, one at a time, and hands the text to the window's thread in
// pieces as it comes.

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace tw {

// What an offer on the clipboard held.
struct FetchedText {
    enum class Kind {
        Text,     // text, in `utf8`
        NoText,   // nothing on the clipboard, or nothing that is text
        Secret,   // text a password manager marks as secret (not fetched)
        Failed,   // no X server, or the owner did not answer in time (perhaps after some text)
        Stopped,  // the fetch was called off
    };
    Kind kind = Kind::NoText;
    // The text as UTF-8 (invalid sequences replaced, as QString would), starting at
    // kRoomBytes: the bytes before it are free for a line break to go in front without a copy.
    QByteArray bytes;
    // The offer went on past the limit: `bytes` holds only its start (whole characters).
    bool cut = false;

    static constexpr qsizetype kRoomBytes = 2;
    QByteArrayView Utf8() const {
        return bytes.size() < kRoomBytes ? QByteArrayView()
                                         : QByteArrayView(bytes).sliced(kRoomBytes);
    }
};

// The size of the pieces the text is handed on in.
inline constexpr qsizetype kFetchPieceBytes = qsizetype(256) * 1024;

// Takes the text as it is read: the next piece (UTF-8, whole characters, invalid sequences
// replaced as QString would), and the size the offer announced (the property's size, or the
// lower bound an offer in pieces gives). False calls the fetch off.
using TextSink = std::function<bool(QByteArray piece, qsizetype announced)>;

// Reads the CLIPBOARD selection's text from the X server `display` (empty: $DISPLAY), taking
// at most `limit` bytes of it and stopping once more would come, and hands it to `sink` in
// pieces of about kFetchPieceBytes as it comes (the result's `bytes` stay empty; a failure
// after some pieces were handed on is a failure all the same). `stop` calls the fetch off;
// `waitMs` is how long the owner may stay silent in any one step.
FetchedText ReadClipboardText(const QByteArray& display, qsizetype limit,
                              const std::atomic<bool>& stop, const TextSink& sink,
                              int waitMs = 5000);
// The same, the text collected whole in the result's `bytes`.
FetchedText ReadClipboardText(const QByteArray& display, qsizetype limit,
                              const std::atomic<bool>& stop, int waitMs = 5000);

// The start of `bytes` that ends on a whole UTF-8 character (a sequence cut at the end goes).
qsizetype WholeCharacters(QByteArrayView bytes);

// Takes from `pending` (the bytes of an offer read so far) the piece that can be handed on
// now: whole characters, invalid sequences replaced; what the next bytes may still complete
// (a character cut at the end, a NUL that may be the one some owners send to end the text)
// stays in `pending`. `last`: no more bytes come (a cut character or a final NUL goes);
// `cut`: the offer went on past what was read, so its last bytes are text, not an end mark.
QByteArray TakeUtf8Piece(QByteArray& pending, bool last, bool cut);

// Runs ReadClipboardText on a worker thread, handing the text to the owner's thread in pieces
// as it comes, at most kInFlight of them waiting at a time (the whole text is never held on
// its way). Fetch() while one runs calls it off and fetches again once it has stopped: an
// offer replaced in the meantime is gone from the clipboard anyway. On the owner's thread,
// `piece` is called with each piece and the size the offer announced; `done` with how the
// fetch ended (its text came in pieces). A fetch called off reports nothing more.
class TClipboardFetch : public QObject {
  public:
    TClipboardFetch(QByteArray display, qsizetype limit,
                    std::function<void(QByteArray, qsizetype)> piece,
                    std::function<void(FetchedText)> done, QObject* parent = nullptr);
    ~TClipboardFetch() override;  // calls off a fetch under way and waits for it to stop
    TClipboardFetch(const TClipboardFetch&) = delete;
    TClipboardFetch& operator=(const TClipboardFetch&) = delete;

    void Fetch();
    void CallOff();  // the fetch under way, if any, is called off and not started again
    bool Busy() const { return worker_.joinable(); }

    static constexpr size_t kInFlight = 2;

  private:
    struct Piece {
        QByteArray utf8;
        qsizetype announced = 0;
    };
    void start();
    void stop();
    void takePieces();
    void finished(FetchedText text);

    QByteArray display_;
    qsizetype limit_;
    std::function<void(QByteArray, qsizetype)> piece_;
    std::function<void(FetchedText)> done_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool again_ = false;
    std::mutex mutex_;
    std::condition_variable room_;  // a piece was taken, or the fetch was called off
    std::deque<Piece> pieces_;
};

}  // namespace tw
