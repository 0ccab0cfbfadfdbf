#include "tools/ClipboardFetch.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace tw {

qsizetype WholeCharacters(QByteArrayView bytes) {
    // The last lead byte among the final four, and whether its sequence is all there.
    const qsizetype size = bytes.size();
    for (qsizetype i = size - 1; i >= 0 && i >= size - 4; --i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if ((byte & 0xC0) == 0x80) {
            continue;  // a continuation byte: look further back
        }
        const qsizetype length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        return i + length <= size ? size : i;
    }
    return size;
}

namespace {

// Where the bytes of an offer go as they are read: at most `limit` of them in all.
struct Intake {
    static constexpr qsizetype kHandOnBytes = kFetchPieceBytes;
    QByteArray bytes;     // read and not yet handed on
    qsizetype total = 0;  // read in all
    qsizetype limit = 0;
    bool cut = false;  // more came than the limit
    qsizetype announced = 0;
    // Takes what `bytes` holds (all or its start, leaving the rest); false calls the fetch off.
    // Empty: everything stays in `bytes`.
    std::function<bool(QByteArray&, qsizetype)> handOn;
};

// One X connection, a window of its own for the owner to write into, and the atoms it needs.
class SelectionConnection {
  public:
    SelectionConnection(const QByteArray& display, const std::atomic<bool>& stop, int waitMs)
        : stop_(stop), waitMs_(waitMs) {
        c_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
        if (xcb_connection_has_error(c_) != 0) {
            return;
        }
        const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
        window_ = xcb_generate_id(c_);
        const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, XCB_CW_EVENT_MASK,
                          &events);
        const char* const names[] = {"CLIPBOARD",
                                     "TARGETS",
                                     "UTF8_STRING",
                                     "INCR",
                                     "text/plain;charset=utf-8",
                                     "text/plain",
                                     "x-kde-passwordManagerHint",
                                     "TAGWRIGHT_CLIPBOARD"};
        xcb_intern_atom_cookie_t cookies[std::size(names)];
        for (size_t i = 0; i < std::size(names); ++i) {
            cookies[i] =
                xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
        }
        xcb_atom_t* into[] = {&clipboard_, &targets_, &utf8_,     &incr_,
                              &plainUtf8_, &plain_,   &password_, &property_};
        for (size_t i = 0; i < std::size(names); ++i) {
            xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookies[i], nullptr);
            *into[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
            std::free(reply);
        }
        ok_ = property_ != XCB_ATOM_NONE && clipboard_ != XCB_ATOM_NONE;
    }

    ~SelectionConnection() {
        std::free(lastReply_);
        // Destroying the window ends a transfer given up half-way: the owner's next write fails.
        if (window_ != 0 && xcb_connection_has_error(c_) == 0) {
            xcb_destroy_window(c_, window_);
            xcb_flush(c_);
        }
        xcb_disconnect(c_);
    }
    SelectionConnection(const SelectionConnection&) = delete;
    SelectionConnection& operator=(const SelectionConnection&) = delete;

    bool Ok() const { return ok_; }
    bool Stopped() const { return stop_.load(); }
    bool TimedOut() const { return timedOut_; }

    // The clipboard's offer in `target`, at most `limit` bytes of it (`cut` when it had more).
    // False when the owner refused the target, or did not answer.
    bool Convert(xcb_atom_t target, qsizetype limit, QByteArray& into, bool& cut,
                 xcb_atom_t* type = nullptr) {
        Intake intake;
        intake.limit = limit;
        intake.bytes = std::move(into);
        const bool ok = Convert(target, intake, type);
        into = std::move(intake.bytes);
        cut = intake.cut;
        return ok;
    }

    // The same, handing the bytes on as they come (see Intake).
    bool Convert(xcb_atom_t target, Intake& intake, xcb_atom_t* type = nullptr) {
        xcb_delete_property(c_, window_, property_);
        xcb_convert_selection(c_, window_, clipboard_, target, property_, XCB_CURRENT_TIME);
        xcb_flush(c_);
        bool refused = false;
        const bool notified = waitFor([&](const xcb_generic_event_t* event) {
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY) {
                return false;
            }
            const auto* notify = reinterpret_cast<const xcb_selection_notify_event_t*>(event);
            if (notify->requestor != window_ || notify->selection != clipboard_) {
                return false;
            }
            refused = notify->property == XCB_ATOM_NONE;
            return true;
        });
        if (!notified || refused) {
            return false;
        }
        // The size first: a property holds what it holds, and only `limit` of it is read.
        Property head = read(0, 0);
        if (!head.valid) {
            return false;
        }
        if (type) {
            *type = head.type;
        }
        if (head.type == incr_) {
            // The lower bound of the size, in the property itself.
            const Property bound = read(0, 4);
            if (bound.valid && bound.format == 32 && bound.data.size() >= 4) {
                quint32 size = 0;
                std::memcpy(&size, bound.data.data(), 4);
                intake.announced = size;
            }
            return incremental(intake);
        }
        intake.announced = head.bytesAfter;
        const bool whole = take(head.bytesAfter, intake);
        xcb_delete_property(c_, window_, property_);
        xcb_flush(c_);
        return whole;
    }

    // The targets the clipboard's owner offers; empty when it names none.
    QList<xcb_atom_t> Targets() {
        QByteArray list;
        bool cut = false;
        xcb_atom_t type = XCB_ATOM_NONE;
        if (!Convert(targets_, 64 * 1024, list, cut, &type) || type != XCB_ATOM_ATOM) {
            return {};
        }
        QList<xcb_atom_t> atoms;
        for (qsizetype at = 0; at + 4 <= list.size(); at += 4) {
            xcb_atom_t atom = 0;
            std::memcpy(&atom, list.constData() + at, 4);
            atoms.append(atom);
        }
        return atoms;
    }

    // The last property read is kept until the next read: what it holds is read in place.
    void FreeReply() {
        std::free(lastReply_);
        lastReply_ = nullptr;
    }

    xcb_atom_t Utf8() const { return utf8_; }
    xcb_atom_t PlainUtf8() const { return plainUtf8_; }
    xcb_atom_t Plain() const { return plain_; }
    xcb_atom_t PasswordHint() const { return password_; }

  private:
    struct Property {
        bool valid = false;
        xcb_atom_t type = XCB_ATOM_NONE;
        uint8_t format = 0;
        qsizetype bytesAfter = 0;
        QByteArrayView data;
    };

    // `length` bytes of the property from `offset` (both multiples of four), not deleted.
    Property read(qsizetype offset, qsizetype length) {
        Property p;
        std::free(lastReply_);
        lastReply_ = xcb_get_property_reply(
            c_,
            xcb_get_property(c_, 0, window_, property_, XCB_GET_PROPERTY_TYPE_ANY,
                             static_cast<uint32_t>(offset / 4),
                             static_cast<uint32_t>((length + 3) / 4)),
            nullptr);
        if (!lastReply_) {
            return p;
        }
        p.valid = true;
        p.type = lastReply_->type;
        p.format = lastReply_->format;
        p.bytesAfter = lastReply_->bytes_after;
        p.data = QByteArrayView(static_cast<const char*>(xcb_get_property_value(lastReply_)),
                                xcb_get_property_value_length(lastReply_));  // in bytes
        return p;
    }

    // Appends the property's `size` bytes, read a piece at a time, up to the intake's limit in
    // all, handing them on as they pile up. True unless called off.
    bool take(qsizetype size, Intake& intake) {
        constexpr qsizetype kRead = 256 * 1024;
        qsizetype offset = 0;
        while (offset < size && intake.total < intake.limit && !Stopped()) {
            const qsizetype want =
                std::min({kRead, size - offset, intake.limit - intake.total + 4});
            const Property piece = read(offset, want);
            if (!piece.valid || piece.data.isEmpty()) {
                break;
            }
            const qsizetype room = intake.limit - intake.total;
            const qsizetype kept = std::min(piece.data.size(), room);
            intake.bytes.append(piece.data.first(kept));
            intake.total += kept;
            intake.cut = intake.cut || piece.data.size() > room;
            offset += piece.data.size();
            if (intake.handOn && intake.bytes.size() >= Intake::kHandOnBytes &&
                !intake.handOn(intake.bytes, intake.announced)) {
                return false;
            }
        }
        intake.cut = intake.cut || (offset < size && intake.total >= intake.limit);
        return !Stopped();
    }

    // An offer sent in pieces (INCR): each piece is read and deleted, which asks for the
    // next; an empty piece ends it. Past the limit the transfer is given up.
    bool incremental(Intake& intake) {
        xcb_delete_property(c_, window_, property_);  // "go on"
        xcb_flush(c_);
        for (;;) {
            const bool arrived = waitFor([&](const xcb_generic_event_t* event) {
                if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
                    return false;
                }
                const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
                return notify->window == window_ && notify->atom == property_ &&
                       notify->state == XCB_PROPERTY_NEW_VALUE;
            });
            if (!arrived) {
                return false;
            }
            const Property head = read(0, 0);
            if (!head.valid) {
                return false;
            }
            if (head.bytesAfter == 0) {
                xcb_delete_property(c_, window_, property_);
                xcb_flush(c_);
                return true;  // the empty piece: all of it came
            }
            if (!take(head.bytesAfter, intake)) {
                return false;
            }
            if (intake.cut || intake.total >= intake.limit) {
                intake.cut = true;
                return true;  // given up: the window goes, and the owner's next write fails
            }
            xcb_delete_property(c_, window_, property_);
            xcb_flush(c_);
        }
    }

    // Waits for an event `wanted` accepts; false on a time-out, a lost connection or stop.
    template <typename Wanted>
    bool waitFor(Wanted wanted) {
        QElapsedTimer quiet;
        quiet.start();
        while (!Stopped()) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
                const bool found = wanted(event);
                std::free(event);
                if (found) {
                    return true;
                }
            }
            if (xcb_connection_has_error(c_) != 0) {
                return false;
            }
            const qint64 left = waitMs_ - quiet.elapsed();
            if (left <= 0) {
                timedOut_ = true;
                return false;
            }
            pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
            // A short slice, so that a stop is seen soon.
            ::poll(&fd, 1, static_cast<int>(std::min<qint64>(left, 50)));
        }
        return false;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t window_ = 0;
    bool ok_ = false;
    bool timedOut_ = false;
    const std::atomic<bool>& stop_;
    int waitMs_;
    xcb_get_property_reply_t* lastReply_ = nullptr;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE, targets_ = XCB_ATOM_NONE, incr_ = XCB_ATOM_NONE,
               property_ = XCB_ATOM_NONE, utf8_ = XCB_ATOM_NONE, plainUtf8_ = XCB_ATOM_NONE,
               plain_ = XCB_ATOM_NONE, password_ = XCB_ATOM_NONE;
};

}  // namespace

QByteArray TakeUtf8Piece(QByteArray& pending, bool last, bool cut) {
    qsizetype whole = pending.size();
    if (!last || cut) {
        whole = WholeCharacters(pending);  // the rest of a cut character may come next
    }
    if (!cut && whole > 0 && pending[whole - 1] == '\0') {
        --whole;  // a NUL some owners send to end the text: dropped at the end, kept elsewhere
    }
    QByteArray piece;
    if (whole == pending.size()) {
        piece = std::exchange(pending, QByteArray());
    } else {
        piece = pending.first(whole);
        pending.remove(0, whole);
    }
    if (last) {
        pending.clear();
    }
    // Invalid sequences replaced, as QString would have them.
    if (!QByteArrayView(piece).isValidUtf8()) {
        piece = QString::fromUtf8(piece).toUtf8();
    }
    return piece;
}

FetchedText ReadClipboardText(const QByteArray& display, qsizetype limit,
                              const std::atomic<bool>& stop, const TextSink& sink, int waitMs) {
    FetchedText result;
    SelectionConnection x(display, stop, waitMs);
    const auto failed = [&](FetchedText::Kind kind) {
        x.FreeReply();
        result.kind = x.Stopped() ? FetchedText::Kind::Stopped : kind;
        result.bytes.clear();
        result.cut = false;
        return result;
    };
    if (!x.Ok()) {
        return failed(FetchedText::Kind::Failed);
    }
    const QList<xcb_atom_t> targets = x.Targets();
    if (x.Stopped() || x.TimedOut()) {
        return failed(FetchedText::Kind::Failed);
    }
    // What a password manager copies for a moment is not fetched at all.
    if (targets.contains(x.PasswordHint())) {
        QByteArray hint;
        bool cut = false;
        if (x.Convert(x.PasswordHint(), 64, hint, cut) && hint.trimmed() == "secret") {
            return failed(FetchedText::Kind::Secret);
        }
    }
    // The text targets as Qt's clipboard takes them, UTF-8 first; Latin-1 last.
    struct Choice {
        xcb_atom_t target;
        bool latin1;
    };
    const Choice choices[] = {
        {x.Utf8(), false}, {x.PlainUtf8(), false}, {x.Plain(), false}, {XCB_ATOM_STRING, true}};
    for (const Choice& choice : choices) {
        // An owner that names no targets is asked for UTF-8 text all the same.
        if (choice.target == XCB_ATOM_NONE ||
            (!targets.isEmpty() && !targets.contains(choice.target)) ||
            (targets.isEmpty() && choice.target != x.Utf8())) {
            continue;
        }
        Intake intake;
        intake.limit = limit;
        intake.bytes.reserve(std::min<qsizetype>(limit, 2 * kFetchPieceBytes));
        bool handedOn = false;  // some of this target's text went to the sink
        const auto piece = [&](QByteArray& pending, bool last) {
            QByteArray text =
                choice.latin1 ? QString::fromLatin1(std::exchange(pending, QByteArray())).toUtf8()
                              : TakeUtf8Piece(pending, last, intake.cut);
            if (text.isEmpty()) {
                return true;
            }
            handedOn = true;
            return sink(std::move(text), intake.announced);
        };
        intake.handOn = [&](QByteArray& pending, qsizetype) { return piece(pending, false); };
        if (!x.Convert(choice.target, intake)) {
            if (x.Stopped() || x.TimedOut() || handedOn) {
                return failed(FetchedText::Kind::Failed);
            }
            continue;
        }
        x.FreeReply();
        if (!piece(intake.bytes, true)) {
            return failed(FetchedText::Kind::Failed);
        }
        result.kind = FetchedText::Kind::Text;
        result.cut = intake.cut;
        return result;
    }
    return failed(FetchedText::Kind::NoText);
}

FetchedText ReadClipboardText(const QByteArray& display, qsizetype limit,
                              const std::atomic<bool>& stop, int waitMs) {
    QByteArray bytes(FetchedText::kRoomBytes, '\0');
    FetchedText result = ReadClipboardText(
        display, limit, stop,
        [&](const QByteArray& piece, qsizetype) {
            bytes += piece;
            return true;
        },
        waitMs);
    if (result.kind == FetchedText::Kind::Text) {
        result.bytes = std::move(bytes);
    }
    return result;
}

TClipboardFetch::TClipboardFetch(QByteArray display, qsizetype limit,
                                 std::function<void(QByteArray, qsizetype)> piece,
                                 std::function<void(FetchedText)> done, QObject* parent)
    : QObject(parent),
      display_(std::move(display)),
      limit_(limit),
      piece_(std::move(piece)),
      done_(std::move(done)) {}

TClipboardFetch::~TClipboardFetch() {
    if (worker_.joinable()) {
        stop();
        worker_.join();
    }
}

void TClipboardFetch::Fetch() {
    if (worker_.joinable()) {
        stop();  // the offer it fetches is gone: the new one is fetched once it stops
        again_ = true;
        return;
    }
    start();
}

void TClipboardFetch::CallOff() {
    again_ = false;
    if (worker_.joinable()) {
        stop();
    }
}

void TClipboardFetch::stop() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
        pieces_.clear();
    }
    room_.notify_all();
}

void TClipboardFetch::start() {
    stop_ = false;
    worker_ = std::thread([this] {
        // Each piece waits for room: no more than kInFlight of them are held between the
        // threads, whatever the size of the offer.
        const auto sink = [this](QByteArray piece, qsizetype announced) {
            std::unique_lock<std::mutex> lock(mutex_);
            room_.wait(lock, [&] { return stop_.load() || pieces_.size() < kInFlight; });
            if (stop_) {
                return false;
            }
            pieces_.push_back({std::move(piece), announced});
            lock.unlock();
            QMetaObject::invokeMethod(
                this, [this] { takePieces(); }, Qt::QueuedConnection);
            return true;
        };
        FetchedText text = ReadClipboardText(display_, limit_, stop_, sink);
        QMetaObject::invokeMethod(
            this, [this, text = std::move(text)]() mutable { finished(std::move(text)); },
            Qt::QueuedConnection);
    });
}

void TClipboardFetch::takePieces() {
    for (;;) {
        Piece piece;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (pieces_.empty()) {
                return;
            }
            piece = std::move(pieces_.front());
            pieces_.pop_front();
        }
        room_.notify_all();
        if (piece_) {
            piece_(std::move(piece.utf8), piece.announced);
        }
    }
}

void TClipboardFetch::finished(FetchedText text) {
    worker_.join();
    const bool calledOff = stop_;
    if (again_) {
        again_ = false;
        start();
        return;
    }
    if (!calledOff && text.kind != FetchedText::Kind::Stopped && done_) {
        done_(std::move(text));
    }
}

}  // namespace tw
