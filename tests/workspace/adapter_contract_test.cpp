// What the editor operations leave behind: text and caret after sequences of operations, on
// the buffer the view shows and on one it does not show.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>

#include <functional>
#include <vector>

#include "tests/workspace/adapter_fixture.h"

namespace tw::test {
namespace {

using Op = std::function<void(TMemoSource&)>;

// Converts the UTF-8 literal once, when the Op is built, and captures the QString by value, so
// every run of the Op inserts the same text.
Op I(const char* text) {
    return [t = QString::fromUtf8(text)](TMemoSource& s) { s.InsertText(t); };
}
// Each of these constants calls one TMemoSource member on whatever source it is given, so a case's
// ops read as a short sequence that runs unchanged on the shown and the hidden buffer.
const Op R = [](TMemoSource& s) { s.CaretRight(); };
const Op L = [](TMemoSource& s) { s.CaretLeft(); };
const Op U = [](TMemoSource& s) { s.CaretUp(); };
const Op D = [](TMemoSource& s) { s.CaretDown(); };
const Op BS = [](TMemoSource& s) { s.CaretToBlockStart(); };
const Op BE = [](TMemoSource& s) { s.CaretToBlockEnd(); };
const Op BR = [](TMemoSource& s) { s.InsertLineBreak(); };
const Op SPLIT = [](TMemoSource& s) { s.SplitLine(); };
const Op TAB = [](TMemoSource& s) { s.InsertTab(); };
const Op OVR = [](TMemoSource& s) { s.View()->setOverwriteMode(true); };
// Captures n by value. For example, LINE(5) on the two-line text "a|b\ncd" clamps to the last line
// and keeps column 1, giving "c|d".
Op LINE(int n) {
    return [n](TMemoSource& s) { s.SetCaretLine(n); };
}

// The five ways markup goes in.
std::vector<Op> Pair(const char* open, const char* close) {
    // With no marked block the trailing BS does nothing, so the caret stays after the closing
    // text: "|" becomes "<B></B>|".
    return {I(open), I(close), BS};
}
// At a line end the step right goes into the space beyond the line, so later typing is padded by
// one column ("<%" then "x" gives "<% x|"). Mid-line it passes a real character instead, as in
// "...-->c|d".
std::vector<Op> Step(const char* text) {
    return {I(text), R};
}
// The break comes after the step right, yet the expected results show that a break beyond the line
// end adds no spaces, so each line ends exactly at its text.
std::vector<Op> Line(const char* text) {
    return {I(text), R, BR};
}
// BE does nothing without a block, and the right and left steps cancel out, so the caret ends
// right after the inserted text both at a line end ("<DT>|") and mid-line ("ab<DD>|cd").
std::vector<Op> Term(const char* text) {
    return {I(text), BE, R, L};
}
// Takes the left operand by value, so its copy can be extended and returned while neither argument
// is changed; this lets the table build cases by joining forms.
std::vector<Op> operator+(std::vector<Op> a, const std::vector<Op>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// One scenario: the buffer before and after are written in the fixture notation, and ops run in
// order between them.
struct Case {
    const char* name;
    const char* before;
    std::vector<Op> ops;
    const char* after;
};

const std::vector<Op> kDefinitionList =
    Line("<DL>") + Line("<DT>DD") + std::vector<Op>{I("</DL>"), BS, U};

// Every case reloads the same buffer through Put, so no text or caret carries over from one case
// to the next.
const std::vector<Case> kCases = {
    // Markup forms as the tag buttons use them.
    {"bold pair on an empty line", "|", Pair("<B>", "</B>"), "<B></B>|"},
    {"bold over a marked block leaves the block alone", "^abc|", Pair("<B>", "</B>"),
     "abc<B></B>|"},
    {"block marked backwards: text goes in at the caret", "|abc^", Pair("<B>", "</B>"),
     "<B></B>|abc"},
    {"break at the end of a line", "Hello|", Pair("<BR>", " "), "Hello<BR> |"},
    {"non-breaking space mid-word", "ab|cd", Pair("&nbsp;", " "), "ab&nbsp; |cd"},
    {"ASP start then typing", "|", Step("<%") + std::vector<Op>{I("x")}, "<% x|"},
    {"ASP include mid-word", "ab|cd", Step("<!--#include file=\"\"-->"),
     "ab<!--#include file=\"\"-->c|d"},
    {"if / else side by side", "|", std::vector<Op>{I("<% If %>")} + Step("<% Else %>"),
     "<% If %><% Else %>~|"},
    {"database connection: four lines and a fifth empty one", "|",
     Line("Server.ScriptTimeout = 300") +
         Line("Set conn1 = Server.CreateObject(\"ADODB.Connection\")") +
         Line("conn1.Open \"dsn\", \"user\", \"password\"") + Line("conn1.Close"),
     "Server.ScriptTimeout = 300\nSet conn1 = Server.CreateObject(\"ADODB.Connection\")\n"
     "conn1.Open \"dsn\", \"user\", \"password\"\nconn1.Close\n|"},
    {"definition list on an empty line", "|", kDefinitionList, "<DL>\n<DT>D|D\n</DL>"},
    {"definition list cuts following text over the lines", "ab|cd", kDefinitionList,
     "ab<DL>c\n<DT>D|Dd\n</DL>"},
    {"definition list, first step", "|", Line("<DL>"), "<DL>\n|"},
    {"definition term on an empty line", "|", Term("<DT>"), "<DT>|"},
    {"term form mid-line: right and left cancel out", "ab|cd", Term("<DD>"), "ab<DD>|cd"},
    {"single form leaves the caret after the text",
     "x|",
     {I("<INPUT TYPE=\"RESET\">"), BS},
     "x<INPUT TYPE=\"RESET\">|"},

    // InsertText.
    {"text split at LF, CR and CR LF", "x|y", {I("1\r\n2\r3\n4")}, "x1\n2\n3\n4|y"},
    {"a trailing break adds no empty line", "|", {I("abc\n")}, "abc|"},
    {"only one trailing break is dropped", "|z", {I("abc\r\n\r\n")}, "abc\n|z"},
    {"a tab becomes eight spaces", "|", {I("a\tb")}, "a        b|"},
    {"a line short of the caret is padded", "ab~~|", {I("x")}, "ab  x|"},
    {"padding on an empty line", "\n~~~|\n", {I("<P>")}, "\n   <P>|\n"},
    {"empty text changes nothing, block stays", "^abc|", {I("")}, "^abc|"},
    {"a lone break inserts nothing", "a|b", {I("\n")}, "a|b"},
    {"overwrite mode still inserts", "ab|cd", {OVR, I("X")}, "abX|cd"},
    {"multi-line text before the rest of the line", "ab|cd", {I("1\n2")}, "ab1\n2|cd"},
    {"two-byte and three-byte characters before the caret", "é中|b", {I("x")}, "é中x|b"},
    {"padding after multi-byte characters", "é中~~|", {I("x")}, "é中  x|"},
    {"multi-byte text inserted", "a|b", {I("ü€"), R}, "aü€b|"},
    {"a character outside the BMP counts two columns", "a😀|b", {R, I("x")}, "a😀bx|"},

    // Caret moves.
    {"right at a line end goes into the space beyond", "ab|", {R, R}, "ab~~|"},
    {"right inside a line passes one character", "|é中", {R, R}, "é中|"},
    {"left out of the space beyond", "ab~~|", {L}, "ab~|"},
    {"left over a multi-byte character", "aé|", {L}, "a|é"},
    {"left at column 0 stays", "x\n|ab", {L}, "x\n|ab"},
    {"up keeps the column", "abcdef\nab|", {U}, "ab|cdef\nab"},
    {"down keeps the column beyond a shorter line", "abcdef|\nab", {D}, "abcdef\nab~~~~|"},
    {"down on the last line stays", "a\nb|", {D}, "a\nb|"},
    {"up on the first line stays", "a|\nb", {U}, "a|\nb"},
    {"a caret move unmarks the block", "^abc|", {L}, "ab|c"},
    {"caret line clamps to the last line, column kept", "a|b\ncd", {LINE(5)}, "ab\nc|d"},
    {"caret line keeps a column beyond the end", "abc~~|\nx", {LINE(1)}, "abc\nx~~~~|"},
    {"caret to block start keeps the block", "^abc|", {BS}, "|abc^"},
    {"caret to block end keeps the block", "|abc^", {BE}, "^abc|"},
    {"block start and end without a block do nothing", "ab|c", {BS, BE}, "ab|c"},

    // Line breaks and tabs.
    {"break splits the line", "ab|cd", {BR}, "ab\n|cd"},
    {"break beyond the line end adds no spaces", "ab~~|", {BR}, "ab\n|"},
    {"break in overwrite mode only moves down", "ab|cd\nef", {OVR, BR}, "abcd\n|ef"},
    {"break in overwrite mode on the last line adds a line", "ab|cd", {OVR, BR}, "abcd\n|"},
    {"break unmarks a block and breaks at the caret", "^ab|cd", {BR}, "ab\n|cd"},
    {"markup's break splits the line", "ab|cd", {SPLIT}, "ab\n|cd"},
    {"markup's break splits in overwrite mode too", "ab|cd\nef", {OVR, SPLIT}, "ab\n|cd\nef"},
    {"markup's break beyond the line end adds no spaces", "ab~~|\nef", {OVR, SPLIT}, "ab\n|\nef"},
    {"tab to the next stop", "ab|", {TAB}, "ab      |"},
    {"tab at a stop goes a full stop on", "abcdefgh|", {TAB}, "abcdefgh        |"},
    {"tab from the space beyond the line end", "ab~|", {TAB}, "ab      |"},
};

// The bool chooses the buffer: true takes the one attached to the view and false the hidden one.
class AdapterContract : public ::testing::TestWithParam<bool> {};

// Every rule of the operations gives the same text and caret on a shown and a hidden buffer.
TEST_P(AdapterContract, OperationsLeaveExactTextAndCaret) {
    AdapterWindow w;
    TMemoSource& source = w.source(GetParam());
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        w.view->setOverwriteMode(false);
        Put(source, QString::fromUtf8(c.before));
        for (const Op& op : c.ops) {
            op(source);
        }
        // The comparison is made on std::string so that a failure prints both notations readably.
        EXPECT_EQ(Show(source).toStdString(), c.after);
    }
}

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, AdapterContract, ::testing::Values(true, false),
                         [](const auto& info) {
                             // These names become the suffix that separates the two instantiations
                             // in the test output.
                             return std::string(info.param ? "Attached" : "Unattached");
                         });

// New breaks follow the document's own convention, whatever the inserted text used.
TEST(AdapterBreaks, InsertedBreaksFollowTheDocument) {
    // The break mode the document is loaded with, and the exact bytes expected after the edits.
    struct Row {
        LineBreak mode;
        QByteArray expected;
    };
    // The break already in the document stays as it was.
    for (const Row& row : {Row{LineBreak::CRLF, "a1\r\n2\r\nb\nc"},
                           Row{LineBreak::CR, "a1\r2\rb\nc"}, Row{LineBreak::LF, "a1\n2\nb\nc"}}) {
        for (bool attached : {true, false}) {
            AdapterWindow w;
            TMemoSource& s = w.source(attached);
            // The "\n" before "c" is already in the text. The mode passed here decides only which
            // break new lines get, and the row's expected bytes keep that "\n" as it is.
            s.LoadUtf8("ab\nc", row.mode);
            s.SetCaret(0, 1);
            // With the caret between "a" and "b", the trailing "\n" is dropped and "\r" splits the
            // text, so "1" and "2" become two lines. The break that follows then splits before
            // "b", which gives "a1", "2", "b" joined by the mode's break.
            s.InsertText(QStringLiteral("1\r2\n"));
            s.InsertLineBreak();
            EXPECT_EQ(s.Utf8(), row.expected) << attached;
            // The break the document uses for new lines is still the one from the load, whatever
            // breaks the inserted text contained.
            EXPECT_EQ(s.NewLineBreak(), row.mode);
        }
    }
}

// Typing a key where an operation left the caret beyond the line end gets the same padding.
TEST(AdapterTyping, TypedKeyAfterStepFormIsPrecededBySpace) {
    AdapterWindow w;
    w.view->setFocus();
    // The shown buffer is used because only the view receives the key event.
    Put(*w.shown, QStringLiteral("<%|"));
    // The caret moves one column past "<%" into virtual space, so typing "x" must pad that column
    // with a space, as the Step case in the table does.
    w.shown->CaretRight();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    // sendEvent delivers the key synchronously, so the text can be checked on the very next line.
    QCoreApplication::sendEvent(w.view, &press);
    EXPECT_EQ(Show(*w.shown), QStringLiteral("<% x|"));
}

}  // namespace
}  // namespace tw::test
