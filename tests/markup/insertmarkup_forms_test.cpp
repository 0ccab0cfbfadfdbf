// InsertMarkup: the five forms through which all markup enters a document, on a real
// buffer, and the rule that markup lands in the document the view shows at that moment.
#include <gtest/gtest.h>

#include <QToolButton>

#include <functional>

#include "markup/InsertMarkup.h"
#include "tests/markup/tagtoolbar_fixture.h"

namespace tw::test {
namespace {

struct FormCase {
    const char* what;
    const char* before;  // caret notation
    std::function<void(TMemoSource&)> apply;
    const char* after;
};

// What each form leaves behind: where the caret ends and what happens to the text after
// it, at a line end (the caret may go one column beyond), with line breaks and tabs inside
// the text, and with the caret beyond the end of its line.
TEST(InsertMarkupForms, WhatEachFormLeaves) {
    const FormCase cases[] = {
        {"pair mid-line", "ab|cd", [](TMemoSource& s) { InsertPair(s, "<B>", "</B>"); },
         "ab<B></B>|cd"},
        {"pair empty close", "ab|cd", [](TMemoSource& s) { InsertPair(s, "<HR>", ""); },
         "ab<HR>|cd"},
        {"single mid-line", "ab|cd", [](TMemoSource& s) { InsertSingle(s, "<HR>"); }, "ab<HR>|cd"},
        {"single two lines", "|", [](TMemoSource& s) { InsertSingle(s, "<TABLE>\r\n</TABLE>"); },
         "<TABLE>\n</TABLE>|"},
        {"single LF and CR", "|", [](TMemoSource& s) { InsertSingle(s, "a\nb\rc"); }, "a\nb\nc|"},
        {"single tab", "|", [](TMemoSource& s) { InsertSingle(s, "\tx"); }, "        x|"},
        {"step mid-line", "ab|cd", [](TMemoSource& s) { InsertStep(s, "<%"); }, "ab<%c|d"},
        {"step line end", "ab|", [](TMemoSource& s) { InsertStep(s, "<%"); }, "ab<%·|"},
        {"step two lines", "|x", [](TMemoSource& s) { InsertStep(s, "<TABLE>\r\n</TABLE>"); },
         "<TABLE>\n</TABLE>x|"},
        {"line mid-line", "ab|cd", [](TMemoSource& s) { InsertLine(s, "<DL>"); }, "ab<DL>c\n|d"},
        {"line on empty", "|", [](TMemoSource& s) { InsertLine(s, "<DL>"); }, "<DL>\n|"},
        {"line before next", "|\nnext", [](TMemoSource& s) { InsertLine(s, "<DL>"); },
         "<DL>\n|\nnext"},
        {"term mid-line", "ab|cd", [](TMemoSource& s) { InsertTerm(s, "<DT>"); }, "ab<DT>|cd"},
        {"term line end", "ab|", [](TMemoSource& s) { InsertTerm(s, "<DT>"); }, "ab<DT>|"},
        {"beyond line end", "ab···|", [](TMemoSource& s) { InsertSingle(s, "<P>"); }, "ab   <P>|"},
        {"empty single", "ab|cd", [](TMemoSource& s) { InsertSingle(s, ""); }, "ab|cd"},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.what);
        ToolbarWindow w;
        SetCaretText(*w.source, QString::fromUtf8(c.before));
        ASSERT_EQ(DescribeCaretText(*w.source), QString::fromUtf8(c.before));
        c.apply(*w.source);
        EXPECT_EQ(DescribeCaretText(*w.source), QString::fromUtf8(c.after));
    }
}

// The forms work the same on a buffer that the view does not show (a dialog may write
// into a document while another is in front).
TEST(InsertMarkupForms, OnABufferNotShown) {
    ToolbarWindow w;
    TMemoSource other(w.view, QStringLiteral("MemoSource2"));
    SetCaretText(other, QStringLiteral("ab|cd"));
    InsertPair(other, "<I>", "</I>");
    InsertStep(other, "<%");
    EXPECT_EQ(DescribeCaretText(other), "ab<I></I><%c|d");
    EXPECT_EQ(DescribeCaretText(*w.source), "|");
}

// With no document to write into, every form and chain does nothing instead of crashing.
TEST(InsertMarkupForms, NoActiveDocument) {
    const ActiveSource none = [] { return static_cast<TMemoSource*>(nullptr); };
    InsertPair(none, "<B>", "</B>");
    InsertSingle(none, "x");
    InsertStep(none, "x");
    InsertLine(none, "x");
    InsertTerm(none, "x");
    RunMarkup(none, {{MarkupStep::Op::Text, "x", {}}, {MarkupStep::Op::CaretUp, {}, {}}});
    RunMarkup(ActiveSource(), {{MarkupStep::Op::Pair, "<B>", "</B>"}});

    TDCMemo view;  // a view with nothing attached
    RunMarkup(ActiveSourceOf(view), {{MarkupStep::Op::Line, "x", {}}});
    SUCCEED();
}

// A tag button writes into the document shown at the moment of the click, not into the
// one that was shown when the toolbar was built.
TEST(InsertMarkupForms, ButtonsFollowTheShownDocument) {
    ToolbarWindow w;
    TMemoSource second(w.view, QStringLiteral("MemoSource2"));
    w.view->AttachSource(&second);
    w.button("tbtnBold")->click();
    EXPECT_EQ(DescribeCaretText(second), "<B></B>|");
    EXPECT_EQ(DescribeCaretText(*w.source), "|");
    w.view->AttachSource(w.source);
    w.button("tbtnItalic")->click();
    EXPECT_EQ(DescribeCaretText(*w.source), "<I></I>|");
    EXPECT_EQ(DescribeCaretText(second), "<B></B>|");
}

// The chain is asked for the shown document before every operation: a chain whose
// document changes half way writes the rest into the new one.
TEST(InsertMarkupForms, EachOperationAsksForTheShownDocument) {
    ToolbarWindow w;
    TMemoSource second(w.view, QStringLiteral("MemoSource2"));
    int asked = 0;
    const ActiveSource switching = [&]() -> TMemoSource* {
        return ++asked == 1 ? w.source : &second;  // the first operation only sees MemoSource1
    };
    InsertPair(switching, "<B>", "</B>");
    EXPECT_EQ(w.source->Text(), "<B>");
    EXPECT_EQ(second.Text(), "</B>");
}

}  // namespace
}  // namespace tw::test
