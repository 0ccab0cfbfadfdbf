#include "tools/ClipboardFetch.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

#include <poll.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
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
            return incremental(limit, into, cut);
        }
        const bool whole = take(head.bytesAfter, limit, into, cut);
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

    // Appends the property's `size` bytes, read a piece at a time, up to `limit` in all. True
    // when all of it fit.
    bool take(qsizetype size, qsizetype limit, QByteArray& into, bool& cut) {
        constexpr qsizetype kPiece = 256 * 1024;
        qsizetype offset = 0;
        while (offset < size && into.size() < limit && !Stopped()) {
            const qsizetype want = std::min({kPiece, size - offset, limit - into.size() + 4});
            const Property piece = read(offset, want);
            if (!piece.valid || piece.data.isEmpty()) {
                break;
            }
            const qsizetype room = limit - into.size();
            into.append(piece.data.first(std::min(piece.data.size(), room)));
            cut = cut || piece.data.size() > room;
            offset += piece.data.size();
        }
        cut = cut || (offset < size && into.size() >= limit);
        return !Stopped();
    }

    // An offer sent in pieces (INCR): each piece is read and deleted, which asks for the
    // next; an empty piece ends it. Past the limit the transfer is given up.
    bool incremental(qsizetype limit, QByteArray& into, bool& cut) {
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
            take(head.bytesAfter, limit, into, cut);
            if (Stopped()) {
                return false;
            }
            if (cut || into.size() >= limit) {
                cut = true;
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

// Text as UTF-8 with invalid sequences replaced, as QString would have it.
void MakeValidUtf8(QByteArray& bytes) {
    const QByteArrayView text = QByteArrayView(bytes).sliced(FetchedText::kRoomBytes);
    if (text.isValidUtf8()) {
        return;
    }
    bytes = QByteArray(FetchedText::kRoomBytes, '\0') + QString::fromUtf8(text).toUtf8();
}

}  // namespace

FetchedText ReadClipboardText(const QByteArray& display, qsizetype limit,
                              const std::atomic<bool>& stop, int waitMs) {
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
        QByteArray bytes(FetchedText::kRoomBytes, '\0');
        bytes.reserve(FetchedText::kRoomBytes + std::min<qsizetype>(limit, 1 << 20));
        bool cut = false;
        if (!x.Convert(choice.target, FetchedText::kRoomBytes + limit, bytes, cut)) {
            if (x.Stopped() || x.TimedOut()) {
                return failed(FetchedText::Kind::Failed);
            }
            continue;
        }
        x.FreeReply();
        if (choice.latin1) {
            bytes =
                QByteArray(FetchedText::kRoomBytes, '\0') +
                QString::fromLatin1(QByteArrayView(bytes).sliced(FetchedText::kRoomBytes)).toUtf8();
        } else {
            if (cut) {
                bytes.truncate(WholeCharacters(bytes));
            } else if (bytes.endsWith('\0')) {
                bytes.chop(1);  // a terminating NUL some owners send
            }
            MakeValidUtf8(bytes);
        }
        result.kind = FetchedText::Kind::Text;
        result.bytes = std::move(bytes);
        result.cut = cut;
        return result;
    }
    return failed(FetchedText::Kind::NoText);
}

TClipboardFetch::TClipboardFetch(QByteArray display, qsizetype limit,
                                 std::function<void(FetchedText)> done, QObject* parent)
    : QObject(parent), display_(std::move(display)), limit_(limit), done_(std::move(done)) {}

TClipboardFetch::~TClipboardFetch() {
    if (worker_.joinable()) {
        stop_ = true;
        worker_.join();
    }
}

void TClipboardFetch::Fetch() {
    if (worker_.joinable()) {
        stop_ = true;  // the offer it fetches is gone: the new one is fetched once it stops
        again_ = true;
        return;
    }
    start();
}

void TClipboardFetch::start() {
    stop_ = false;
    worker_ = std::thread([this] {
        FetchedText text = ReadClipboardText(display_, limit_, stop_);
        QMetaObject::invokeMethod(
            this, [this, text = std::move(text)]() mutable { finished(std::move(text)); },
            Qt::QueuedConnection);
    });
}

void TClipboardFetch::finished(FetchedText text) {
    worker_.join();
    if (again_) {
        again_ = false;
        start();
        return;
    }
    if (text.kind != FetchedText::Kind::Stopped && done_) {
        done_(std::move(text));
    }
}

}  // namespace tw
