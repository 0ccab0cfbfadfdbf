// Files of every encoding and line-break convention: opened and saved without an edit they
// come back byte for byte; edits are written in the file's own encoding and breaks; a text
// the encoding cannot hold is never half-written; each document keeps its encoding when it
// moves to another slot.
#include <gtest/gtest.h>

#include <QFile>

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/slots_harness.h"

namespace tw {
namespace {

using test::Workspace;

QByteArray Fixture(const QString& name) {
    const QString path = QStringLiteral(TW_SOURCE_DIR "/tests/fixtures/documents/") + name;
    EXPECT_TRUE(QFile::exists(path)) << qPrintable(path);
    return Workspace::Read(path);
}

// Opening a file and saving it without an edit gives back the same bytes, and the text reads
// as the user expects in the editor.
TEST(FileCommandsEncoding, UnchangedSaveGivesBackTheSameBytes) {
    QByteArray longLine;
    for (int i = 0; longLine.size() < 3 * 1024 * 1024; ++i) {
        longLine += "<TD CLASS=\"c" + QByteArray::number(i % 97) + "\">Zelle Grüße</TD>";
    }
    const struct {
        const char* name;
        QByteArray bytes;
        const char* shows;  // a piece of the text as the editor shows it
    } cases[] = {
        {"utf8.html", Fixture("utf8.html"), "Grüße — ünïcödé ✓ 漢字"},
        {"utf8-bom-crlf.html", Fixture("utf8-bom-crlf.html"), "<P>Grüße"},
        {"utf16le-bom.txt", Fixture("utf16le-bom.txt"), "Zweite Zeile ü\r\n€ 5 𝄞"},
        {"utf16be-bom.txt", Fixture("utf16be-bom.txt"), "Zweite Zeile ü\r\n€ 5 𝄞"},
        {"windows-1252.html", Fixture("windows-1252.html"), "café € 5 “quoted”"},
        {"broken-utf8.html", Fixture("broken-utf8.html"), "stray"},
        {"breaks-lf.txt", Fixture("breaks-lf.txt"), "one\ntwo\n\nthree\n"},
        {"breaks-crlf.txt", Fixture("breaks-crlf.txt"), "one\r\ntwo\r\n\r\nthree\r\n"},
        {"breaks-cr.txt", Fixture("breaks-cr.txt"), "one\rtwo\r\rthree\r"},
        {"breaks-mixed.txt", Fixture("breaks-mixed.txt"), "a\r\nb\nc\rd\r\n\n\re"},
        {"no-final-break.js", Fixture("no-final-break.js"), "var b = 2;"},
        {"empty.txt", Fixture("empty.txt"), ""},
        {"nul-byte.txt", Fixture("nul-byte.txt"), "after\nsecond"},
        {"euc-kr.html", Fixture("euc-kr.html"), "<P>안녕하세요, 세계!</P>"},
        // Backslashes and tildes in a Shift_JIS page read as themselves, as in a browser.
        {"paths-sjis.html",
         "<META charset=\"Shift_JIS\">\r\n<P>C:\\web\\a.htm ~/.bashrc \x93\xFA\x96\x7B</P>\r\n",
         "<P>C:\\web\\a.htm ~/.bashrc 日本</P>"},
        {"one-line.html", longLine, "<TD CLASS=\"c96\">Zelle Grüße</TD>"},
    };
    for (const auto& c : cases) {
        test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write(QString::fromUtf8(c.name), c.bytes);
        ASSERT_TRUE(w.Files().openfile(path)) << c.name;
        EXPECT_TRUE(w.Active().Text().contains(QString::fromUtf8(c.shows))) << c.name;
        ASSERT_TRUE(w.Files().SaveDocument()) << c.name;
        EXPECT_TRUE(Workspace::Read(path) == c.bytes) << c.name;
    }
}

// Pages longer than one read piece, with what decides how they read on either side of a
// piece's end: they read as a whole page would, save back byte for byte, and open with an
// empty undo history.
TEST(FileCommandsEncoding, PagesLongerThanAReadPieceReadAsAWhole) {
    const QByteArray filler(kReadPiece - 1, 'x');  // the piece ends after its next byte
    const QByteArray more = QByteArray(kReadPiece, 'y') + "<P>end</P>\n";
    const struct {
        const char* name;
        QByteArray bytes;
        const char* encoding;
        LineBreak breaks;
        const char* shows;
    } cases[] = {
        {"character across the end", filler + "\xC3\xA9\n" + more, "UTF-8", LineBreak::LF,
         "x\u00e9\n"},
        {"BOM, emoji across the end",
         "\xEF\xBB\xBF" + filler.mid(3) + "\xF0\x9F\x98\x80\r\n" + more, "UTF-8 with BOM",
         LineBreak::CRLF, "x\U0001F600\r\n"},
        {"CR LF across the end", filler + "\r\n" + more, "UTF-8", LineBreak::CRLF, "x\r\ny"},
        {"CR alone at the end", filler + "\rz\n" + more, "UTF-8", LineBreak::CR, "x\rz\ny"},
        {"Latin-1 in the second piece", filler + "\n" + more + "caf\xE9", "Windows-1252",
         LineBreak::LF, "caf\u00e9"},
        {"cut off at the very end", filler + "\n" + more + "\xE2\x82", "Windows-1252",
         LineBreak::LF, "\u00e2\u201a"},
        {"ASCII declaring Shift_JIS", "<META charset=\"Shift_JIS\">\n" + filler + more, "Shift_JIS",
         LineBreak::LF, "<P>end</P>"},
        {"ASCII declaring ISO-8859-1", "<META charset=\"iso-8859-1\">\r\n" + filler + more,
         "Windows-1252", LineBreak::CRLF, "<P>end</P>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write(QStringLiteral("page.html"), c.bytes);
        ASSERT_TRUE(w.Files().openfile(path));
        EXPECT_EQ(w.Slots().Encoding(w.Slots().ActiveTab()).Describe(), c.encoding);
        EXPECT_EQ(w.Active().NewLineBreak(), c.breaks);
        EXPECT_TRUE(w.Active().Text().contains(QString::fromUtf8(c.shows)));
        EXPECT_FALSE(w.Active().IsModified());
        const QByteArray loaded = w.Active().Utf8();
        w.Active().Undo();  // nothing to undo
        EXPECT_TRUE(w.Active().Utf8() == loaded);
        EXPECT_FALSE(w.Active().IsModified());
        ASSERT_TRUE(w.Files().SaveDocument());
        EXPECT_TRUE(Workspace::Read(path) == c.bytes);
    }
}

// An edit is written in the file's own encoding, and a typed line break follows the file's
// first break.
TEST(FileCommandsEncoding, EditsKeepTheFilesEncodingAndBreaks) {
    const struct {
        const char* name;
        const char* typed;   // typed at the start, then a line break and "X"
        QByteArray written;  // what that becomes in the file
        int skip;            // bytes of the original before the edit (a byte-order mark)
    } cases[] = {
        {"utf8.html", "é", "\xC3\xA9\nX", 0},
        {"utf8-bom-crlf.html", "é", "\xC3\xA9\r\nX", 3},
        {"utf16le-bom.txt", "é", QByteArray("\xE9\x00\r\x00\n\x00X\x00", 8), 2},
        {"utf16be-bom.txt", "é", QByteArray("\x00\xE9\x00\r\x00\n\x00X", 8), 2},
        {"windows-1252.html", "é", "\xE9\r\nX", 0},
        {"breaks-cr.txt", "é", "\xC3\xA9\rX", 0},
        {"breaks-mixed.txt", "é", "\xC3\xA9\r\nX", 0},
        {"euc-kr.html", "한", "\xC7\xD1\nX", 0},
    };
    for (const auto& c : cases) {
        test::InstallScriptedPrompts();
        Workspace w;
        const QByteArray original = Fixture(QString::fromUtf8(c.name));
        const QString path = w.Write(QString::fromUtf8(c.name), original);
        ASSERT_TRUE(w.Files().openfile(path)) << c.name;
        w.Active().SetCaret(0, 0);
        w.Active().InsertText(QString::fromUtf8(c.typed));
        w.Active().InsertLineBreak();
        w.Active().InsertText(QStringLiteral("X"));
        ASSERT_TRUE(w.Files().SaveDocument()) << c.name;
        const QByteArray expected = original.left(c.skip) + c.written + original.mid(c.skip);
        EXPECT_EQ(Workspace::Read(path).toHex(' '), expected.toHex(' ')) << c.name;
    }
}

// A character the file's encoding cannot hold: the save is refused with the error shown, the
// file on disk stays as it was and the document keeps its text, still modified.
TEST(FileCommandsEncoding, UnwritableCharacterNeverHalfWrites) {
    const struct {
        const char* name;
        const char* typed;
    } cases[] = {
        {"windows-1252.html", "한"},
        {"euc-kr.html", "😀"},
    };
    for (const auto& c : cases) {
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QByteArray original = Fixture(QString::fromUtf8(c.name));
        const QString path = w.Write(QString::fromUtf8(c.name), original);
        ASSERT_TRUE(w.Files().openfile(path)) << c.name;
        w.Active().InsertText(QString::fromUtf8(c.typed));
        EXPECT_FALSE(w.Files().SaveDocument()) << c.name;
        EXPECT_TRUE(Workspace::Read(path) == original) << c.name;
        EXPECT_TRUE(w.Active().Text().startsWith(QString::fromUtf8(c.typed))) << c.name;
        EXPECT_TRUE(w.Active().IsModified()) << c.name;
        EXPECT_EQ(w.Panel(2), "File not saved...") << c.name;
        EXPECT_EQ(p.takeErrors().size(), 1) << c.name;
    }
}

// A refused save names the first character the encoding cannot write, as itself and as
// U+XXXX, with its line and column, and puts the caret on it so the user can replace it; a
// character the encoding would write as a look-alike (the yen sign as a backslash in EUC-JP)
// is refused the same way, since the file would come back changed. The file stays untouched
// and the document modified.
TEST(FileCommandsEncoding, RefusedSaveNamesTheCharacterAndPutsTheCaretOnIt) {
    const struct {
        const char* name;
        QByteArray bytes;
        int line;
        int column;  // where the character is typed, and where the caret must end
        const char* typed;
        const char* named;  // in the error text
    } cases[] = {
        {"yen.html", "<META charset=\"euc-jp\">\r\n<P>\xC6\xFC\xCB\xDC</P>\r\n", 1, 5, "¥",
         "the character \"¥\" (U+00A5) on line 2, column 6 cannot be written in EUC-JP"},
        {"dash.html", "<META charset=\"shift_jis\">\r\n<P>\x93\xFA</P>\r\n", 1, 3, "—",
         "the character \"—\" (U+2014) on line 2, column 4 cannot be written in Shift_JIS"},
        {"won.html", "<META charset=\"euc-kr\">\n\n<P>\xC7\xD1</P>\n", 2, 3, "₩",
         "the character \"₩\" (U+20A9) on line 3, column 4 cannot be written in EUC-KR"},
        {"hangul.html", Fixture("windows-1252.html"), 0, 0, "한",
         "the character \"한\" (U+D55C) on line 1, column 1 cannot be written in Windows-1252"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write(QString::fromUtf8(c.name), c.bytes);
        ASSERT_TRUE(w.Files().openfile(path));
        w.Active().SetCaret(c.line, c.column);
        w.Active().InsertText(QString::fromUtf8(c.typed));
        w.Active().SetCaret(0, 0);
        EXPECT_FALSE(w.Files().SaveDocument());
        EXPECT_TRUE(Workspace::Read(path) == c.bytes);
        EXPECT_TRUE(w.Active().IsModified());
        EXPECT_EQ(w.Panel(2), "File not saved...");
        const QStringList errors = p.takeErrors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.named))) << qPrintable(errors[0]);
        EXPECT_EQ(w.Active().CaretLine(), c.line);
        EXPECT_EQ(w.Active().CaretColumn(), c.column);
        EXPECT_EQ(w.Panel(0), QStringLiteral("%1: %2").arg(c.line + 1).arg(c.column + 1));
    }
}

// A document that moves down a slot when an earlier one closes keeps its encoding; the slot
// that falls free starts over as UTF-8 for a new document; Save As keeps the encoding too.
TEST(FileCommandsEncoding, EncodingTravelsWithTheDocument) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString latin = w.Write("latin.html", Fixture("windows-1252.html"));
    const QString wide = w.Write("wide.txt", Fixture("utf16le-bom.txt"));
    ASSERT_TRUE(w.Files().openfile(latin));
    ASSERT_TRUE(w.Files().openfile(wide));
    w.Slots().SetActiveTab(1);
    w.Slots().SelectSlot(1);
    w.Files().CloseDocument();
    ASSERT_EQ(w.Captions(), (QStringList{"Untitled", "wide.txt"}));

    w.Slots().SetActiveTab(1);
    w.Slots().SelectSlot(1);
    w.Active().SetCaret(0, 0);
    w.Active().InsertText("é");
    ASSERT_TRUE(w.Files().SaveDocument());
    EXPECT_TRUE(Workspace::Read(wide) ==
                QByteArray("\xFF\xFE\xE9\x00", 4) + Fixture("utf16le-bom.txt").mid(2));

    const QString copy = w.PathOf("copy.txt");
    p.files << copy;
    ASSERT_TRUE(w.Files().SaveDocumentAs());
    EXPECT_TRUE(Workspace::Read(copy) == Workspace::Read(wide));

    ASSERT_TRUE(w.Files().NewDocument());
    ASSERT_EQ(w.Slots().ActiveSource(), &w.Source(2));
    w.Active().InsertText("é");
    const QString fresh = w.PathOf("fresh.html");
    p.files << fresh;
    ASSERT_TRUE(w.Files().SaveDocument());
    EXPECT_EQ(Workspace::Read(fresh), "\xC3\xA9");
}

}  // namespace
}  // namespace tw
