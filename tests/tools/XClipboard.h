#pragma once
// A real X clipboard for the clipboard history's tests: a virtual X server (Xvfb) started by the
// test, and an owner of the clipboard as another program would be, written with xcb so that it
// can offer a copy of any size without holding it: it answers TARGETS and its text target
// (in pieces, INCR, past 64 KiB), and a password manager's mark when asked to.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "tests/support/Wait.h"

namespace tw::test {

// Xvfb on a display number it picks itself, for the life of the object.
class VirtualX {
  public:
    VirtualX() {
        server_.setProgram(QStringLiteral("Xvfb"));
        // -displayfd 1: the server writes the display it took to its output once it is ready;
        // -noreset: it does not start over (refusing connections meanwhile) each time its last
        // client leaves.
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("320x240x24")});
        server_.start();
        if (!server_.waitForStarted(10000)) {
            why_ = QStringLiteral("Xvfb did not start: ") + server_.errorString();
            return;
        }
        const bool ready = WaitFor(
            [&] { return server_.canReadLine() || server_.state() != QProcess::Running; }, 30000);
        const QByteArray number = server_.readLine().trimmed();
        if (!ready || number.isEmpty()) {
            why_ = QStringLiteral("Xvfb named no display: ") +
                   QString::fromLocal8Bit(server_.readAllStandardError());
            return;
        }
        display_ = ":" + number;
    }
    ~VirtualX() {
        if (server_.state() != QProcess::NotRunning) {
            server_.terminate();
            if (!server_.waitForFinished(10000)) {
                server_.kill();
                server_.waitForFinished(5000);
            }
        }
    }
    VirtualX(const VirtualX&) = delete;
    VirtualX& operator=(const VirtualX&) = delete;

    QByteArray Display() const { return display_; }
    QString Why() const { return why_; }  // empty when the server runs

  private:
    QProcess server_;
    QByteArray display_;
    QString why_;
};

// The byte at `offset` of the test's large copies: lines of 63 letters, each letter its offset.
inline char CopyByteAt(qint64 offset) {
    return offset % 64 == 63 ? '\n' : static_cast<char>('a' + offset % 26);
}
inline QByteArray CopyBytes(qint64 offset, qint64 count) {
    QByteArray bytes(count, '\0');
    for (qint64 i = 0; i < count; ++i) {
        bytes[i] = CopyByteAt(offset + i);
    }
    return bytes;
}

// Who owns the clipboard on `display` now (0: no one).
inline xcb_window_t ClipboardOwner(const QByteArray& display) {
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    xcb_window_t owner = 0;
    if (xcb_connection_has_error(c) == 0) {
        xcb_intern_atom_reply_t* atom =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 9, "CLIPBOARD"), nullptr);
        if (atom) {
            xcb_get_selection_owner_reply_t* reply =
                xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr);
            owner = reply ? reply->owner : 0;
            std::free(reply);
            std::free(atom);
        }
    }
    xcb_disconnect(c);
    return owner;
}

// What the owner offers.
struct Offer {
    QByteArray target = "UTF8_STRING";  // the text's target ("STRING": Latin-1; "image/png")
    QByteArray text;                    // a text given whole, or ...
    qint64 size = 0;                    // ... `size` bytes of CopyBytes
    bool secret = false;                // marked by a password manager
};

// Owns the clipboard on `display` and answers requests until another program takes it or the
// process ends. Returns an exit code.
inline int OwnClipboard(const QByteArray& display, const Offer& offer) {
    xcb_connection_t* c = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(c) != 0) {
        std::fprintf(stderr, "no X connection to %s (%d)\n", display.constData(),
                     xcb_connection_has_error(c));
        return 10;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, screen->root_visual, 0, nullptr);
    const auto atom = [&](const QByteArray& name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.constData()),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    const xcb_atom_t clipboard = atom("CLIPBOARD"), targets = atom("TARGETS"), incr = atom("INCR"),
                     hint = atom("x-kde-passwordManagerHint"),
                     target = offer.target == "STRING" ? xcb_atom_t{XCB_ATOM_STRING}
                                                       : atom(offer.target);
    const qint64 size = offer.text.isEmpty() ? offer.size : offer.text.size();
    const auto bytesAt = [&](qint64 offset, qint64 count) {
        return offer.text.isEmpty() ? CopyBytes(offset, count) : offer.text.mid(offset, count);
    };
    constexpr qint64 kPiece = 64 * 1024;

    xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
    xcb_flush(c);

    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property;
        qint64 sent;
    };
    std::vector<Transfer> transfers;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7F;
        if (type == 0) {
            // An error: a requestor's window that is gone ends its transfer.
            const auto* error = reinterpret_cast<xcb_generic_error_t*>(event);
            std::erase_if(transfers,
                          [&](const Transfer& t) { return t.requestor == error->resource_id; });
        } else if (type == XCB_SELECTION_CLEAR) {
            std::free(event);
            break;
        } else if (type == XCB_SELECTION_REQUEST) {
            const auto* request = reinterpret_cast<xcb_selection_request_event_t*>(event);
            xcb_atom_t property =
                request->property == XCB_ATOM_NONE ? request->target : request->property;
            if (request->target == targets) {
                std::vector<xcb_atom_t> list{targets, target};
                if (offer.secret) {
                    list.push_back(hint);
                }
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                    XCB_ATOM_ATOM, 32, static_cast<uint32_t>(list.size()),
                                    list.data());
            } else if (request->target == hint && offer.secret) {
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                    XCB_ATOM_STRING, 8, 6, "secret");
            } else if (request->target == target && size <= kPiece) {
                const QByteArray all = bytesAt(0, size);
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, target,
                                    8, static_cast<uint32_t>(all.size()), all.constData());
            } else if (request->target == target) {
                const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
                xcb_change_window_attributes(c, request->requestor, XCB_CW_EVENT_MASK, &events);
                const auto announced = static_cast<uint32_t>(std::min<qint64>(size, 0x7fffffff));
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, request->requestor, property, incr,
                                    32, 1, &announced);
                transfers.push_back({request->requestor, property, 0});
            } else {
                property = XCB_ATOM_NONE;
            }
            xcb_selection_notify_event_t notify{};
            notify.response_type = XCB_SELECTION_NOTIFY;
            notify.time = request->time;
            notify.requestor = request->requestor;
            notify.selection = request->selection;
            notify.target = request->target;
            notify.property = property;
            xcb_send_event(c, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&notify));
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(event);
            auto it = std::find_if(transfers.begin(), transfers.end(), [&](const Transfer& t) {
                return t.requestor == notify->window && t.property == notify->atom;
            });
            if (notify->state == XCB_PROPERTY_DELETE && it != transfers.end()) {
                // The requestor took the last piece: the next one, or the empty end.
                const QByteArray piece = bytesAt(it->sent, std::min(kPiece, size - it->sent));
                xcb_change_property(c, XCB_PROP_MODE_REPLACE, it->requestor, it->property, target,
                                    8, static_cast<uint32_t>(piece.size()), piece.constData());
                it->sent += piece.size();
                if (piece.isEmpty()) {
                    transfers.erase(it);
                }
            }
        }
        std::free(event);
        xcb_flush(c);
    }
    xcb_disconnect(c);
    return 0;
}

// The arguments of an owner child task for `offer`, and the offer they give back.
inline QStringList OfferArguments(const QByteArray& display, const Offer& offer) {
    return {QString::fromLatin1(display), QString::fromLatin1(offer.target),
            QString::fromLatin1(offer.text.toBase64()), QString::number(offer.size),
            offer.secret ? QStringLiteral("secret") : QStringLiteral("plain")};
}
inline Offer OfferFromArguments(const QStringList& args) {
    Offer offer;
    offer.target = args.value(1).toLatin1();
    offer.text = QByteArray::fromBase64(args.value(2).toLatin1());
    offer.size = args.value(3).toLongLong();
    offer.secret = args.value(4) == QLatin1String("secret");
    return offer;
}

}  // namespace tw::test
