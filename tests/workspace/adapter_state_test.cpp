// Undo steps, the modified flag, byte-exact loading and saving, switching the view between
// buffers and moving documents between buffers.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>

#include "tests/workspace/adapter_fixture.h"

namespace tw::test {
namespace {

class AdapterBuffer : public ::testing::TestWithParam<bool> {
  protected:
    AdapterWindow w;
    TMemoSource& s = w.source(GetParam());
};

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, AdapterBuffer, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "Attached" : "Unattached");
                         });

// Each insertion is its own undo step, the padding of a short line included; two insertions
// side by side do not merge into one step.
TEST_P(AdapterBuffer, EachInsertionIsOneUndoStep) {
    Put(s, QStringLiteral("ab~~|"));
    s.InsertText(QStringLiteral("<B>"));
    s.InsertText(QStringLiteral("</B>"));
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("ab  <B>"));
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("ab"));
    s.Redo();
    EXPECT_EQ(s.Text(), QStringLiteral("ab  <B>"));
}

// A handler that writes a block of several insertions and breaks groups them: one undo takes
// the whole block away, and the edits before it stay.
TEST_P(AdapterBuffer, UndoGroupMakesOneStep) {
    Put(s, QStringLiteral("x|"));
    s.InsertText(QStringLiteral("1"));
    {
        UndoGroup group(s);
        s.InsertText(QStringLiteral("<DL>"));
        s.InsertLineBreak();
        s.InsertText(QStringLiteral("</DL>"));
    }
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("x1"));
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("x"));
}

// A line break and clearing the whole text are undone in one step each.
TEST_P(AdapterBuffer, BreakAndClearAllAreOneStepEach) {
    Put(s, QStringLiteral("one\ntw|o\nthree"));
    s.InsertLineBreak();
    s.ClearAll();
    EXPECT_EQ(s.Text(), QString());
    EXPECT_EQ(s.LineCount(), 1);
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("one\ntw\no\nthree"));
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("one\ntwo\nthree"));
}

// Loading a file forgets the history: undo cannot bring back the text before the load.
TEST_P(AdapterBuffer, LoadEmptiesUndoHistory) {
    Put(s, QStringLiteral("|"));
    s.InsertText(QStringLiteral("typed"));
    s.LoadUtf8("loaded", LineBreak::LF);
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("loaded"));
    EXPECT_FALSE(s.IsModified());
}

// The modified flag: set by edits and by SetModified(true) alone, cleared by a load or by
// SetModified(false); undoing back to the saved state clears it unless it was set by hand.
TEST_P(AdapterBuffer, ModifiedFlagFollowsEditsSaveAndHand) {
    QSignalSpy spy(&s, &TMemoSource::modifiedChanged);
    s.LoadUtf8("text", LineBreak::LF);
    EXPECT_FALSE(s.IsModified());

    s.InsertText(QStringLiteral("x"));
    EXPECT_TRUE(s.IsModified());
    s.InsertText(QStringLiteral("y"));
    s.Undo();
    s.Undo();
    EXPECT_FALSE(s.IsModified());
    ASSERT_EQ(spy.size(), 2);
    EXPECT_TRUE(spy[0][0].toBool());
    EXPECT_FALSE(spy[1][0].toBool());

    s.SetModified(true);  // a click into the editor with no change
    EXPECT_TRUE(s.IsModified());
    EXPECT_EQ(s.Text(), QStringLiteral("text"));
    s.InsertText(QStringLiteral("z"));
    s.Undo();
    EXPECT_TRUE(s.IsModified());

    s.InsertText(QStringLiteral("saved"));
    s.SetModified(false);  // saved: this text is the new reference
    EXPECT_FALSE(s.IsModified());
    s.Undo();
    EXPECT_TRUE(s.IsModified());
    EXPECT_EQ(spy.size(), 5);
}

// Text typed into the view (not through the operations) marks the shown buffer modified
// and tells the status bar.
TEST(AdapterView, TypingMarksShownBufferModified) {
    AdapterWindow w;
    w.shown->LoadUtf8("", LineBreak::LF);
    QSignalSpy modified(w.shown, &TMemoSource::modifiedChanged);
    QSignalSpy state(w.view, &TDCMemo::stateChanged);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(w.view, &press);
    EXPECT_TRUE(w.shown->IsModified());
    EXPECT_EQ(modified.size(), 1);
    bool sawModified = false;
    for (const auto& args : state) {
        sawModified = sawModified || (args[0].toInt() & kModifiedChanged);
    }
    EXPECT_TRUE(sawModified);
}

// A typed key right after an insertion is undone separately from the inserted markup.
TEST(AdapterView, TypedKeyDoesNotMergeIntoInsertion) {
    AdapterWindow w;
    Put(*w.shown, QStringLiteral("|"));
    w.shown->InsertText(QStringLiteral("<B>"));
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QCoreApplication::sendEvent(w.view, &press);
    EXPECT_EQ(w.shown->Text(), QStringLiteral("<B>x"));
    w.shown->Undo();
    EXPECT_EQ(w.shown->Text(), QStringLiteral("<B>"));
}

// A buffer the view does not show reports its own changes, and the view says nothing of them.
TEST(AdapterView, HiddenBufferChangesDoNotReachTheView) {
    AdapterWindow w;
    QSignalSpy modified(w.hidden, &TMemoSource::modifiedChanged);
    QSignalSpy state(w.view, &TDCMemo::stateChanged);
    w.hidden->InsertText(QStringLiteral("x"));
    EXPECT_EQ(modified.size(), 1);
    EXPECT_EQ(state.size(), 0);
    EXPECT_EQ(w.shown->Text(), QString());
}

// Files come back byte for byte: NUL bytes, every kind of line break, a byte-order mark and
// bytes that are not UTF-8 at all.
TEST_P(AdapterBuffer, BytesRoundTripUnchanged) {
    const QByteArray samples[] = {
        QByteArray("a\0b\0", 4),
        QByteArray("crlf\r\ncr\rlf\nmixed\n\r\r\n"),
        QByteArray("\xEF\xBB\xBF<HTML>\r\n"),
        QByteArray("\xff\xfe\x80 not utf-8 \xc3"),
        QByteArray(),
        QByteArray("\n\n\n"),
        QByteArray("tab\there\x7f"),
    };
    for (const QByteArray& bytes : samples) {
        s.LoadUtf8(bytes, LineBreak::CRLF);
        EXPECT_EQ(s.Utf8(), bytes);
        EXPECT_FALSE(s.IsModified());
    }
}

// The clipboard and block commands: copy and cut take the block, paste goes in at the caret
// (padding a short line, with the document's own breaks) as one undo step, and without a
// block cut, copy and delete do nothing at all.
TEST_P(AdapterBuffer, ClipboardAndBlockCommands) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    Put(s, QStringLiteral("one ^two| three"));
    s.CopyToClipboard();
    EXPECT_EQ(clipboard->text(), QStringLiteral("two"));
    EXPECT_EQ(Show(s), QStringLiteral("one ^two| three"));

    clipboard->setText(QStringLiteral("kept"));
    Put(s, QStringLiteral("ab|cd"));
    s.CopyToClipboard();
    s.CutToClipboard();
    s.DeleteBlock();
    EXPECT_EQ(Show(s), QStringLiteral("ab|cd"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("kept"));

    Put(s, QStringLiteral("^abc| def"));
    s.CutToClipboard();
    EXPECT_EQ(Show(s), QStringLiteral("| def"));
    EXPECT_EQ(clipboard->text(), QStringLiteral("abc"));

    s.LoadUtf8("ab\r\nz", LineBreak::CRLF);
    s.SetCaret(0, 4);
    clipboard->setText(QStringLiteral("1\n2"));
    s.PasteFromClipboard();
    EXPECT_EQ(s.Utf8(), QByteArray("ab  1\r\n2\r\nz"));
    s.Undo();
    EXPECT_EQ(s.Utf8(), QByteArray("ab\r\nz"));

    Put(s, QStringLiteral("a^b|c"));
    s.DeleteBlock();
    EXPECT_EQ(Show(s), QStringLiteral("a|c"));
    s.SelectAll();
    EXPECT_EQ(Show(s), QStringLiteral("^ac|"));
    EXPECT_EQ(s.BlockText(), QStringLiteral("ac"));
}

// Replacing the whole text is one undo step and leaves the caret at the top.
TEST_P(AdapterBuffer, SetTextIsOneStep) {
    Put(s, QStringLiteral("old|"));
    s.SetText(QStringLiteral("new\ntext"));
    EXPECT_EQ(Show(s), QStringLiteral("|new\ntext"));
    EXPECT_EQ(s.Lines(), (QStringList{"new", "text"}));
    s.Undo();
    EXPECT_EQ(s.Text(), QStringLiteral("old"));
}

// The text as a string list: a trailing break adds no item.
TEST(AdapterLines, SplitLikeAStringList) {
    struct Row {
        QString text;
        QStringList lines;
    };
    const Row rows[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\n\n", {"a", ""}},
        {"\n", {""}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(SplitLines(row.text), row.lines) << row.text.toStdString();
    }
}

// Switching the view keeps each buffer's caret (even beyond a line end) and block, shows work
// done on a hidden buffer, and sets the document's own line breaks and tab width again.
TEST(AdapterView, SwitchingKeepsEachBuffersCaretAndSettings) {
    AdapterWindow w;
    w.shown->LoadUtf8("first\nab", LineBreak::LF);
    w.shown->SetCaret(1, 6);
    w.hidden->LoadUtf8("second\r\nline", LineBreak::CRLF);
    w.hidden->SetBlock(0, 1, 1, 2);

    QSignalSpy state(w.view, &TDCMemo::stateChanged);
    w.view->AttachSource(w.hidden);
    ASSERT_EQ(state.size(), 1);
    EXPECT_EQ(state[0][0].toInt(), kAllChanges);
    EXPECT_TRUE(w.hidden->IsAttached());
    EXPECT_FALSE(w.shown->IsAttached());
    EXPECT_EQ(w.view->text(), QStringLiteral("second\r\nline"));
    EXPECT_EQ(Show(*w.hidden), QStringLiteral("s^econd\nli|ne"));
    EXPECT_EQ(w.view->eolMode(), QsciScintilla::EolWindows);
    EXPECT_EQ(w.view->tabWidth(), 8);
    EXPECT_FALSE(w.view->indentationsUseTabs());

    w.shown->InsertText(QStringLiteral("!"));  // while hidden
    w.view->AttachSource(w.shown);
    EXPECT_EQ(Show(*w.shown), QStringLiteral("first\nab    !|"));
    EXPECT_EQ(w.view->eolMode(), QsciScintilla::EolUnix);
    EXPECT_EQ(w.view->text(), QStringLiteral("first\nab    !"));
    w.shown->InsertLineBreak();
    EXPECT_EQ(w.shown->Utf8(), QByteArray("first\nab    !\n"));
}

// Swapping documents moves text, undo history, modified flag and caret, and leaves the
// colouring rules with their slots; the view shows the new text of the buffer it shows.
TEST(AdapterSwap, DocumentsMoveWithTheirHistory) {
    for (bool attachedFirst : {true, false}) {
        SCOPED_TRACE(attachedFirst);
        AdapterWindow w;
        TMemoSource& a = attachedFirst ? *w.shown : *w.hidden;
        TMemoSource& b = attachedFirst ? *w.hidden : *w.shown;
        a.SetParser(SyntaxParser::Perl);
        b.SetParser(SyntaxParser::SQL);
        Put(a, QStringLiteral("one|"));
        a.InsertText(QStringLiteral(" more"));
        Put(b, QStringLiteral("tw|o"));

        a.SwapDocument(b);
        EXPECT_EQ(Show(a), QStringLiteral("tw|o"));
        EXPECT_EQ(Show(b), QStringLiteral("one more|"));
        EXPECT_FALSE(a.IsModified());
        EXPECT_TRUE(b.IsModified());
        EXPECT_EQ(a.Parser(), SyntaxParser::Perl);
        EXPECT_EQ(b.Parser(), SyntaxParser::SQL);
        EXPECT_EQ(w.view->text(), w.shown->Text());

        b.Undo();
        EXPECT_EQ(b.Text(), QStringLiteral("one"));
        EXPECT_FALSE(b.IsModified());
        a.InsertText(QStringLiteral("X"));
        EXPECT_EQ(a.Text(), QStringLiteral("twXo"));
        EXPECT_EQ(w.view->text(), w.shown->Text());
    }
}

// Buffers can be destroyed before or after the view without harm.
TEST(AdapterLifetime, BuffersOutliveOrPredeceaseTheView) {
    {
        AdapterWindow w;
        w.hidden->InsertText(QStringLiteral("x"));
        delete w.view;
        w.view = nullptr;
        EXPECT_EQ(w.shown->Text(), QString());
        w.shown->InsertText(QStringLiteral("still works"));
        EXPECT_EQ(w.shown->Text(), QStringLiteral("still works"));
    }
    {
        AdapterWindow w;
        w.shown->InsertText(QStringLiteral("x"));
        delete w.shown;
        w.shown = nullptr;
        EXPECT_EQ(w.view->MemoSource(), nullptr);
        w.view->AttachSource(w.hidden);
        EXPECT_TRUE(w.hidden->IsAttached());
    }
}

}  // namespace
}  // namespace tw::test
