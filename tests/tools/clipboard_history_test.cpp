#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>

#include "tests/support/Wait.h"
#include "tools/ClipboardHistory.h"
#include "tools/Unit_frmClipbrd.h"
#include "workspace/EditorAdapter.h"
#include "workspace/SearchDialogs.h"

namespace tw {
namespace {

QClipboard& Clipboard() {
    return *QGuiApplication::clipboard();
}

std::string Text(TMemoSource& buffer) {
    return buffer.Text().toStdString();
}

// Texts copied anywhere come in order, each on a line of its own, the first at the very top;
// a picture, an emptied clipboard or an empty text add nothing.
TEST(ClipboardHistory, CollectsEveryCopiedText) {
    Clipboard().clear();
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("first");
    Clipboard().setText("second\nin two lines");
    Clipboard().setImage(QImage(4, 4, QImage::Format_RGB32));
    Clipboard().clear();
    Clipboard().setText("");
    Clipboard().setText("third");
    EXPECT_EQ(Text(history.Buffer()), "first\nsecond\nin two lines\nthird");
    EXPECT_EQ(history.Buffer().CaretLine(), 3);
    EXPECT_EQ(history.Buffer().CaretColumn(), 5);

    // A buffer the user emptied starts again at the top.
    history.Buffer().SelectAll();
    history.Buffer().DeleteBlock();
    Clipboard().setText("fourth");
    EXPECT_EQ(Text(history.Buffer()), "fourth");
}

// Each addition is one step: undo takes back the last entry with its line break.
TEST(ClipboardHistory, AnAdditionIsOneUpdate) {
    TClipboardHistory history(nullptr);
    history.Append("a");
    history.Append("b\nc");
    history.Buffer().Undo();
    EXPECT_EQ(Text(history.Buffer()), "a");
}

// The caret may stand anywhere (even in the middle of an entry): the new entry still goes at
// the end.
TEST(ClipboardHistory, AlwaysAppendsAtTheEnd) {
    TClipboardHistory history(nullptr);
    history.Append("one two");
    history.Append("three");
    history.Buffer().SetCaret(0, 3);
    history.Append("four");
    EXPECT_EQ(Text(history.Buffer()), "one two\nthree\nfour");
}

// A copy or a cut made in the history itself is not added again; the next copy from
// elsewhere is.
TEST(ClipboardHistory, OwnCopiesAndCutsAreNotAddedAgain) {
    TClipboardHistory history(&Clipboard());
    Clipboard().setText("alpha");
    Clipboard().setText("beta");
    TMemoSource& buffer = history.Buffer();
    buffer.SetBlock(0, 0, 0, 5);
    history.CopyToClipboard();
    EXPECT_EQ(Clipboard().text().toStdString(), "alpha");
    buffer.SetBlock(1, 0, 1, 4);
    history.CutToClipboard();
    EXPECT_EQ(Clipboard().text().toStdString(), "beta");
    QCoreApplication::processEvents();
    EXPECT_EQ(Text(buffer), "alpha\n");
    Clipboard().setText("beta");  // the same text copied elsewhere counts
    EXPECT_EQ(Text(buffer), "alpha\n\nbeta");
}

// The window: caption, size, the view filling it, and its menus.
TEST(ClipboardWindow, LooksAndMenus) {
    TfrmClipbrd window;
    EXPECT_EQ(window.windowTitle().toStdString(), "Tagwright - Clipboard History");
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.View()->width(), window.width());
    EXPECT_EQ(window.View()->geometry().bottom(), window.height() - 1);
    EXPECT_EQ(window.View()->height(), 275);
    EXPECT_FALSE(window.View()->LineNumbers());
    EXPECT_FALSE(window.View()->DrawGutter());
    EXPECT_EQ(window.View()->Color(), QColor(Qt::white));
    EXPECT_TRUE(window.View()->EditorFont().fixedPitch());
    EXPECT_EQ(window.Buffer().Parser(), SyntaxParser::None);

    const auto describe = [](const QMenu& menu) {
        QStringList items;
        for (QAction* action : menu.actions()) {
            items << (action->isSeparator() ? QStringLiteral("-") : action->text());
        }
        return items.join('|').toStdString();
    };
    EXPECT_EQ(describe(*window.Popup()), "Cu&t|&Copy|&Paste|Select &All|-|&Find...|Find &Next");
    QStringList menus;
    for (QAction* action : window.MenuBar()->actions()) {
        menus << action->text() + ": " + QString::fromStdString(describe(*action->menu()));
    }
    EXPECT_EQ(menus.join(" / ").toStdString(),
              "&File: E&xit / &Edit: Cu&t|&Copy|&Paste|-|Select &All|-|&Find...|Find &Next");

    window.Action("mnuExit1")->trigger();
    EXPECT_FALSE(window.isVisible());
}

// The menu items, the popup and the keys act on the history; copies from it are not added.
TEST(ClipboardWindow, CommandsActOnTheHistory) {
    TfrmClipbrd window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    Clipboard().setText("red");
    Clipboard().setText("green");
    TMemoSource& buffer = window.Buffer();
    ASSERT_EQ(Text(buffer), "red\ngreen");

    window.Action("mnuSelectAll1")->trigger();
    window.Action("mnuCopy1")->trigger();
    EXPECT_EQ(Clipboard().text().toStdString(), "red\ngreen");
    EXPECT_EQ(Text(buffer), "red\ngreen");

    // Ctrl+C and Ctrl+X in the view: not added again.
    buffer.SetBlock(0, 0, 0, 3);
    QTest::keyClick(window.View(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().text().toStdString(), "red");
    buffer.SetBlock(1, 0, 1, 5);
    QTest::keyClick(window.View(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().text().toStdString(), "green");
    EXPECT_EQ(Text(buffer), "red\n");

    // Paste inserts at the caret like any editing.
    buffer.SetCaret(0, 1);
    window.Action("mpumPaste1")->trigger();
    EXPECT_EQ(Text(buffer), "rgreened\n");

    // A cut from the popup takes the text out.
    buffer.SetBlock(0, 0, 0, 1);
    window.Action("mpumCut1")->trigger();
    EXPECT_EQ(Clipboard().text().toStdString(), "r");
    EXPECT_EQ(Text(buffer), "greened\n");
}

// Find and Find Next search the history.
TEST(ClipboardWindow, FindAndFindNext) {
    TfrmClipbrd window;
    window.show();
    TClipboardHistory& history = window.History();
    history.Append("apple");
    history.Append("pear");
    history.Append("apple pie");
    window.Buffer().SetCaret(0, 0);
    window.Action("mnuFind1")->trigger();
    ASSERT_NE(window.FindDialog(), nullptr);
    ASSERT_TRUE(test::WaitFor([&] { return window.FindDialog()->isVisible(); }));
    window.FindDialog()->cboFindText->setEditText("apple");
    window.FindDialog()->accept();
    EXPECT_EQ(window.Buffer().BlockText().toStdString(), "apple");
    EXPECT_EQ(window.Buffer().CaretLine(), 0);
    window.Action("mpumFindNext1")->trigger();
    EXPECT_EQ(window.Buffer().BlockText().toStdString(), "apple");
    EXPECT_EQ(window.Buffer().CaretLine(), 2);
}

}  // namespace
}  // namespace tw
