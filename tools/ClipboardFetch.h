#pragma once
// The text another program offers on the X clipboard, fetched with an X connection of the
// fetch's own on a thread of its own, and never more of it than a limit. Qt's clipboard reads
// an offer whole, on the window's thread, before anyone can look at its size: a copy of
// 150 MiB in another program stopped the window for seconds and took half a gigabyte.
//
// ReadClipboardText is the fetch itself (it blocks; tests call it directly); TClipboardFetch
// runs it on a worker thread, one at a time, and hands what it found to the window's thread.

#include <QByteArray>
#include <QObject>

#include <atomic>
#include <functional>
#include <thread>

namespace tw {

// What an offer on the clipboard held.
struct FetchedText {
    enum class Kind {
        Text,     // text, in `utf8`
        NoText,   // nothing on the clipboard, or nothing that is text
        Secret,   // text a password manager marks as secret (not fetched)
        Failed,   // no X server, or the owner did not answer in time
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

// Reads the CLIPBOARD selection's text from the X server `display` (empty: $DISPLAY), taking
// at most `limit` bytes of it and stopping once more would come. `stop` calls the fetch off;
// `waitMs` is how long the owner may stay silent in any one step.
FetchedText ReadClipboardText(const QByteArray& display, qsizetype limit,
                              const std::atomic<bool>& stop, int waitMs = 5000);

// The start of `bytes` that ends on a whole UTF-8 character (a sequence cut at the end goes).
qsizetype WholeCharacters(QByteArrayView bytes);

// Runs ReadClipboardText on a worker thread. Fetch() while one runs calls it off and fetches
// again once it has stopped: an offer replaced in the meantime is gone from the clipboard
// anyway. `done` is called on the owner's thread with what was found (a fetch called off
// reports nothing); the text is its own, to be cut or added to without a copy.
class TClipboardFetch : public QObject {
  public:
    TClipboardFetch(QByteArray display, qsizetype limit, std::function<void(FetchedText)> done,
                    QObject* parent = nullptr);
    ~TClipboardFetch() override;  // calls off a fetch under way and waits for it to stop
    TClipboardFetch(const TClipboardFetch&) = delete;
    TClipboardFetch& operator=(const TClipboardFetch&) = delete;

    void Fetch();
    bool Busy() const { return worker_.joinable(); }

  private:
    void start();
    void finished(FetchedText text);

    QByteArray display_;
    qsizetype limit_;
    std::function<void(FetchedText)> done_;
    std::thread worker_;
    std::atomic<bool> stop_{false};
    bool again_ = false;
};

}  // namespace tw
