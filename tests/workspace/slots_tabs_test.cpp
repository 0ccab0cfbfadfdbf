// The four document slots and their tabs: the state at start, picking a tab, the file name on
// hover, and a key or click marking the document modified.
#include <gtest/gtest.h>

#include <QFont>
#include <QMouseEvent>
#include <QPalette>
#include <QTabBar>
#include <QTest>

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/slots_harness.h"

namespace tw {
namespace {

using test::Workspace;

// Right after start one "Untitled" tab shows slot 0, every file name is a single space and
// ActiveFileName is empty: both mark a document never saved. The tab control is white with
// navy 11-pixel "MS Sans Serif" on the active tab, tabs at the bottom, no tool tips.
TEST(SlotsTabs, StartState) {
    test::InstallScriptedPrompts();
    Workspace w;
    EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
    EXPECT_EQ(w.Slots().TabHints(), (QStringList{" ", " ", " ", " "}));
    EXPECT_TRUE(w.Slots().ActiveFileName().isEmpty());
    EXPECT_EQ(w.Slots().ActiveSource(), &w.Source(0));
    EXPECT_EQ(w.Slots().ActiveTab(), 0);

    QTabBar& tabs = w.Tabs();
    EXPECT_EQ(tabs.objectName(), "Tab95Control1");
    EXPECT_EQ(tabs.shape(), QTabBar::RoundedSouth);
    EXPECT_EQ(tabs.font().family(), "MS Sans Serif");
    EXPECT_EQ(tabs.font().pixelSize(), 11);
    EXPECT_EQ(tabs.tabTextColor(0), QColor(0, 0, 0x80));
    EXPECT_EQ(tabs.palette().color(QPalette::Window), QColor(Qt::white));
    EXPECT_TRUE(tabs.tabToolTip(0).isEmpty());
}

// Picking a tab shows that slot's buffer and makes its file the active file name; only the
// active tab is navy.
TEST(SlotsTabs, ClickingATabSelectsItsSlot) {
    test::InstallScriptedPrompts();
    Workspace w;
    const QString first = w.Write("first.html", "<P>one</P>\n");
    const QString second = w.Write("second.js", "var two;\n");
    ASSERT_TRUE(w.Files().openfile(first));  // a second tab: the start tab stays in slot 0
    ASSERT_TRUE(w.Files().openfile(second));
    ASSERT_EQ(w.Captions(), (QStringList{"Untitled", "first.html", "second.js"}));
    EXPECT_EQ(w.Slots().ActiveFileName(), second);

    QTest::mouseClick(&w.Tabs(), Qt::LeftButton, {}, w.Tabs().tabRect(1).center());
    EXPECT_EQ(w.Slots().ActiveTab(), 1);
    EXPECT_EQ(w.Slots().ActiveSource(), &w.Source(1));
    EXPECT_EQ(w.Slots().ActiveFileName(), first);
    EXPECT_EQ(w.View().text(), "<P>one</P>\n");
    EXPECT_EQ(w.Tabs().tabTextColor(1), QColor(0, 0, 0x80));
    EXPECT_FALSE(w.Tabs().tabTextColor(2).isValid());

    QTest::mouseClick(&w.Tabs(), Qt::LeftButton, {}, w.Tabs().tabRect(0).center());
    EXPECT_EQ(w.Slots().ActiveSource(), &w.Source(0));
    EXPECT_EQ(w.Slots().ActiveFileName(), " ");
    EXPECT_EQ(w.View().text(), "");
}

// Moving the pointer over any tab shows the full path of the ACTIVE tab, not of the tab
// under the pointer.
TEST(SlotsTabs, HoverShowsTheActiveTabsPath) {
    test::InstallScriptedPrompts();
    Workspace w;
    const QString first = w.Write("a/first.html", "1");
    const QString second = w.Write("b/second.html", "2");
    ASSERT_TRUE(w.Files().openfile(first));
    ASSERT_TRUE(w.Files().openfile(second));
    for (int hovered = 0; hovered < w.Tabs().count(); ++hovered) {
        w.Status().SetPanelText(2, QString());
        QMouseEvent move(QEvent::MouseMove, w.Tabs().tabRect(hovered).center(),
                         w.Tabs().mapToGlobal(w.Tabs().tabRect(hovered).center()), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&w.Tabs(), &move);
        EXPECT_EQ(w.Panel(2), second) << "hovering tab " << hovered;
    }
}

// Any key or mouse press in the editor marks the document modified and shows "Modified", even
// when nothing changed; another slot stays unmodified.
TEST(SlotsTabs, KeyOrClickInTheEditorMarksModified) {
    const struct {
        const char* what;
        void (*press)(TDCMemo&);
    } presses[] = {
        {"click", [](TDCMemo& v) { QTest::mouseClick(v.viewport(), Qt::LeftButton); }},
        {"arrow key", [](TDCMemo& v) { QTest::keyClick(&v, Qt::Key_Right); }},
        {"shift", [](TDCMemo& v) { QTest::keyClick(&v, Qt::Key_Shift); }},
    };
    for (const auto& p : presses) {
        test::InstallScriptedPrompts();
        Workspace w;
        ASSERT_TRUE(w.Files().openfile(w.Write("page.html", "<P>text</P>\n")));
        ASSERT_FALSE(w.Active().IsModified());
        p.press(w.View());
        EXPECT_TRUE(w.Active().IsModified()) << p.what;
        EXPECT_EQ(w.Panel(1), "Modified") << p.what;
        EXPECT_EQ(w.Active().Text(), "<P>text</P>\n") << p.what;
        EXPECT_FALSE(w.Source(0).IsModified()) << p.what;
    }
}

}  // namespace
}  // namespace tw
