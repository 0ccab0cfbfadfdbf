// The tag toolbar as the user meets it: the nine pages in order, every control in its place
// with its hint, buttons that never take the focus, the window openers, the Custom page.
#include <gtest/gtest.h>

#include <QFrame>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <utility>
#include <vector>

#include "markup/ColorBox.h"
#include "tests/markup/tagtoolbar_fixture.h"

namespace tw::test {
namespace {

struct PageLayout {
    const char* name;
    const char* caption;
    // Left to right: {control, hint}; {"|", ""} is a groove, {"label", text} a label.
    std::vector<std::pair<const char*, const char*>> controls;
};

const std::vector<PageLayout>& expectedPages() {
    static const std::vector<PageLayout> pages{
        {"TabBasics",
         "Basics",
         {{"tbtnNPWizard", "New Page Wizard"},
          {"btnAnchor", "Insert Anchor Tag (Link)"},
          {"tbtnInsertImage", "Insert Image"},
          {"|", ""},
          {"tbtnParagraph", "Paragraph"},
          {"tbtnBreak", "Break"},
          {"tbtnNBSP", "Non-breaking space"},
          {"|", ""},
          {"tbtnAlignCtr", "Align Center"},
          {"tbtnAlignRt", "Align Right"},
          {"|", ""},
          {"tbtnBold", "Bold"},
          {"tbtnItalic", "Italic"},
          {"tbtnUnderline", "Underline"},
          {"|", ""},
          {"tbtnCharMap", "Insert Symbol"},
          {"tbtnEmail", "Mail to"}}},
        {"TabFonts1",
         "Fonts",
         {{"tbtnFont1", "Font"},
          {"tbtnFplus1", "Font Size +1"},
          {"tbtnFminus1", "Font Size -1"},
          {"RzcboToolfcolor1", "Font Color"},
          {"ToolbarButton978", "Preformatted Text"},
          {"ToolbarButton977", "Heading 1"},
          {"ToolbarButton976", "Heading 2"},
          {"ToolbarButton975", "Heading 3"},
          {"ToolbarButton974", "Heading 4"},
          {"ToolbarButton973", "Heading 5"},
          {"tbtnH6", "Heading 6"}}},
        {"TabFrames", "Frames", {{"label", "coming soon..."}}},
        {"TabForms",
         "Forms",
         {{"tbtnFormWiz", "Form Wizard"},
          {"tbtnTextbox", "Text Box"},
          {"tbtnHiddenText", "Hidden Text"},
          {"tbtnTextArea", "Text Area"},
          {"tbtnOptionBox", "Option Box"},
          {"tbtnCheckbox", "Check Box"},
          {"tbtnComboBox", "Combo Box"},
          {"|", ""},
          {"tbtnSubmitBtn", "Submit Button"},
          {"tbtnResetbtn", "Reset Button"}}},
        {"TabLists",
         "Lists",
         {{"tbtnULwiz", "Unordered List"},
          {"tbtnOLwiz", "Ordered List"},
          {"|", ""},
          {"tbtnUL", "Unordered List"},
          {"tbtnOL", "Ordered List"},
          {"tbtnLI", "List Item"},
          {"|", ""},
          {"tbtnDL", "Definition List"},
          {"tbtnDT", "Definition Term"},
          {"tbtnDD", "Definition"},
          {"|", ""},
          {"tbtnM", "Menu"}}},
        {"TabTables",
         "Tables",
         {{"tbtnTable", "Table"},
          {"tbtnTR", "Table Row"},
          {"tbtnTH", "Table Header"},
          {"tbtnTD", "Table Data  (Column)"}}},
        {"TabJavascripts",
         "Javascript",
         {{"tbtnScriptTag", "Script Tag"},
          {"tbtnDocumentWrite", "document.write"},
          {"tbtnJSdate", "Insert Date (script)"},
          {"label", "more coming soon..."}}},
        {"tabASP",
         "ASP",
         {{"tbtnASPLeft", "Start"},
          {"tbtnASPRight", "Finish"},
          {"|", ""},
          {"tbtnASPIncl", "ASP Include"},
          {"tbtnASPif", "If"},
          {"tbtnASPifthen", "If / else"},
          {"tbtnASPend", "end"},
          {"|", ""},
          {"tbtnASPwr", "Response.Write"},
          {"tbtnASPRF", "Request.Form"},
          {"tbtnASPRQ", "Request.QueryString"},
          {"|", ""},
          {"tbtnASPado", "Connect to DB - ADO"}}},
        {"TabCustom1",
         "Custom",
         {{"ToolbarButton972", "Add a Custom Button"},
          {"tbtnC1help", "About these buttons..."},
          {"|", ""},
          {"tbtnCustom1_1", "Custom Button 1"},
          {"tbtnCustom1_2", ""},
          {"tbtnCustom1_3", ""},
          {"tbtnCustom1_4", ""},
          {"tbtnCustom1_5", ""},
          {"tbtnCustom1_6", ""},
          {"tbtnCustom1_7", ""},
          {"tbtnCustom1_8", ""},
          {"tbtnCustom1_9", ""},
          {"tbtnCustom1_10", ""},
          {"tbtnCustom1_11", ""},
          {"tbtnCustom1_12", ""},
          {"tbtnCustom1_13", ""},
          {"tbtnCustom1_14", ""},
          {"tbtnCustom1_15", ""}}},
    };
    return pages;
}

// The widgets of a page left to right, as {control, hint} in the notation above.
std::vector<std::pair<QString, QString>> pageControls(QWidget* page) {
    std::vector<std::pair<QString, QString>> found;
    QLayout* row = page->layout();
    for (int i = 0; row && i < row->count(); ++i) {
        QWidget* widget = row->itemAt(i)->widget();
        if (!widget)
            continue;  // the stretch at the end
        if (auto* frame = qobject_cast<QFrame*>(widget);
            frame && frame->frameShape() == QFrame::VLine) {
            found.emplace_back(QStringLiteral("|"), QString());
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            found.emplace_back(QStringLiteral("label"), label->text());
        } else {
            found.emplace_back(widget->objectName(), widget->accessibleName());
        }
    }
    return found;
}

// Every toolbar button on the nine pages.
QList<QToolButton*> tagButtons(const TTagToolbar& toolbar) {
    QList<QToolButton*> buttons;
    for (int i = 0; i < toolbar.Pages()->count(); ++i) {
        buttons += toolbar.Pages()->widget(i)->findChildren<QToolButton*>();
    }
    return buttons;
}

// The pages come in their order with their names and captions, and every control sits in
// its place, named as the rest of the program looks for it, with its hint.
TEST(TagToolbarLayout, PagesAndControlsInOrder) {
    ToolbarWindow w;
    EXPECT_EQ(w.toolbar->objectName(), "Toolbar972");
    QTabWidget* pages = w.toolbar->Pages();
    ASSERT_EQ(pages->objectName(), "Page95Control2");
    const auto& expected = expectedPages();
    ASSERT_EQ(pages->count(), int(expected.size()));
    for (int i = 0; i < pages->count(); ++i) {
        SCOPED_TRACE(expected[i].caption);
        EXPECT_EQ(pages->widget(i)->objectName(), expected[i].name);
        EXPECT_EQ(pages->tabText(i), expected[i].caption);
        std::vector<std::pair<QString, QString>> want;
        for (const auto& [control, hint] : expected[i].controls) {
            want.emplace_back(QString::fromUtf8(control), QString::fromUtf8(hint));
        }
        EXPECT_EQ(pageControls(pages->widget(i)), want);
    }
}

// Every button shows its hint on hover (except the New Page Wizard button, whose hint is
// kept for screen readers only), never takes the keyboard focus, and has its size.
TEST(TagToolbarLayout, ButtonsHintsFocusAndSize) {
    ToolbarWindow w;
    const QList<QToolButton*> buttons = tagButtons(*w.toolbar);
    int checked = 0;
    for (QToolButton* button : buttons) {
        SCOPED_TRACE(button->objectName().toStdString());
        ++checked;
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_TRUE(button->autoRaise());
        const int width = button->objectName() == "ToolbarButton978" ? 25 : 23;
        EXPECT_EQ(button->size(), QSize(width, 22));
        if (button->objectName() == "tbtnNPWizard") {
            EXPECT_TRUE(button->toolTip().isEmpty());
            EXPECT_EQ(button->accessibleName(), "New Page Wizard");
        } else {
            EXPECT_EQ(button->toolTip(), button->accessibleName());
        }
    }
    EXPECT_GT(checked, 60);  // the fixed buttons and the Custom page were all found
    EXPECT_EQ(w.toolbar->ColorBox()->toolTip(), "Font Color");
    EXPECT_EQ(w.toolbar->ColorBox()->width(), 145);
}

// Pressing a tag button keeps the keyboard focus in the editor, where typing goes on.
TEST(TagToolbarLayout, PressKeepsFocusInEditor) {
    ToolbarWindow w;
    w.window->show();
    w.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.window.get()));
    w.view->setFocus();
    ASSERT_TRUE(WaitFor([&] { return w.view->hasFocus(); }));
    QTest::mouseClick(w.button("tbtnBold"), Qt::LeftButton);
    EXPECT_TRUE(w.view->hasFocus());
    EXPECT_EQ(w.source->Text(), "<B></B>");
}

// The Frames page is there but cannot be used yet; every other page can.
TEST(TagToolbarLayout, OnlyTheFramesPageIsDisabled) {
    ToolbarWindow w;
    QTabWidget* pages = w.toolbar->Pages();
    for (int i = 0; i < pages->count(); ++i) {
        EXPECT_EQ(pages->widget(i)->isEnabled(), pages->tabText(i) != "Frames")
            << pages->tabText(i).toStdString();
    }
}

// ShowPage brings the named page to the front; an unknown caption changes nothing.
TEST(TagToolbarLayout, ShowPageByCaption) {
    ToolbarWindow w;
    w.toolbar->ShowPage(QStringLiteral("ASP"));
    EXPECT_EQ(w.toolbar->Pages()->currentWidget()->objectName(), "tabASP");
    w.toolbar->ShowPage(QStringLiteral("Nonesuch"));
    EXPECT_EQ(w.toolbar->Pages()->currentWidget()->objectName(), "tabASP");
    w.toolbar->ShowPage(QStringLiteral("Basics"));
    EXPECT_EQ(w.toolbar->Pages()->currentWidget()->objectName(), "TabBasics");
}

// Every tag button's icon is really there: loaded from the program's resources and not
// blank (a resource file that was not linked in would leave every button empty).
TEST(TagToolbarLayout, IconsAreDrawn) {
    ToolbarWindow w;
    for (QToolButton* button : tagButtons(*w.toolbar)) {
        const QString name = button->objectName();
        if (name == "ToolbarButton972" || name.startsWith("tbtnCustom1_")) {
            continue;  // the "+" and the slots show text
        }
        SCOPED_TRACE(name.toStdString());
        const QImage image = button->icon().pixmap(16, 16).toImage();
        ASSERT_FALSE(image.isNull());
        int inked = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        }
        EXPECT_GT(inked, 10);
    }
}

// Buttons that open a window name it (and themselves, so the window can be prepared for
// the button that asked: "Hidden Text" and "Text Box" share one) and insert nothing.
TEST(TagToolbarLayout, OpenersNameTheirWindowAndWriteNothing) {
    ToolbarWindow w;
    SetCaretText(*w.source, QStringLiteral("ab|cd"));
    QSignalSpy opened(w.toolbar, &TTagToolbar::openWindow);
    QSignalSpy openedFrom(w.toolbar, &TTagToolbar::openWindowFrom);
    for (const OpenerCase& c : kOpenerCases) {
        SCOPED_TRACE(c.control);
        opened.clear();
        openedFrom.clear();
        w.button(c.control)->click();
        ASSERT_EQ(opened.count(), 1);
        EXPECT_EQ(opened[0][0].toString(), c.window);
        ASSERT_EQ(openedFrom.count(), 1);
        EXPECT_EQ(openedFrom[0][0].toString(), c.window);
        EXPECT_EQ(openedFrom[0][1].toString(), c.control);
    }
    EXPECT_EQ(DescribeCaretText(*w.source), "ab|cd");
}

// The handlers can be run by name, as the menus and the main window refer to them.
TEST(TagToolbarLayout, HandlersByName) {
    ToolbarWindow w;
    EXPECT_TRUE(w.toolbar->RunClickHandler(QStringLiteral("tbtnBoldClick")));
    EXPECT_EQ(DescribeCaretText(*w.source), "<B></B>|");
    EXPECT_FALSE(w.toolbar->RunClickHandler(QStringLiteral("tbtnBold")));
    EXPECT_FALSE(w.toolbar->RunClickHandler(QStringLiteral("tbtnNoSuchClick")));
    EXPECT_FALSE(w.toolbar->RunClickHandler(QStringLiteral("tbtnCustom1_1Click")));
    EXPECT_EQ(DescribeCaretText(*w.source), "<B></B>|");
}

// The Custom page's widgets, handed to the module that gives them their behaviour: the
// green "+", the help button, fifteen hidden text-only slots; a right press on a slot is
// reported with its number, other presses are not.
TEST(TagToolbarLayout, CustomPageWidgets) {
    ToolbarWindow w;
    QToolButton* add = w.toolbar->AddButton();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->objectName(), "ToolbarButton972");
    EXPECT_EQ(add->text(), "+");
    EXPECT_TRUE(add->font().bold());
    EXPECT_EQ(add->font().pixelSize(), 16);
    EXPECT_EQ(add->palette().color(QPalette::ButtonText), QColor(0x00, 0x80, 0x00));
    ASSERT_NE(w.toolbar->CustomHelpButton(), nullptr);
    EXPECT_EQ(w.toolbar->CustomHelpButton()->objectName(), "tbtnC1help");
    ASSERT_NE(w.toolbar->JSDateButton(), nullptr);
    EXPECT_EQ(w.toolbar->JSDateButton()->objectName(), "tbtnJSdate");
    EXPECT_EQ(w.toolbar->CustomButton(0), nullptr);
    EXPECT_EQ(w.toolbar->CustomButton(16), nullptr);
    for (int n = 1; n <= 15; ++n) {
        QToolButton* slot = w.toolbar->CustomButton(n);
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(slot->objectName(), QStringLiteral("tbtnCustom1_%1").arg(n));
        EXPECT_TRUE(slot->isHidden());
        EXPECT_TRUE(slot->icon().isNull());
        EXPECT_EQ(slot->toolButtonStyle(), Qt::ToolButtonTextOnly);
    }

    w.toolbar->ShowPage(QStringLiteral("Custom"));
    w.window->show();
    QSignalSpy rightPressed(w.toolbar, &TTagToolbar::customButtonRightPressed);
    QToolButton* fifth = w.toolbar->CustomButton(5);
    fifth->setText(QStringLiteral("abcd"));
    fifth->show();
    QTest::mouseClick(fifth, Qt::LeftButton);
    EXPECT_EQ(rightPressed.count(), 0);
    QTest::mousePress(fifth, Qt::RightButton);
    QTest::mouseRelease(fifth, Qt::RightButton);
    ASSERT_EQ(rightPressed.count(), 1);
    EXPECT_EQ(rightPressed[0][0].toInt(), 5);
}

}  // namespace
}  // namespace tw::test
