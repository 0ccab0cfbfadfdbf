#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTimer>

#include <atomic>

#include "tests/support/ChildTask.h"
#include "tests/support/Wait.h"
#include "tests/tools/XClipboard.h"
#include "tools/ClipboardFetch.h"
#include "tools/ClipboardHistory.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

using test::Offer;
using test::VirtualX;

// Another program owning the clipboard: test::OwnClipboard in a process of its own.
TW_CHILD_TASK(OwnClipboard) {
    return test::OwnClipboard(args.value(0).toLatin1(), test::OfferFromArguments(args));
}

// Xvfb is one of the test packages: only a machine without them skips, never CI.
#define TW_NEEDS_X(x)                                              \
    if (!(x).Why().isEmpty()) {                                    \
        if (qEnvironmentVariable("CI") == QLatin1String("true")) { \
            FAIL() << (x).Why().toStdString();                     \
        }                                                          \
        GTEST_SKIP() << (x).Why().toStdString();                   \
    }

// An offer made by another process for as long as the object lives.
class OfferingProcess {
  public:
    OfferingProcess(const QByteArray& display, const Offer& offer) : display_(display) {
        process_ = test::StartChildTask("OwnClipboard", test::OfferArguments(display, offer));
    }
    ~OfferingProcess() {
        process_->kill();
        process_->waitForFinished(10000);
        // Gone with its process: the next offer starts from an empty clipboard.
        test::WaitFor([&] { return test::ClipboardOwner(display_) == 0; }, 10000);
    }
    OfferingProcess(const OfferingProcess&) = delete;
    OfferingProcess& operator=(const OfferingProcess&) = delete;

    bool Owns() {
        return test::WaitFor([&] { return test::ClipboardOwner(display_) != 0; }, 20000);
    }

  private:
    QByteArray display_;
    std::unique_ptr<QProcess> process_;
};

TEST(WholeCharacters, ACharacterCutAtTheEndGoes) {
    struct Case {
        QByteArray bytes;
        qsizetype whole;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"ab\xc3\xa9", 4},            // é whole
        {"ab\xc3", 2},                // é cut after its lead byte
        {"ab\xe2\x82", 2},            // € cut inside
        {"ab\xe2\x82\xac", 5},        // € whole
        {"a\xf0\x9f\x98", 1},         // an emoji's three of four
        {"a\xf0\x9f\x98\x80", 5},     // and all four
        {"\x80\x80\x80\x80\x80", 5},  // no lead byte to judge by: left as it is
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WholeCharacters(c.bytes), c.whole) << c.bytes.toHex().toStdString();
    }
}

// The fetch hands the text on in pieces as it is read: a piece read up to the middle of a
// character keeps that character back for the next one; a NUL at the very end of an offer (the
// end mark some owners send) is dropped, elsewhere kept; invalid sequences are replaced.
TEST(TakeUtf8Piece, HandsOnWholeCharacters) {
    struct Case {
        QByteArray pending;
        bool last;
        bool cut;
        QByteArray piece;
        QByteArray left;
    };
    const Case cases[] = {
        {"abc", false, false, "abc", ""},
        {"ab\xe2\x82", false, false, "ab", "\xe2\x82"},        // € cut inside: kept back
        {"\xe2\x82\xac!", false, false, "\xe2\x82\xac!", ""},  // and whole with the next bytes
        {"a\xf0\x9f\x98", false, false, "a", "\xf0\x9f\x98"},
        // The offer ended there: replaced, as QString does.
        {"ab\xe2\x82", true, false, QString::fromUtf8("ab\xe2\x82").toUtf8(), ""},
        {"ab\xe2\x82", true, true, "ab", ""},  // the fetch stopped there: the half goes
        {QByteArray("ab\0", 3), false, false, "ab", QByteArray("\0", 1)},  // may be the end mark
        {QByteArray("ab\0", 3), true, false, "ab", ""},                    // and was
        {QByteArray("\0b", 2), false, false, QByteArray("\0b", 2), ""},    // text, not a mark
        {QByteArray("ab\0", 3), false, true, QByteArray("ab\0", 3), ""},   // the copy went on
        {"a\xff"
         "b",
         false, false,
         "a\xef\xbf\xbd"
         "b",
         ""},
    };
    for (const Case& c : cases) {
        QByteArray pending = c.pending;
        const QByteArray piece = TakeUtf8Piece(pending, c.last, c.cut);
        EXPECT_EQ(piece.toHex().toStdString(), c.piece.toHex().toStdString())
            << c.pending.toHex().toStdString();
        EXPECT_EQ(pending.toHex().toStdString(), c.left.toHex().toStdString())
            << c.pending.toHex().toStdString();
    }
}

// The fetch takes what another program offers, as Qt's clipboard would give it as text: UTF-8
// as it is (invalid sequences replaced), Latin-1 converted, a secret or a picture not at all,
// an offer in pieces put together, and a long one only up to the limit, in whole characters.
TEST(ClipboardFetch, TakesAnotherProgramsOfferUpToTheLimit) {
    VirtualX x;
    TW_NEEDS_X(x);
    constexpr qsizetype kLimit = 1024 * 1024;
    struct Case {
        const char* name;
        Offer offer;
        FetchedText::Kind kind;
        QByteArray text;
        bool cut;
    };
    const Case cases[] = {
        {"utf-8",
         {"UTF8_STRING", "h\xc3\xa9llo\tworld\r\nend\n"},
         FetchedText::Kind::Text,
         "h\xc3\xa9llo\tworld\r\nend\n",
         false},
        {"markup stays text",
         {"UTF8_STRING", "<b>bold</b>"},
         FetchedText::Kind::Text,
         "<b>bold</b>",
         false},
        {"latin-1", {"STRING", "caf\xe9"}, FetchedText::Kind::Text, "caf\xc3\xa9", false},
        {"invalid utf-8",
         {"UTF8_STRING",
          "a\xff"
          "b"},
         FetchedText::Kind::Text,
         "a\xef\xbf\xbd"
         "b",
         false},
        {"secret", {"UTF8_STRING", "hunter2", 0, true}, FetchedText::Kind::Secret, "", false},
        {"picture", {"image/png", "\x89PNG"}, FetchedText::Kind::NoText, "", false},
        {"in pieces",
         {"UTF8_STRING", "", 200 * 1024},
         FetchedText::Kind::Text,
         test::CopyBytes(0, 200 * 1024),
         false},
        {"over the limit",
         {"UTF8_STRING", "", 3 * kLimit},
         FetchedText::Kind::Text,
         test::CopyBytes(0, kLimit),
         true},
    };
    const std::atomic<bool> go{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OfferingProcess owner(x.Display(), c.offer);
        ASSERT_TRUE(owner.Owns());
        const FetchedText fetched = ReadClipboardText(x.Display(), kLimit, go);
        EXPECT_EQ(fetched.kind, c.kind);
        EXPECT_EQ(fetched.cut, c.cut);
        EXPECT_TRUE(fetched.Utf8() == c.text)
            << fetched.Utf8().size() << " bytes: "
            << fetched.Utf8()
                   .first(std::min<qsizetype>(80, fetched.Utf8().size()))
                   .toByteArray()
                   .toStdString();
    }

    // Nothing on the clipboard: no text, and no wait.
    EXPECT_EQ(ReadClipboardText(x.Display(), kLimit, go).kind, FetchedText::Kind::NoText);
    // No X server there.
    EXPECT_EQ(ReadClipboardText(":4095", kLimit, go).kind, FetchedText::Kind::Failed);
}

QByteArray StatusLine(const char* name) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return {};
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name)) {
            return line;
        }
    }
    return {};
}

// Kilobytes in a /proc/self/status line ("VmHWM:   1234 kB").
qint64 StatusKilobytes(const char* name) {
    const QList<QByteArray> parts = StatusLine(name).simplified().split(' ');
    return parts.value(1).toLongLong();
}

// The editor's side: the history of a real program on X while another program offers 150 MiB.
// Exit codes: 0 good, 2 set-up, 3 the small copy never came, 4 the large one never came (whole),
// 5 the window's thread stopped while it came, 6 the entry is wrong, 7 the peak grew too much.
TW_CHILD_TASK(HistoryTakesAHugeOffer) {
    const QByteArray display = args.value(0).toLatin1();
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("DISPLAY", display);
    int argc = 1;
    char name[] = "history";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    QClipboard& clipboard = *QGuiApplication::clipboard();

    // The window's thread counts its turns; the change and the entry note the count they came at.
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(0);
    int changedAt = -1;
    QObject::connect(&clipboard, &QClipboard::dataChanged, [&] { changedAt = turns; });
    TClipboardHistory history(&clipboard);
    int enteredAt = -1;
    QObject::connect(&history.Buffer(), &TMemoSource::textChanged, [&] { enteredAt = turns; });

    // A small copy first: whatever the first copy sets up is not counted.
    {
        OfferingProcess small(display, {"UTF8_STRING", "warm"});
        if (!test::WaitFor([&] { return history.HeldBytes() == 4; }, 30000)) {
            return 3;
        }
    }

    // The peak from here on.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1) {
        return 2;
    }
    clear.close();
    const qint64 before = StatusKilobytes("VmRSS:");
    changedAt = enteredAt = -1;

    constexpr qint64 kOffer = qint64(150) * 1024 * 1024;
    OfferingProcess huge(display, {"UTF8_STRING", "", kOffer});
    // It comes in pieces: the peak is taken once all of it is there.
    if (!test::WaitFor(
            [&] { return history.HeldBytes() > 4 && !history.Incoming() && !history.Fetching(); },
            300000)) {
        return 4;
    }
    const qint64 peak = StatusKilobytes("VmHWM:");
    const qint64 growth = (peak - before) * 1024;
    // What the editor may take for any copy: the history's store of what it keeps (the
    // bound: one byte for each byte, room made for it once), and a little more (about 3.3 MiB
    // measured): the editor's index of the kept text's lines (4 bytes a line: 1 MiB for these
    // lines of 64 bytes, and the old index beside the new while it grows), the pieces on their
    // way from the fetch's thread (two waiting, one being read and one being added, of about
    // a quarter MiB each), the X connection's last reply and the thread's stack.
    constexpr qint64 kSlack = qint64(5) * 1024 * 1024;
    constexpr qint64 kAllowed = kHistoryMaxBytes + kSlack;
    std::fprintf(stderr, "a copy of %lld bytes: peak grew by %lld bytes (allowed %lld)\n",
                 static_cast<long long>(kOffer), static_cast<long long>(growth),
                 static_cast<long long>(kAllowed));

    if (changedAt < 0 || enteredAt <= changedAt) {
        std::fprintf(stderr, "changed at turn %d, entry at turn %d\n", changedAt, enteredAt);
        return 5;
    }
    const QByteArrayView text = history.Buffer().Utf8View();
    const QByteArray start = test::CopyBytes(0, 4096);
    if (text.size() > kHistoryMaxBytes || !text.startsWith(start) ||
        !text.endsWith(" bytes are kept in the history.]")) {
        std::fprintf(stderr, "history of %lld bytes: %s\n", static_cast<long long>(text.size()),
                     text.last(std::min<qsizetype>(120, text.size())).toByteArray().constData());
        return 6;
    }
    return growth <= kAllowed ? 0 : 7;
}

// Another program's copy of 150 MiB, with the editor idle: the editor fetches no more than the
// bound of it, and not on the window's thread (Qt's clipboard read it whole there, and the
// peak memory grew by half a gigabyte). A real X server and a real other program.
TEST(ClipboardHistory, AnotherProgramsHugeCopyCostsNoMoreThanTheBound) {
    VirtualX x;
    TW_NEEDS_X(x);
    auto editor =
        test::StartChildTask("HistoryTakesAHugeOffer", {QString::fromLatin1(x.Display())});
    ASSERT_TRUE(editor->waitForFinished(600000));
    EXPECT_EQ(editor->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(editor->exitCode(), 0);
}

}  // namespace
}  // namespace tw
