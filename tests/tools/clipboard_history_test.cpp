#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include "tests/support/Wait.h"
#include "tools/ClipboardFetch.h"
#include "tools/ClipboardHistory.h"
#include "tools/Unit_frmClipbrd.h"
#include "workspace/documents/SearchDialogs.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

QClipboard& Clipboard() {
    return *QGuiApplication::clipboard();
}

std::string Text(TMemoSource& buffer) {
    return buffer.Text().toStdString();
}

// Texts copied anywhere come in order, each on a line of its own, the first at the very top;
// a picture, an emptied clipboard or an empty text add nothing.
TEST(ClipboardHistory, CollectsEveryCopiedText) {
    Clipboard().clear();
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("first");
    Clipboard().setText("second\nin two lines");
    Clipboard().setImage(QImage(4, 4, QImage::Format_RGB32));
    Clipboard().clear();
    Clipboard().setText("");
    Clipboard().setText("third");
    EXPECT_EQ(Text(history.Buffer()), "first\nsecond\nin two lines\nthird");
    EXPECT_EQ(history.Buffer().CaretLine(), 3);
    EXPECT_EQ(history.Buffer().CaretColumn(), 5);

    // A buffer the user emptied starts again at the top.
    history.Buffer().SelectAll();
    history.Buffer().DeleteBlock();
    Clipboard().setText("fourth");
    EXPECT_EQ(Text(history.Buffer()), "fourth");
}

// Entries collect no undo: Undo neither takes an entry back nor keeps a copy of one (twenty
// large copies once held their text twice over in the undo history).
TEST(ClipboardHistory, EntriesCollectNoUndo) {
    TClipboardHistory history(nullptr);
    history.Append("a");
    history.Append("b\nc");
    history.Buffer().Undo();
    EXPECT_EQ(Text(history.Buffer()), "a\nb\nc");
    // An edit by hand is undone as usual until the next entry comes.
    history.Buffer().SetCaret(0, 1);
    history.Buffer().InsertText("x");
    history.Buffer().Undo();
    EXPECT_EQ(Text(history.Buffer()), "a\nb\nc");
}

// What was copied is what the history holds, byte for byte: tabs, every kind of line break
// and trailing breaks stay (the document's insertion rule once turned tabs into spaces and
// dropped a trailing break), and copying an entry back gives the copied text.
TEST(ClipboardHistory, EntriesAreKeptExactlyAsCopied) {
    const QStringList copies = {"a\tb",      "line\n",         "crlf\r\nend\r\n", "\n\n",
                                "\ttab\t\n", "\u00e9\t\u00fc", "old mac\rline",   "last"};
    TClipboardHistory history(&Clipboard());
    for (const QString& copy : copies) {
        Clipboard().setText(copy);
    }
    EXPECT_EQ(history.Buffer().Utf8(), copies.join('\n').toUtf8());

    // The second entry selected and copied back from the history.
    TMemoSource& buffer = history.Buffer();
    buffer.SetBlock(1, 0, 2, 0);
    history.CopyToClipboard();
    EXPECT_EQ(Clipboard().text(), copies[1]);
}

// A password manager's copy (marked secret) is not kept; the next ordinary copy is.
TEST(ClipboardHistory, SecretCopiesAreSkipped) {
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("before");
    auto* secret = new QMimeData;
    secret->setText("hunter2");
    secret->setData(kPasswordManagerHint, "secret");
    Clipboard().setMimeData(secret);
    Clipboard().setText("after");
    EXPECT_EQ(Text(history.Buffer()), "before\nafter");
}

// Room for a new entry: whole oldest entries go first, with the break in front of the next
// one; the bound counts both bytes and entries; a text changed by hand is taken as it is.
TEST(HistoryRoom, DropsTheOldestEntriesFirst) {
    THistoryRoom room(10, 3);  // ten bytes, three entries; breaks of one byte
    struct Step {
        qsizetype held;  // the text's size before the entry comes
        qsizetype bytes;
        qsizetype dropFront;
        bool lineBreak;
    };
    const Step steps[] = {
        {0, 3, 0, false},   // "aaa"
        {3, 2, 0, true},    // "aaa\nbb"
        {6, 3, 0, true},    // "aaa\nbb\nccc": ten bytes fit
        {10, 1, 4, true},   // over ten: "aaa\n" goes: "bb\nccc\nd"
        {8, 1, 3, true},    // a fourth entry: "bb\n" goes: "ccc\nd\ne"
        {7, 10, 7, false},  // as long as the bound: everything else goes
        {0, 2, 0, false},   // the user emptied the history by hand
        {5, 2, 0, true},    // ... and typed three bytes: "xy" + "zzz", one entry of five
        {8, 4, 6, true},    // that entry goes whole
    };
    for (const Step& step : steps) {
        const THistoryRoom::Plan plan = room.Add(step.held, step.bytes, 1);
        EXPECT_EQ(plan.dropFront, step.dropFront) << step.held << " + " << step.bytes;
        EXPECT_EQ(plan.lineBreak, step.lineBreak) << step.held << " + " << step.bytes;
    }
}

// A copy larger than the bound keeps its start, in whole characters, and a line saying so.
TEST(HistoryEntry, ALargerCopyIsCutWithANote) {
    const QByteArray fits = "0123456789";
    EXPECT_EQ(HistoryEntry(fits, 10, "\n"), fits);

    const QByteArray note =
        "[This copy was 200 bytes long: only its first 100 bytes are kept "
        "in the history.]";
    const qsizetype bound = 100 + 1 + note.size();
    struct Case {
        QByteArray copy;
        qsizetype kept;
    };
    const Case cases[] = {
        {QByteArray(200, 'x'), 100},
        {QByteArray(99, 'x') + "\xc3\xa9" + QByteArray(99, 'x'), 99},  // never half an é
        {QByteArray(99, 'x') + "\r\n" + QByteArray(99, 'x'), 99},      // nor half a CR LF
    };
    for (const Case& c : cases) {
        const QByteArray entry = HistoryEntry(c.copy, bound, "\n");
        EXPECT_LE(entry.size(), bound);
        EXPECT_EQ(entry.left(c.kept), c.copy.left(c.kept));
        EXPECT_EQ(entry.mid(c.kept), "\n[This copy was 200 bytes long: only its first " +
                                         QByteArray::number(c.kept) +
                                         " bytes are kept in the history.]");
    }
}

// Copies of megabytes one after another: the history never holds more than its bound, keeps
// the newest copies whole and drops the oldest.
TEST(ClipboardHistory, RepeatedLargeCopiesStayWithinTheBound) {
    TClipboardHistory history(&Clipboard());
    const qsizetype size = 3 * 1024 * 1024;
    QList<QByteArray> copies;
    for (int i = 0; i < 12; ++i) {
        QByteArray copy(size, char('a' + i));
        copy[size / 2] = '\t';
        copies << copy;
        Clipboard().setText(QString::fromLatin1(copy));
        ASSERT_LE(history.HeldBytes(), kHistoryMaxBytes) << "after copy " << i;
    }
    // Five copies of 3 MiB and their breaks fit in 16 MiB; six do not.
    EXPECT_EQ(history.Entries(), 5);
    EXPECT_EQ(history.Buffer().Utf8(), copies.mid(7).join('\n'));
    // No undo kept a copy behind: undoing changes nothing.
    history.Buffer().Undo();
    EXPECT_EQ(history.HeldBytes(), 5 * size + 4);
}

// One copy larger than the whole bound is kept cut, with a line saying so, in place of
// everything before it.
TEST(ClipboardHistory, ACopyLargerThanTheBoundIsKeptCut) {
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("earlier");
    const QByteArray huge = QByteArray(kHistoryMaxBytes + 1000, 'h');
    Clipboard().setText(QString::fromLatin1(huge));
    EXPECT_LE(history.HeldBytes(), kHistoryMaxBytes);
    EXPECT_EQ(history.Entries(), 1);
    const QByteArray held = history.Buffer().Utf8();
    const qsizetype noteAt = held.lastIndexOf('\n');
    EXPECT_EQ(held.left(noteAt), huge.left(noteAt));
    EXPECT_EQ(held.mid(noteAt + 1).toStdString(),
              "[This copy was " + std::to_string(huge.size()) + " bytes long: only its first " +
                  std::to_string(noteAt) + " bytes are kept in the history.]");
    // It fills the history: the next copy takes its place whole.
    Clipboard().setText("later");
    EXPECT_EQ(Text(history.Buffer()), "later");
}

// Another program's copy comes in pieces (as the fetch hands it over): the entry grows at the
// end, the oldest entries making room as it grows, and a copy just under, at and over the bound
// ends exactly as one added whole would: itself, or its start in whole characters and the line
// saying it was cut.
TEST(ClipboardHistory, ACopyInPiecesEndsAsOneAddedWhole) {
    // Text of two- and three-byte characters, so that the bound falls inside one.
    const QByteArray unit = "ab\xc3\xa9\xe2\x82\xac\n";  // "abé€\n", 8 bytes
    const auto copyOf = [&](qsizetype size) {
        QByteArray copy = unit.repeated(size / unit.size() + 1);
        copy.truncate(size);
        return copy;
    };
    struct Case {
        const char* name;
        qsizetype size;  // of the copy; the fetch takes at most the bound and one byte
        bool longer;     // the fetch stopped: the copy went on
    };
    const Case cases[] = {
        {"just under", kHistoryMaxBytes - 1, false},
        {"at the bound", kHistoryMaxBytes, false},
        {"one byte over", kHistoryMaxBytes + 1, false},
        {"far over", kHistoryMaxBytes + 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray copy = copyOf(c.size);
        TClipboardHistory whole(nullptr);
        whole.Append(QStringLiteral("earlier"));
        whole.Append(QStringLiteral("newer"));
        if (!c.longer) {
            whole.Append(QString::fromUtf8(copy));  // the path of a copy added at once
        }
        TClipboardHistory pieces(nullptr);
        pieces.Append(QStringLiteral("earlier"));
        pieces.Append(QStringLiteral("newer"));
        // Pieces of whole characters, announced as the size of the copy.
        for (qsizetype at = 0; at < copy.size();) {
            qsizetype size = std::min<qsizetype>(kFetchPieceBytes + 3, copy.size() - at);
            size = WholeCharacters(QByteArrayView(copy).sliced(at, size));
            pieces.AppendPiece(QByteArrayView(copy).sliced(at, size), c.size);
            ASSERT_LE(pieces.HeldBytes(), kHistoryMaxBytes) << "at " << at;
            at += size;
        }
        EXPECT_TRUE(pieces.Incoming());
        pieces.EndPieces(c.longer);
        EXPECT_FALSE(pieces.Incoming());
        const QByteArray held = pieces.Buffer().Utf8();
        EXPECT_LE(held.size(), kHistoryMaxBytes);
        if (c.longer) {
            const QByteArray entry = HistoryEntry(copy, kHistoryMaxBytes, "\n", true);
            EXPECT_TRUE(held == entry) << held.right(200).toStdString();
            EXPECT_EQ(pieces.Entries(), 1);
        } else {
            EXPECT_TRUE(held == whole.Buffer().Utf8()) << held.right(200).toStdString();
            EXPECT_EQ(pieces.Entries(), whole.Entries());
        }
        // Whole characters up to the line that says the copy was cut, if any.
        EXPECT_TRUE(QByteArrayView(held).isValidUtf8());
        // Nothing to undo.
        pieces.Buffer().Undo();
        EXPECT_EQ(pieces.Buffer().Utf8().size(), held.size());
        // The room knows the entry's size: the next copy takes its place.
        pieces.Append(QStringLiteral("next"));
        EXPECT_EQ(Text(pieces.Buffer()), "next");
    }
}

// A change of the clipboard while a copy is still coming in pieces (here this program's own
// copy, which Qt announces at once): the copy is gone from the clipboard, so what came of it is
// kept with a line saying that it stopped coming, and the new copy follows it.
TEST(ClipboardHistory, ANewCopyWhileOneIsComingEndsIt) {
    Clipboard().clear();
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("first");
    history.AppendPiece("half of a lo", 1000);
    history.AppendPiece("ng copy", 1000);
    EXPECT_TRUE(history.Incoming());
    Clipboard().setText("mine");
    EXPECT_FALSE(history.Incoming());
    EXPECT_EQ(Text(history.Buffer()),
              "first\nhalf of a long copy\n[This copy stopped coming after 19 bytes (it was "
              "replaced, or its program stopped sending): only its first 19 bytes are kept in "
              "the history.]\nmine");
    EXPECT_EQ(history.Entries(), 3);
    // A piece that comes late starts no entry of the ended one's: it is a new one's start.
    history.EndPieces(false);
    EXPECT_EQ(history.Entries(), 3);
}

// At most a thousand entries: the oldest go first.
TEST(ClipboardHistory, AtMostAThousandEntries) {
    TClipboardHistory history(nullptr);
    for (int i = 0; i < 1005; ++i) {
        history.Append(QString::number(i));
    }
    EXPECT_EQ(history.Entries(), kHistoryMaxEntries);
    EXPECT_EQ(history.Buffer().LineCount(), 1000);
    EXPECT_EQ(history.Buffer().LineText(0).toStdString(), "5");
    EXPECT_EQ(history.Buffer().LineText(999).toStdString(), "1004");
}

// The caret may stand anywhere (even in the middle of an entry): the new entry still goes at
// the end.
TEST(ClipboardHistory, AlwaysAppendsAtTheEnd) {
    TClipboardHistory history(nullptr);
    history.Append("one two");
    history.Append("three");
    history.Buffer().SetCaret(0, 3);
    history.Append("four");
    EXPECT_EQ(Text(history.Buffer()), "one two\nthree\nfour");
}

// A copy or a cut made in the history itself is not added again; the next copy from
// elsewhere is.
TEST(ClipboardHistory, OwnCopiesAndCutsAreNotAddedAgain) {
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("alpha");
    Clipboard().setText("beta");
    TMemoSource& buffer = history.Buffer();
    buffer.SetBlock(0, 0, 0, 5);
    history.CopyToClipboard();
    EXPECT_EQ(Clipboard().text().toStdString(), "alpha");
    buffer.SetBlock(1, 0, 1, 4);
    history.CutToClipboard();
    EXPECT_EQ(Clipboard().text().toStdString(), "beta");
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(buffer), "alpha\n");
    Clipboard().setText("beta");  // the same text copied elsewhere counts
    EXPECT_EQ(Text(buffer), "alpha\n\nbeta");
}

// The window: caption, size, the view filling it, and its menus.
TEST(ClipboardWindow, LooksAndMenus) {
    TfrmClipbrd window;
    EXPECT_EQ(window.windowTitle().toStdString(), "Tagwright - Clipboard History");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.View()->width(), window.width());
    EXPECT_EQ(window.View()->geometry().bottom(), window.height() - 1);
    EXPECT_EQ(window.View()->height(), 275);
    EXPECT_FALSE(window.View()->LineNumbers());
    EXPECT_FALSE(window.View()->DrawGutter());
    EXPECT_EQ(window.View()->Color(), QColor(Qt::white));
    EXPECT_TRUE(window.View()->EditorFont().fixedPitch());
    EXPECT_EQ(window.Buffer().Parser(), SyntaxParser::None);

    const auto describe = [](const QMenu& menu) {
        QStringList items;
        for (QAction* action : menu.actions()) {
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return items.join('|').toStdString();
    };
    EXPECT_EQ(describe(*window.Popup()), "Cu&t|&Copy|&Paste|Select &All|-|&Find...|Find &Next");
    QStringList menus;
    for (QAction* action : window.MenuBar()->actions()) {
        menus << action->text() + ": " + QString::fromStdString(describe(*action->menu()));
    }
    EXPECT_EQ(menus.join(" / ").toStdString(),
              "&File: E&xit / &Edit: Cu&t|&Copy|&Paste|-|Select &All|-|&Find...|Find &Next");

    window.Action("mnuExit1")->trigger();
    EXPECT_FALSE(window.isVisible());
}

// The menu items, the popup and the keys act on the history; copies from it are not added.
TEST(ClipboardWindow, CommandsActOnTheHistory) {
    TfrmClipbrd window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Clipboard().setText("red");
    Clipboard().setText("green");
    TMemoSource& buffer = window.Buffer();
    ASSERT_EQ(Text(buffer), "red\ngreen");

    window.Action("mnuSelectAll1")->trigger();
    window.Action("mnuCopy1")->trigger();
    EXPECT_EQ(Clipboard().text().toStdString(), "red\ngreen");
    EXPECT_EQ(Text(buffer), "red\ngreen");

    // Ctrl+C and Ctrl+X in the view: not added again.
    buffer.SetBlock(0, 0, 0, 3);
    QTest::keyClick(window.View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().text().toStdString(), "red");
    buffer.SetBlock(1, 0, 1, 5);
    QTest::keyClick(window.View(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().text().toStdString(), "green");
    EXPECT_EQ(Text(buffer), "red\n");

    // Paste inserts at the caret like any editing.
    buffer.SetCaret(0, 1);
    window.Action("mpumPaste1")->trigger();
    EXPECT_EQ(Text(buffer), "rgreened\n");

    // A cut from the popup takes the text out.
    buffer.SetBlock(0, 0, 0, 1);
    window.Action("mpumCut1")->trigger();
    EXPECT_EQ(Clipboard().text().toStdString(), "r");
    EXPECT_EQ(Text(buffer), "greened\n");
}

// The history collects without a view until the window first shows it; the window then shows
// what was collected, and what comes while it is open, exactly and within the bound.
TEST(ClipboardWindow, ShowsTheHistoryCollectedBeforeIt) {
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("tab\there\n");
    Clipboard().setText(QString(6 * 1024 * 1024, QLatin1Char('m')));
    EXPECT_FALSE(history.Buffer().IsAttached());
    // The history holds its text without colouring (one byte of memory for each), before the
    // window shows it and in the window.
    const auto options = [&] {
        return TEngineAccess::Engine(history.Buffer())
            .SendScintilla(QsciScintillaBase::SCI_GETDOCUMENTOPTIONS);
    };
    EXPECT_EQ(options(), QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
    TfrmClipbrd window(history);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(history.Buffer().IsAttached());
    EXPECT_EQ(options(), QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
    EXPECT_EQ(window.View()->text().size(), 6 * 1024 * 1024 + 10);
    for (int i = 0; i < 3; ++i) {
        Clipboard().setText(QString(6 * 1024 * 1024, QLatin1Char('n' + i)));
    }
    EXPECT_LE(history.HeldBytes(), kHistoryMaxBytes);
    EXPECT_EQ(history.Entries(), 2);
    EXPECT_EQ(window.View()->text().size(), 2 * 6 * 1024 * 1024 + 1);
    EXPECT_TRUE(window.View()->text().startsWith(QLatin1Char('o')));
    EXPECT_EQ(window.Buffer().CaretLine(), 1);
}

// Find and Find Next search the history.
TEST(ClipboardWindow, FindAndFindNext) {
    TfrmClipbrd window;
    window.show();
    TClipboardHistory& history = window.History();
    history.Append("apple");
    history.Append("pear");
    history.Append("apple pie");
    window.Buffer().SetCaret(0, 0);
    window.Action("mnuFind1")->trigger();
    ASSERT_NE(window.FindDialog(), nullptr);
    ASSERT_TRUE(test::WaitFor([&] { return window.FindDialog()->isVisible(); }));
    window.FindDialog()->cboFindText->setEditText("apple");
    window.FindDialog()->accept();
    EXPECT_EQ(window.Buffer().BlockText().toStdString(), "apple");
    EXPECT_EQ(window.Buffer().CaretLine(), 0);
    window.Action("mpumFindNext1")->trigger();
    EXPECT_EQ(window.Buffer().BlockText().toStdString(), "apple");
    EXPECT_EQ(window.Buffer().CaretLine(), 2);
}

}  // namespace
}  // namespace tw
