// The journal's record of edits: what the editor reports as a document changes, replayed onto
// the text it started from, gives exactly the editor's text (typing, removals, replacements,
// undo and redo, multi-byte text, CR LF pages, a page in a legacy encoding); a journal cut by a
// crash keeps every whole record; the hash is the standard one.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include "tests/workspace/slots_harness.h"
#include "workspace/documents/JournalLog.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

// The edits a buffer reports while `work` runs on it.
QList<JournalEdit> EditsOf(TMemoSource& source, const std::function<void()>& work) {
    QList<JournalEdit> edits;
    auto connection =
        QObject::connect(&source, &TMemoSource::edited,
                         [&](qint64 position, qint64 removed, const QByteArray& inserted) {
                             edits.append({position, removed, inserted});
                         });
    work();
    source.FlushEdits();
    QObject::disconnect(connection);
    return edits;
}

// Types `text` into the view as keys would, one character at a time (beyond ASCII too).
void Type(QWidget* view, const QString& text) {
    for (const char32_t ch : text.toUcs4()) {
        const QString one = QString::fromUcs4(&ch, 1);
        QTest::sendKeyEvent(QTest::Press, view, Qt::Key_unknown, one, Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, view, Qt::Key_unknown, one, Qt::NoModifier);
    }
}

struct EditCase {
    const char* what;
    QByteArray fileBytes;  // the page as read
    TextEncoding encoding;
    std::function<void(test::Workspace&, TMemoSource&)> edit;
};

TextEncoding ShiftJis() {
    TextEncoding e;
    e.kind = TextEncoding::Kind::Charset;
    e.charset = "CP932";
    e.name = QStringLiteral("Shift_JIS");
    return e;
}

// Every kind of change, made through the real view and the program's operations, replays onto
// the file's text as the editor has it.
TEST(JournalLog, ReportedEditsReplayToTheEditorsText) {
    const QList<EditCase> cases = {
        {"typing",
         "<P>x</P>\n",
         {},
         [](test::Workspace& w, TMemoSource&) { QTest::keyClicks(&w.View(), "abc"); }},
        {"backspace and delete",
         "<P>xyz</P>\n",
         {},
         [](test::Workspace& w, TMemoSource& s) {
             s.SetCaret(0, 5);
             QTest::keyClick(&w.View(), Qt::Key_Backspace);
             QTest::keyClick(&w.View(), Qt::Key_Delete);
         }},
        {"a marked block replaced",
         "<P>one two</P>\n",
         {},
         [](test::Workspace&, TMemoSource& s) {
             s.SetBlock(0, 3, 0, 6);
             s.InsertText(QStringLiteral("\u00e9t\u00e9 \u65e5"));
         }},
        {"multi-byte typing and removal",
         "<P>caf\xC3\xA9</P>\n",
         {},
         [](test::Workspace& w, TMemoSource& s) {
             s.SetCaret(0, 7);
             Type(&w.View(), QStringLiteral("\u00fc\u65e5\U0001F600"));
             QTest::keyClick(&w.View(), Qt::Key_Backspace);
         }},
        {"line breaks on a CR LF page",
         "<P>a</P>\r\n<P>b</P>\r\n",
         {},
         [](test::Workspace& w, TMemoSource& s) {
             s.SetCaret(1, 3);
             QTest::keyClick(&w.View(), Qt::Key_Return);
             QTest::keyClicks(&w.View(), "new");
             s.SetBlock(0, 0, 1, 0);
             QTest::keyClick(&w.View(), Qt::Key_Delete);
         }},
        {"undo and redo",
         "<P>x</P>\n",
         {},
         [](test::Workspace& w, TMemoSource& s) {
             QTest::keyClicks(&w.View(), "ab");
             s.InsertText("cd");
             s.Undo();
             s.Undo();
             s.Redo();
         }},
        {"the whole text replaced and line breaks converted",
         "a\nb\n",
         {},
         [](test::Workspace&, TMemoSource& s) {
             s.SetText(QStringLiteral("one\ntwo"));
             s.ConvertLineBreaks(LineBreak::CRLF);
         }},
        {"a Shift_JIS page", "<P>\x93\xFA\x96\x7B</P>\r\n", ShiftJis(),
         [](test::Workspace& w, TMemoSource& s) {
             s.SetCaret(0, 4);
             Type(&w.View(), QStringLiteral("\u8a9e"));
         }},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.what);
        test::Workspace w;
        TMemoSource& source = w.Active();
        const std::optional<QByteArray> base = FileBytesAsText(c.fileBytes, c.encoding);
        ASSERT_TRUE(base);
        source.LoadUtf8(*base, FirstLineBreak(*base));
        w.View().setFocus();
        source.SetReportEdits(true);
        const QList<JournalEdit> edits = EditsOf(source, [&] { c.edit(w, source); });
        ASSERT_NE(source.Utf8(), *base);  // the case changed something
        // Through the format and back.
        JournalHeader header;
        header.base = JournalBase::Text;
        header.baseText = *base;
        const QByteArray journal =
            EncodeJournalHeader(header) + EncodeJournalBurst(edits, JournalMark{0, 1, 2});
        const std::optional<DecodedJournalLog> log = DecodeJournalLog(journal);
        ASSERT_TRUE(log);
        EXPECT_EQ(log->edits, edits);
        const RebuiltText rebuilt = RebuildJournalText(*log);
        EXPECT_TRUE(rebuilt.ok);
        EXPECT_EQ(rebuilt.text, source.Utf8());
    }
}

// Loading a text is no edit, and nothing is reported while reports are off.
TEST(JournalLog, LoadsAndSwitchedOffReportsAreNoEdits) {
    test::Workspace w;
    TMemoSource& source = w.Active();
    source.SetReportEdits(false);  // the journal of the window turned them on
    EXPECT_TRUE(EditsOf(source, [&] { source.InsertText("off"); }).isEmpty());
    source.SetReportEdits(true);
    EXPECT_TRUE(EditsOf(source, [&] { source.LoadUtf8("loaded\n", LineBreak::LF); }).isEmpty());
    EXPECT_EQ(EditsOf(source, [&] { source.InsertText("x"); }), (QList<JournalEdit>{{0, 0, "x"}}));
}

// A journal cut anywhere after its header keeps the whole records before the cut; a record with
// a changed byte ends the journal there.
TEST(JournalLog, ACutJournalKeepsItsWholeRecords) {
    JournalHeader header;
    header.baseHash = 0xEF46DB3751D8E999ULL;  // any 64 bits
    const QList<JournalEdit> first = {{0, 0, "hello"}, {5, 0, " world"}};
    const QList<JournalEdit> second = {{0, 5, ""}, {0, 0, "bye"}};
    const QByteArray head = EncodeJournalHeader(header);
    const QByteArray burst1 = EncodeJournalBurst(first, {0, 5, 1});
    const QByteArray whole = head + burst1 + EncodeJournalBurst(second, {0, 3, 2});
    for (qsizetype cut = 0; cut <= whole.size(); ++cut) {
        const auto log = DecodeJournalLog(whole.first(cut));
        if (cut < head.size()) {
            ASSERT_FALSE(log) << cut;
            continue;
        }
        ASSERT_TRUE(log) << cut;
        const QList<JournalEdit> expected = (first + second).first(log->edits.size());
        EXPECT_EQ(log->edits, expected) << cut;
        EXPECT_EQ(log->wholeSize <= cut, true);
    }
    EXPECT_EQ(DecodeJournalLog(whole)->header.baseHash, header.baseHash);
    EXPECT_EQ(RebuildJournalText(*DecodeJournalLog(whole)).text, "bye world");
    QByteArray damaged = whole;
    damaged[head.size() + burst1.size() + 12] ^= 0x01;
    EXPECT_EQ(RebuildJournalText(*DecodeJournalLog(damaged)).text, "hello world");
}

// Replayed onto a file whose bytes are not those the edits were made to, the typed pieces are
// what comes back, and it says so.
TEST(JournalLog, AChangedFileGivesTheTypedPieces) {
    QTemporaryDir dir;
    const QString path = dir.filePath("page.html");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<P>x</P>\n");
    file.close();
    JournalHeader header;
    header.path = path;
    header.base = JournalBase::File;
    const std::optional<FileBase> base = ReadFileBase(path, {}, true);
    ASSERT_TRUE(base);
    header.baseFileSize = base->size;
    header.baseHash = base->hash;
    header.baseLength = base->textLength;
    const QList<JournalEdit> edits = {{3, 0, "ab"}, {5, 0, "c"}, {5, 1, ""}, {0, 0, "top "}};
    const QByteArray journal = EncodeJournalHeader(header) + EncodeJournalBurst(edits, {});
    EXPECT_EQ(RebuildJournalText(*DecodeJournalLog(journal)).text, "top <P>abx</P>\n");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<P>y</P>\n");  // the same size, other bytes
    file.close();
    const RebuiltText rebuilt = RebuildJournalText(*DecodeJournalLog(journal));
    EXPECT_TRUE(rebuilt.baseChanged);
    EXPECT_EQ(rebuilt.text, "ab\ntop ");
}

}  // namespace
}  // namespace tw
