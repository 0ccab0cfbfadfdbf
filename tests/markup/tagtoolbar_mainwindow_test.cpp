// The tag toolbar inside the real main window: its buttons write into the active document
// of the program, its openers show the program's windows, the colour box hands the focus
// back to the program's editor.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "app/Forms.h"
#include "app/Unit1.h"
#include "markup/ColorBox.h"
#include "markup/TagToolbar.h"
#include "tests/markup/fixedbuttons_cases.h"
#include "tests/markup/tagtoolbar_fixture.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw::test {
namespace {

std::unique_ptr<TForm1> startShown() {
    auto main = CreateForms();
    main->show();
    main->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    return main;
}

// The program opens on the Basics page, and every writing button of the main window's tag
// toolbar writes its text into the document shown in the editor.
TEST(TagToolbarInMainWindow, EveryButtonWritesIntoTheActiveDocument) {
    auto main = startShown();
    TTagToolbar* toolbar = main->TagToolbar();
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->Pages()->currentWidget()->objectName(), "TabBasics");
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(c.control);
        TMemoSource* active = main->View()->MemoSource();
        ASSERT_NE(active, nullptr);
        QToolButton* button = toolbar->Button(QString::fromLatin1(c.control));
        ASSERT_NE(button, nullptr);

        active->SetText(QString());
        button->click();
        EXPECT_EQ(DescribeCaretText(*active), QString::fromUtf8(c.onEmptyLine));

        SetCaretText(*active, QStringLiteral("ab|cd"));
        button->click();
        EXPECT_EQ(DescribeCaretText(*active), QString::fromUtf8(c.inMiddle));
    }
}

// A press on a tag button leaves the keyboard focus in the editor, so typing goes on
// right after the inserted markup.
TEST(TagToolbarInMainWindow, TypingGoesOnAfterAPress) {
    auto main = startShown();
    main->View()->setFocus();
    ASSERT_TRUE(WaitFor([&] { return main->View()->hasFocus(); }));
    TMemoSource* active = main->View()->MemoSource();
    active->SetText(QString());
    main->TagToolbar()->ShowPage(QStringLiteral("ASP"));
    QTest::mouseClick(main->TagToolbar()->Button(QStringLiteral("tbtnASPLeft")), Qt::LeftButton);
    EXPECT_TRUE(main->View()->hasFocus());
    QTest::keyClicks(main->View(), QStringLiteral("x"));
    EXPECT_EQ(DescribeCaretText(*active), "<% x|");
}

// The buttons that open windows show the program's window for them, without blocking.
TEST(TagToolbarInMainWindow, OpenersShowTheirWindow) {
    auto main = startShown();
    for (const auto& [control, windowClass] : kOpenerCases) {
        SCOPED_TRACE(control);
        QWidget* window = main->Window(QString::fromLatin1(windowClass));
        ASSERT_NE(window, nullptr);
        window->hide();
        main->TagToolbar()->Button(QString::fromLatin1(control))->click();
        EXPECT_TRUE(window->isVisible());
        window->hide();
    }
}

// Choosing a colour in the main window's colour box writes the FONT pair into the active
// document and gives the focus back to the editor.
TEST(TagToolbarInMainWindow, ColourBoxWritesAndReturnsFocus) {
    auto main = startShown();
    TMemoSource* active = main->View()->MemoSource();
    SetCaretText(*active, QStringLiteral("ab|cd"));
    main->TagToolbar()->ShowPage(QStringLiteral("Fonts"));
    TColorBox* box = main->TagToolbar()->ColorBox();
    box->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(WaitFor([&] { return box->hasFocus(); }));
    box->showPopup();
    QAbstractItemView* list = box->view();
    ASSERT_TRUE(WaitFor([&] { return list->isVisible(); }));
    const QRect cell = list->visualRect(box->model()->index(box->findText("Maroon"), 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(DescribeCaretText(*active), "ab<FONT COLOR=\"Maroon\"></FONT>|cd");
    EXPECT_TRUE(WaitFor([&] { return main->View()->hasFocus(); }));
}

}  // namespace
}  // namespace tw::test
