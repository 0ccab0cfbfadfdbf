// The font colour box of the Fonts page: what choosing each kind of entry writes, the
// custom colour, a cancelled colour dialog, and the keyboard focus afterwards.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QSignalSpy>
#include <QTest>

#include "markup/ColorBox.h"
#include "tests/markup/tagtoolbar_fixture.h"
#include "tests/support/ScriptedPrompts.h"

namespace tw::test {
namespace {

// A window with the Fonts page in front, shown and active, the editor focused.
struct ColourWindow : ToolbarWindow {
    TColorBox* box = toolbar->ColorBox();

    ColourWindow() {
        toolbar->ShowPage(QStringLiteral("Fonts"));
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        view->setFocus();
    }

    // Chooses entry `text` as the user does: opens the list and clicks the entry.
    void choose(const QString& text) {
        const int index = box->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        box->setFocus(Qt::MouseFocusReason);  // a click on the box takes the focus
        ASSERT_TRUE(WaitFor([&] { return box->hasFocus(); }));
        box->showPopup();
        QAbstractItemView* list = box->view();
        ASSERT_TRUE(WaitFor([&] { return list->isVisible(); }));
        const QRect cell = list->visualRect(box->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
        ASSERT_TRUE(WaitFor([&] { return !list->isVisible(); }));
    }
};

// The box lists "Default", the sixteen named colours and "Custom", and starts on
// "Default", black.
TEST(ColorBox, EntriesAndStart) {
    ToolbarWindow w;
    TColorBox* box = w.toolbar->ColorBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->objectName(), "RzcboToolfcolor1");
    QStringList entries;
    for (int i = 0; i < box->count(); ++i)
        entries << box->itemText(i);
    EXPECT_EQ(entries, QStringList({"Default", "Black", "Maroon", "Green", "Olive", "Navy",
                                    "Purple", "Teal", "Gray", "Silver", "Red", "Lime", "Yellow",
                                    "Blue", "Fuchsia", "Aqua", "White", "Custom"}));
    EXPECT_EQ(box->currentText(), "Default");
    EXPECT_EQ(box->SelectedColor(), QColor(Qt::black));
    EXPECT_EQ(box->CustomColor(), QColor(Qt::black));
}

// Choosing a named entry writes a FONT pair in that colour at the caret, leaves the caret
// after it and gives the keyboard focus back to the editor.
TEST(ColorBox, NamedEntriesWriteTheirName) {
    const std::pair<const char*, const char*> cases[] = {
        {"Red", "ab<FONT COLOR=\"Red\"></FONT>|cd"},
        {"Default", "ab<FONT COLOR=\"Black\"></FONT>|cd"},
        {"Silver", "ab<FONT COLOR=\"Silver\"></FONT>|cd"},
        {"White", "ab<FONT COLOR=\"White\"></FONT>|cd"},
    };
    for (const auto& [entry, expected] : cases) {
        SCOPED_TRACE(entry);
        ColourWindow w;
        if (QString(entry) == "Default")
            w.choose("Navy");  // so "Default" is a change
        SetCaretText(*w.source, QStringLiteral("ab|cd"));
        w.choose(entry);
        EXPECT_EQ(DescribeCaretText(*w.source), expected);
        EXPECT_TRUE(WaitFor([&] { return w.view->hasFocus(); }));
    }
}

// Choosing the entry that is already selected writes the tag again: "Red" twice gives two
// FONT pairs.
TEST(ColorBox, SameEntryTwiceWritesTwice) {
    ColourWindow w;
    w.choose("Red");
    w.choose("Red");
    EXPECT_EQ(DescribeCaretText(*w.source),
              "<FONT COLOR=\"Red\"></FONT><FONT COLOR=\"Red\"></FONT>|");
}

// "Custom" asks for a colour and writes it: in hex, or by name when it equals a named
// colour. The next "Custom" starts the dialog from the colour picked last.
TEST(ColorBox, CustomAsksAndWritesThePickedColour) {
    auto& prompts = InstallScriptedPrompts();
    ColourWindow w;
    prompts.colors.enqueue(QColor(0x12, 0xAB, 0x05));
    w.choose("Custom");
    EXPECT_EQ(DescribeCaretText(*w.source), "<FONT COLOR=\"#12AB05\"></FONT>|");
    EXPECT_EQ(w.box->CustomColor(), QColor(0x12, 0xAB, 0x05));
    EXPECT_TRUE(WaitFor([&] { return w.view->hasFocus(); }));

    prompts.colors.enqueue(QColor(0xFF, 0x00, 0x00));
    w.source->SetText(QString());
    w.choose("Custom");
    EXPECT_EQ(DescribeCaretText(*w.source), "<FONT COLOR=\"Red\"></FONT>|");
    EXPECT_EQ(prompts.count("color"), 2);
}

// Cancelling the colour dialog writes nothing, keeps the custom colour and puts the box
// back on the entry chosen before.
TEST(ColorBox, CancelledCustomWritesNothing) {
    auto& prompts = InstallScriptedPrompts();
    ColourWindow w;
    prompts.colors.enqueue(QColor(0x12, 0xAB, 0x05));
    w.choose("Custom");
    w.choose("Teal");
    w.source->SetText(QStringLiteral("x"));
    w.source->SetCaret(0, 1);
    prompts.colors.enqueue(std::nullopt);
    w.choose("Custom");
    EXPECT_EQ(DescribeCaretText(*w.source), "x|");
    EXPECT_EQ(w.box->currentText(), "Teal");
    EXPECT_EQ(w.box->CustomColor(), QColor(0x12, 0xAB, 0x05));
    EXPECT_EQ(prompts.count("color"), 2);
}

// A selection set from code is no choice of the user's and writes nothing.
TEST(ColorBox, SelectionFromCodeWritesNothing) {
    ToolbarWindow w;
    w.toolbar->ColorBox()->setCurrentIndex(w.toolbar->ColorBox()->findText("Red"));
    EXPECT_EQ(DescribeCaretText(*w.source), "|");
}

// With the keyboard on the closed box (arrow down), each step is a choice and writes.
TEST(ColorBox, KeyboardChoice) {
    ColourWindow w;
    w.box->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w.box->hasFocus(); }));
    QTest::keyClick(w.box, Qt::Key_Down);
    EXPECT_EQ(DescribeCaretText(*w.source), "<FONT COLOR=\"Black\"></FONT>|");
    EXPECT_EQ(w.box->currentText(), "Black");
    EXPECT_TRUE(WaitFor([&] { return w.view->hasFocus(); }));
}

}  // namespace
}  // namespace tw::test
