// The status bar panels as StatusBarHelper writes them from the editor's state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

#include "tests/workspace/adapter_fixture.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw::test {
namespace {

// Caret position counted from 1 (columns beyond the line end and multi-byte characters
// included), and the state panel: "Read Only" before "Modified" before nothing.
TEST(AdapterStatusBar, PositionAndStateTexts) {
    struct Row {
        const char* buffer;
        bool modified;
        bool readOnly;
        const char* position;
        const char* state;
    };
    const Row rows[] = {
        {"|", false, false, "1: 1", ""},         {"a\nb\nabc|d", false, false, "3: 4", ""},
        {"ab~~~~|", false, false, "1: 7", ""},   {"é中|x", false, false, "1: 3", ""},
        {"|", true, false, "1: 1", "Modified"},  {"|", true, true, "1: 1", "Read Only"},
        {"|", false, true, "1: 1", "Read Only"},
    };
    AdapterWindow w;
    TStatusBar bar;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.buffer);
        Put(*w.shown, QString::fromUtf8(row.buffer));
        w.shown->SetModified(row.modified);
        w.view->setReadOnly(row.readOnly);
        StatusBarHelper(bar, *w.view, kAllChanges);
        EXPECT_EQ(bar.PanelText(0), QString::fromUtf8(row.position));
        EXPECT_EQ(bar.PanelText(1), QString::fromUtf8(row.state));
    }
}

// The mode panel is written only when the mode changes, so a file message stays there
// through caret moves and document switches.
TEST(AdapterStatusBar, ModeTextOnlyWhenTheModeChanges) {
    AdapterWindow w;
    TStatusBar bar;
    StatusBarHelper(bar, *w.view, kAllChanges);
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("Insert"));
    bar.SetPanelText(2, QStringLiteral("Opening file..."));
    StatusBarHelper(bar, *w.view, kAllChanges);
    StatusBarHelper(bar, *w.view, kCaretMoved);
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("Opening file..."));
    w.view->setOverwriteMode(true);
    StatusBarHelper(bar, *w.view, kModeChanged);
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("Overwrite"));
}

// Wired as the main window wires it, the panels follow keys, operations and switches.
TEST(AdapterStatusBar, FollowsTheViewsStateSignal) {
    AdapterWindow w;
    TStatusBar bar;
    QObject::connect(w.view, &TDCMemo::stateChanged, &bar,
                     [&](int bits) { StatusBarHelper(bar, *w.view, bits); });
    w.hidden->LoadUtf8("other\ndocument", LineBreak::LF);
    w.hidden->SetCaret(1, 3);
    Put(*w.shown, QStringLiteral("ab|"));

    w.shown->CaretRight();
    w.shown->CaretRight();
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("1: 5"));

    QKeyEvent insert(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QCoreApplication::sendEvent(w.view, &insert);
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("Overwrite"));
    QCoreApplication::sendEvent(w.view, &insert);
    EXPECT_EQ(bar.PanelText(2), QStringLiteral("Insert"));

    EXPECT_EQ(bar.PanelText(1), QString());
    QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(w.view, &a);
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("Modified"));
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("1: 6"));

    w.view->AttachSource(w.hidden);
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("2: 4"));
    EXPECT_EQ(bar.PanelText(1), QString());
    w.view->AttachSource(w.shown);
    EXPECT_EQ(bar.PanelText(0), QStringLiteral("1: 6"));
    EXPECT_EQ(bar.PanelText(1), QStringLiteral("Modified"));
}

// Three panels of at least 50 pixels; the last one takes the room that is left.
TEST(AdapterStatusBar, PanelsAreWideEnoughAndTheLastStretches) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* bar = new TStatusBar;
    layout->addWidget(bar);
    window.resize(600, 60);
    window.show();
    QCoreApplication::processEvents();
    const auto panels = bar->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    for (QLabel* panel : panels) {
        EXPECT_GE(panel->width(), TStatusBar::kPanelWidth);
    }
    EXPECT_GT(panels[2]->width(), 300);
}

}  // namespace
}  // namespace tw::test
