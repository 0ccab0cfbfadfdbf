// Every fixed tag button pressed for real on a toolbar over a real editor: the document's
// exact text and caret afterwards, from an empty line, from the middle of a line, with a
// marked block and at a line end.
#include <gtest/gtest.h>

#include <QToolButton>

#include "settings/EditorAssist.h"
#include "tests/markup/fixedbuttons_cases.h"
#include "tests/markup/tagtoolbar_fixture.h"

namespace tw::test {
namespace {

class FixedButtonPress : public ::testing::TestWithParam<ButtonCase> {
  protected:
    // Presses the case's button on `toolbar`, which must show `source`.
    static void press(const ToolbarWindow& w) {
        QToolButton* button = w.button(QString::fromLatin1(GetParam().control));
        ASSERT_NE(button, nullptr) << GetParam().control;
        button->click();
    }
};

// A press on an empty line writes the button's exact text and leaves the caret where the
// next typing belongs; the document counts as modified.
TEST_P(FixedButtonPress, OnAnEmptyLine) {
    ToolbarWindow w;
    press(w);
    EXPECT_EQ(DescribeCaretText(*w.source), QString::fromUtf8(GetParam().onEmptyLine));
    EXPECT_TRUE(w.source->IsModified());
}

// Text that followed the caret stays after the inserted markup (or is carried along by the
// forms that move right before a break).
TEST_P(FixedButtonPress, InTheMiddleOfALine) {
    ToolbarWindow w;
    SetCaretText(*w.source, QStringLiteral("ab|cd"));
    press(w);
    EXPECT_EQ(DescribeCaretText(*w.source), QString::fromUtf8(GetParam().inMiddle));
}

// In overwrite mode a press writes what it writes in insert mode: markup's line breaks split
// the line there too, so its lines never run into the start of the user's next line.
TEST_P(FixedButtonPress, InOverwriteMode) {
    ToolbarWindow w;
    w.view->setOverwriteMode(true);
    SetCaretText(*w.source, QStringLiteral("ab|cd\nnext"));
    press(w);
    EXPECT_EQ(DescribeCaretText(*w.source), QString::fromUtf8(GetParam().inMiddle) + "\nnext");
}

// A marked block is neither wrapped nor replaced: it stays where it was, unmarked, and the
// press writes exactly what it writes without a block.
TEST_P(FixedButtonPress, WithAMarkedBlock) {
    ToolbarWindow w;
    w.source->SetText(QStringLiteral("abcd"));
    w.source->SetBlock(0, 0, 0, 2);  // "ab" marked, caret after it
    ASSERT_TRUE(w.source->HasBlock());
    press(w);
    EXPECT_EQ(DescribeCaretText(*w.source), QString::fromUtf8(GetParam().inMiddle));
    EXPECT_FALSE(w.source->HasBlock());
}

// At the end of a line the press writes what it writes on an empty line, after the text.
TEST_P(FixedButtonPress, AtALineEnd) {
    ToolbarWindow w;
    SetCaretText(*w.source, QStringLiteral("xy|"));
    press(w);
    QString expected = QString::fromUtf8(GetParam().onEmptyLine);
    expected.prepend(QStringLiteral("xy"));
    EXPECT_EQ(DescribeCaretText(*w.source), expected);
}

INSTANTIATE_TEST_SUITE_P(EveryWritingButton, FixedButtonPress, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             return std::string(info.param.control);
                         });

}  // namespace
}  // namespace tw::test

namespace tw::test {
namespace {

// The expectation written in upper case, with the names of its tags in lower case: every
// character inside "<name ...>" or "</name>" outside quotes; "<%", "<!--" and text stay.
QString NamesLowered(const char* upper) {
    const QString text = QString::fromUtf8(upper);
    QString out;
    bool inTag = false, quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!inTag && c == u'<' && i + 1 < text.size() &&
            (text[i + 1].isLetter() || text[i + 1] == u'/')) {
            inTag = true;
        } else if (inTag && c == u'"') {
            quoted = !quoted;
        } else if (inTag && !quoted && c == u'>') {
            inTag = false;
        }
        out += inTag && !quoted ? c.toLower() : c;
    }
    return out;
}

// With "Write tags in lower case" on, every button writes its markup with lower-case tag and
// attribute names, values and everything else exactly as before.
class LowerCaseButtonPress : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(LowerCaseButtonPress, WritesLowerCaseNames) {
    const EditorAssist saved = CurrentEditorAssist();
    CurrentEditorAssist().lowerCase = true;
    ToolbarWindow w;
    SetCaretText(*w.source, QStringLiteral("ab|cd"));
    QToolButton* button = w.button(QString::fromLatin1(GetParam().control));
    ASSERT_NE(button, nullptr) << GetParam().control;
    button->click();
    CurrentEditorAssist() = saved;
    EXPECT_EQ(DescribeCaretText(*w.source), NamesLowered(GetParam().inMiddle));
}

INSTANTIATE_TEST_SUITE_P(EveryWritingButton, LowerCaseButtonPress, ::testing::ValuesIn(kButtons),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) {
                             return std::string(info.param.control);
                         });

}  // namespace
}  // namespace tw::test
