#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <vector>

#include "app/TrayIcon.h"
#include "markup/TagToolbar.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {
namespace {

using test::Click;
using test::StartProgram;

std::string Text(const QStringList& lines) {
    return lines.join("\n").toStdString();
}

// Whether an action is enabled in its own right: a hidden action always reads as disabled.
bool OwnEnabled(QAction* action) {
    if (action->isVisible()) {
        return action->isEnabled();
    }
    action->setVisible(true);
    const bool enabled = action->isEnabled();
    action->setVisible(false);
    return enabled;
}

// One line per entry: the caption, "-" for a separator, "  " before a submenu's items, and
// the states that differ from a plain item.
QStringList Describe(const QMenu& menu, const QString& indent = QString()) {
    QStringList lines;
    for (QAction* action : menu.actions()) {
        if (action->isSeparator()) {
            lines << indent + "-";
            continue;
        }
        QString line = indent + action->text();
        QStringList states;
        if (!action->isVisible()) {
            states << "hidden";
        }
        if (!OwnEnabled(action)) {
            states << "disabled";
        }
        if (!states.isEmpty()) {
            line += " (" + states.join(", ") + ")";
        }
        if (action->menu()) {
            lines << line + " >";
            lines << Describe(*action->menu(), indent + "  ");
        } else {
            lines << line;
        }
    }
    return lines;
}

// Every menu of the main menu, its captions, separators and hidden or disabled items in
// order.
TEST(MainWindow, MainMenuHasEveryItemInOrder) {
    auto main = test::BuildProgram();
    const QList<QPair<QString, QStringList>> expected = {
        {"&File",
         {"&New", "New &HTML", "&Open", "&ReOpen (disabled) >", "Reopen with &Encoding >", "&Close",
          "-", "&Save", "Save As", "Save &All", "-", "&Print", "E&xit"}},
        {"&Edit",
         {"&Undo", "&Redo", "-", "Cu&t", "&Copy", "&Paste", "&Delete", "Select &All", "-",
          "&Goto Line"}},
        {"&Search",
         {"&Find", "Find &Next", "&Replace", "-", "Next F&inding", "Pre&vious Finding",
          "&Matching Tag"}},
        {"&Options",
         {"&Font...", "&Preferences >", "  &Connection Preferences...", "  &General Preferences...",
          "  &Stay On Top (hidden, disabled)", "  View &Line Numbers", "  &Wordwrap", "-",
          "Validate &HTML"}},
        {"&View",
         {"&Document in browser", "-", "&Clipboard History...", "Color &Wheel...", "&Full Screen",
          "-", "&Tags && Attributes...", "Visual Editor (WYSIWYG)... (hidden)"}},
        {"&Help",
         {"&Help Contents...", "-", "&About Tagwright... ", "Check for New Version",
          "&Visit Tagwright web page..."}},
    };
    QMenuBar* bar = main->menuBar();
    EXPECT_EQ(bar->objectName().toStdString(), "MainMenu1");
    const QList<QAction*> menus = bar->actions();
    ASSERT_EQ(menus.size(), expected.size());
    for (int i = 0; i < menus.size(); ++i) {
        EXPECT_EQ(menus[i]->text(), expected[i].first) << menus[i]->text().toStdString();
        ASSERT_NE(menus[i]->menu(), nullptr);
        EXPECT_EQ(Text(Describe(*menus[i]->menu())), Text(expected[i].second));
    }
}

// The items other parts of the program (and their handlers) know by name.
TEST(MainWindow, MenuItemsCarryTheirNames) {
    auto main = test::BuildProgram();
    const QPair<const char*, const char*> named[] = {
        {"mnuNew1", "&New"},
        {"mnuOpen1", "&Open"},
        {"mnuClose1", "&Close"},
        {"mnuSave1", "&Save"},
        {"mnuSaveAs1", "Save As"},
        {"mnuExit1", "E&xit"},
        {"mnuFont1", "&Font..."},
        {"mnuConnectionPreferences1", "&Connection Preferences..."},
        {"mnuGeneralPreferences1", "&General Preferences..."},
        {"LineNumbers1", "View &Line Numbers"},
        {"mnuWordwrap1", "&Wordwrap"},
        {"mnuCheckHTML1", "Validate &HTML"},
        {"mnuDocumentinbrowser1", "&Document in browser"},
        {"ViewClipboardHistory", "&Clipboard History..."},
        {"mnuFullScreen1", "&Full Screen"},
        {"mnuVisualEditorWYSIWYG1", "Visual Editor (WYSIWYG)..."},
        {"mnuHelpContents1", "&Help Contents..."},
        {"mnuCheck4newvs1", "Check for New Version"},
        {"mnuVisitwebpage1", "&Visit Tagwright web page..."},
        {"mnuShowWindow1", "&Show window"},
        {"mnuHideWindow1", "&Hide window"},
        {"mnutExit1", "E&xit"},
    };
    for (const auto& [name, caption] : named) {
        QAction* action = main->Action(name);
        ASSERT_NE(action, nullptr) << name;
        EXPECT_EQ(action->text().toStdString(), caption) << name;
    }
}

// The tray popup: show, hide, a separator, exit; the tip is the program's title and the
// icon its picture.
TEST(MainWindow, TrayPopupMenu) {
    auto main = test::BuildProgram();
    auto* popup = main->findChild<QMenu*>("pmnRight");
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Text(Describe(*popup)), Text({"&Show window", "&Hide window", "-", "E&xit"}));
    EXPECT_EQ(main->Tray()->Tip().toStdString(), "Tagwright");
    const QImage icon = main->Tray()->Icon().pixmap(QSize(16, 16)).toImage();
    ASSERT_FALSE(icon.isNull());
    int ink = 0;
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            ink += qAlpha(icon.pixel(x, y)) != 0;
        }
    }
    EXPECT_GT(ink, 0);
}

// Main toolbar buttons in order; each shows its hint as tool tip and is announced by it;
// the unfinished ones are hidden and disabled.
TEST(MainWindow, MainToolbarButtonsInOrder) {
    auto main = StartProgram();
    const QStringList expected = {"New",
                                  "Open",
                                  "Close",
                                  "Save",
                                  "Save All",
                                  "Print",
                                  "Cut",
                                  "Copy",
                                  "Paste",
                                  "Undo",
                                  "Redo",
                                  "Decrease Indent (hidden, disabled)",
                                  "Increase Indent (hidden, disabled)",
                                  "Find",
                                  "Find/Replace",
                                  "Full Screen",
                                  "Validate HTML",
                                  "View in browser",
                                  "View Color Wheel",
                                  "Clipboard History",
                                  "Help"};
    QToolBar* bar = main->MainToolbar();
    EXPECT_EQ(bar->objectName().toStdString(), "Toolbar971");
    EXPECT_FALSE(bar->isMovable());
    EXPECT_FALSE(bar->isFloatable());
    QStringList seen;
    for (QAction* action : bar->actions()) {
        if (action->isSeparator()) {
            continue;
        }
        QWidget* button = bar->widgetForAction(action);
        ASSERT_NE(button, nullptr) << action->text().toStdString();
        EXPECT_EQ(action->toolTip(), action->text());
        EXPECT_EQ(button->accessibleName(), action->text());
        EXPECT_EQ(button->isVisible(), action->isVisible()) << action->text().toStdString();
        QString line = action->text();
        if (!action->isVisible()) {
            line += OwnEnabled(action) ? " (hidden)" : " (hidden, disabled)";
        }
        seen << line;
    }
    EXPECT_EQ(Text(seen), Text(expected));
}

// The tag toolbar sits in a row of its own under the main toolbar and opens on "Basics".
TEST(MainWindow, TagToolbarBelowMainToolbar) {
    auto main = StartProgram();
    TTagToolbar* tags = main->TagToolbar();
    EXPECT_EQ(tags->objectName().toStdString(), "Toolbar972");
    EXPECT_TRUE(main->toolBarBreak(tags));
    EXPECT_GT(tags->geometry().top(), main->MainToolbar()->geometry().top());
    QStringList pages;
    for (int i = 0; i < tags->Pages()->count(); ++i) {
        pages << tags->Pages()->tabText(i);
    }
    EXPECT_EQ(Text(pages), Text({"Basics", "Fonts", "Frames", "Forms", "Lists", "Tables",
                                 "Javascript", "ASP", "Custom"}));
    EXPECT_EQ(tags->Pages()->tabText(tags->Pages()->currentIndex()).toStdString(), "Basics");
}

// Right after start: one "Untitled" tab on slot 0, four blank file names, no active file
// name, the file list in use, and the editor above its tabs.
TEST(MainWindow, StartsWithOneUntitledDocument) {
    auto main = StartProgram();
    TDocumentSlots* docs = main->Slots();
    EXPECT_EQ(docs->TabCount(), 1);
    EXPECT_EQ(docs->TabCaption(0).toStdString(), "Untitled");
    EXPECT_EQ(Text(docs->TabHints()), Text({" ", " ", " ", " "}));
    EXPECT_TRUE(docs->ActiveFileName().isEmpty());
    EXPECT_EQ(main->View()->MemoSource(), main->Source(0));
    EXPECT_EQ(main->TabBar()->shape(), QTabBar::RoundedSouth);
    EXPECT_GE(main->TabBar()->geometry().top(), main->View()->geometry().bottom());
    EXPECT_FALSE(main->ResultsPane()->isReadOnly());  // the user may edit the report
    EXPECT_TRUE(main->FileList()->isEnabled());
}

// Moving over the bare window empties panel 2; moving over the tabs shows the active
// tab's file name there, not the hovered one's.
TEST(MainWindow, MouseMovesWriteTheThirdPanel) {
    auto& prompts = test::InstallScriptedPrompts();
    (void)prompts;
    auto main = StartProgram();
    TDocumentSlots* docs = main->Slots();
    ASSERT_TRUE(main->Files()->NewDocument());
    docs->NameSlot(0, "/pages/first.html");
    docs->NameSlot(1, "/pages/second.html");
    docs->SetActiveTab(1);

    const QPoint overFirstTab = main->TabBar()->tabRect(0).center();
    QMouseEvent overTabs(QEvent::MouseMove, overFirstTab, main->TabBar()->mapToGlobal(overFirstTab),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main->TabBar(), &overTabs);
    EXPECT_EQ(main->StatusBar()->PanelText(2).toStdString(), "/pages/second.html");

    const QPoint bare(1, main->height() - 1);
    QMouseEvent overWindow(QEvent::MouseMove, bare, main->mapToGlobal(bare), Qt::NoButton,
                           Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(main.get(), &overWindow);
    EXPECT_EQ(main->StatusBar()->PanelText(2).toStdString(), "");
}

// The menu's shortcuts work while the editor has the keyboard; the editor's own bindings
// for the same keys do not swallow them.
TEST(MainWindow, ShortcutsReachTheMenuFromTheEditor) {
    auto main = StartProgram();
    main->activateWindow();
    main->View()->setFocus();
    EXPECT_TRUE(test::WaitFor([&] { return main->View()->hasFocus(); }));

    QTest::keyClick(main->View(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(main->Slots()->TabCount(), 2);

    const char* keysOfTheEditor[][2] = {{"mnuUndo1", "Ctrl+Z"},       {"mnuRedo1", "Ctrl+Y"},
                                        {"mnuRedo1", "Ctrl+Shift+Z"}, {"mnuCut1", "Ctrl+X"},
                                        {"mnuCopy1", "Ctrl+C"},       {"mnuPaste1", "Ctrl+V"},
                                        {"mnuSelectAll1", "Ctrl+A"}};
    for (const auto& [name, keys] : keysOfTheEditor) {
        QSignalSpy spy(main->Action(name), &QAction::triggered);
        QTest::keySequence(main->View(), QKeySequence(QLatin1String(keys)));
        EXPECT_EQ(spy.count(), 1) << name << " " << keys;
    }
}

// The edit commands act on the active document.
TEST(MainWindow, EditCommandsActOnTheActiveDocument) {
    auto main = StartProgram();
    TMemoSource* doc = main->Source(0);
    doc->SetText("hello");
    Click(*main, "mnuSelectAll1");
    Click(*main, "mnuCopy1");
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "hello");
    Click(*main, "mnuDelete1");
    EXPECT_EQ(doc->Text().toStdString(), "");
    Click(*main, "tbtnUndo");
    EXPECT_EQ(doc->Text().toStdString(), "hello");
    Click(*main, "mnuRedo1");
    EXPECT_EQ(doc->Text().toStdString(), "");
    Click(*main, "tbtnPaste");
    EXPECT_EQ(doc->Text().toStdString(), "hello");
}

// "Full Screen" hides the file pane; pressing it again brings the pane back at 180, not at
// its first width of 179. The button's look and the menu's check mark follow.
TEST(MainWindow, FullScreenTwiceGivesTheFilePane180) {
    auto main = StartProgram();
    QSplitter* split = main->MainSplitter();
    EXPECT_EQ(split->sizes().value(0), 179);
    auto* button = qobject_cast<QToolButton*>(
        main->MainToolbar()->widgetForAction(main->Action("tbtnFullScreen")));
    ASSERT_NE(button, nullptr);

    button->click();
    EXPECT_LE(split->sizes().value(0), 1);
    EXPECT_TRUE(main->IsFullScreenView());
    EXPECT_FALSE(button->autoRaise());
    EXPECT_TRUE(main->Action("mnuFullScreen1")->isChecked());

    Click(*main, "mnuFullScreen1");
    EXPECT_EQ(split->sizes().value(0), 180);
    EXPECT_FALSE(main->IsFullScreenView());
    EXPECT_TRUE(button->autoRaise());
    EXPECT_FALSE(main->Action("mnuFullScreen1")->isChecked());
}

// Help, from the menu and from the toolbar.
TEST(MainWindow, HelpSaysThereIsNoHelpFile) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = StartProgram();
    Click(*main, "mnuHelpContents1");
    Click(*main, "tbtnHelp");
    EXPECT_EQ(Text(prompts.texts("message")),
              Text({"Sorry, no help file yet...", "Sorry, no help file yet..."}));
}

// Minimising from the window and from "&Hide window" leaves the window minimised but still
// on the taskbar.
void ExpectMinimiseKeepsTheWindowReachable(TForm1& main) {
    main.showMinimized();
    QTest::qWait(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isMinimized());

    main.showMaximized();
    Click(main, "mnuHideWindow1");
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(main.isMinimized());
}

// Without a system tray (as offscreen), minimising must leave the window reachable: it is
// minimised but not taken off the taskbar, from the window and from "&Hide window" alike.
TEST(MainWindow, MinimiseWithoutTrayKeepsTheWindowReachable) {
    auto main = StartProgram();
    ASSERT_FALSE(main->Tray()->TrayAvailable());
    ExpectMinimiseKeepsTheWindowReachable(*main);
}

// A tray that appears after the program started (a panel started later, as with autostart)
// gets the icon within a few seconds; only then does minimising take the window off the
// taskbar, and a left click on the icon or "&Show window" brings it back, restored.
TEST(MainWindow, TrayAppearingLaterGetsTheIconAndThenMinimiseHides) {
    auto main = StartProgram();
    TTrayIcon* tray = main->Tray();
    ASSERT_TRUE(tray->IconVisible());
    ASSERT_FALSE(tray->IconShown());  // no tray offscreen
    bool trayUp = false;
    tray->SetTrayCheck([&] { return trayUp; });
    trayUp = true;
    EXPECT_TRUE(test::WaitFor([&] { return tray->IconShown(); }));

    main->showMinimized();
    EXPECT_TRUE(test::WaitFor([&] { return !main->isVisible(); }));
    tray->LeftClick();
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isMinimized());

    Click(*main, "mnuHideWindow1");
    EXPECT_TRUE(test::WaitFor([&] { return !main->isVisible(); }));
    Click(*main, "mnuShowWindow1");
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isMinimized());
}

// A tray exists but our icon is not in it: minimising must not hide the window, or nothing
// could bring it back.
TEST(MainWindow, MinimiseWithoutOurIconKeepsTheWindowReachable) {
    auto main = StartProgram();
    TTrayIcon* tray = main->Tray();
    tray->SetTrayCheck([] { return true; });
    tray->SetIconVisible(false);
    ASSERT_FALSE(tray->IconShown());
    ExpectMinimiseKeepsTheWindowReachable(*main);
}

// The tray goes away (the panel crashed) while the window is hidden in it: the window comes
// back to the taskbar, minimised; when the tray returns, the icon is added again.
TEST(MainWindow, TrayGoingAwayBringsAHiddenWindowBack) {
    auto main = StartProgram();
    TTrayIcon* tray = main->Tray();
    bool trayUp = true;
    tray->SetTrayCheck([&] { return trayUp; });
    Click(*main, "mnuHideWindow1");
    ASSERT_TRUE(test::WaitFor([&] { return !main->isVisible(); }));
    ASSERT_TRUE(tray->IconShown());

    trayUp = false;
    tray->CheckTray();  // as the tray watch does every few seconds
    EXPECT_TRUE(test::WaitFor([&] { return main->isVisible(); }));
    EXPECT_TRUE(main->isMinimized());
    EXPECT_FALSE(tray->IconShown());

    trayUp = true;
    tray->CheckTray();
    EXPECT_TRUE(tray->IconShown());
    EXPECT_TRUE(main->isVisible());  // nothing hides it but a minimise
}

// Closing asks about every document; refusing keeps the window and the texts.
TEST(MainWindow, CancelInTheCloseQueryKeepsTheWindowOpen) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = StartProgram();
    main->Source(0)->SetText("keep me");
    QSignalSpy closed(main.get(), &TForm1::closed);
    prompts.answers << Answer::Cancel;
    Click(*main, "mnuExit1");
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(main->Source(0)->Text().toStdString(), "keep me");
    EXPECT_EQ(Text(prompts.texts("ask")), "Save changes to Untitled?");
}

// Closing for good empties every buffer, whichever slot the view shows, and ends the
// program.
TEST(MainWindow, CloseEmptiesEveryBuffer) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = StartProgram();
    for (int i = 1; i < 4; ++i) {
        ASSERT_TRUE(main->Files()->NewDocument());
    }
    for (int i = 0; i < 4; ++i) {
        main->Source(i)->SetText(QStringLiteral("text %1").arg(i));
    }
    main->Slots()->SetActiveTab(2);
    main->Slots()->SelectSlot(2);
    QSignalSpy closed(main.get(), &TForm1::closed);
    prompts.answers << Answer::No << Answer::No << Answer::No << Answer::No;
    Click(*main, "mnutExit1");
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(closed.count(), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(main->Source(i)->Text().toStdString(), "") << i;
    }
    EXPECT_EQ(prompts.count("ask"), 4);
}

// Closing the program frees everything the main window owns, each part before what it uses:
// the tray icon (FormDestroy), the other windows, the file commands, the slots, the buffers,
// and the view last.
TEST(MainWindow, TeardownFreesEachPartBeforeWhatItUses) {
    test::InstallScriptedPrompts();
    auto main = StartProgram();
    main->ShowWindow(QStringLiteral("TfrmClipbrd"));
    main->ShowWindow(QStringLiteral("TfrmAnchor"));
    struct Part {
        const char* name;
        QPointer<QObject> object;
    };
    const std::vector<Part> parts = {
        {"tray", main->Tray()},
        {"TfrmAnchor", main->Window(QStringLiteral("TfrmAnchor"))},
        {"TfrmClipbrd", main->Window(QStringLiteral("TfrmClipbrd"))},
        {"TfrmCBtn", main->Window(QStringLiteral("TfrmCBtn"))},
        {"files", main->Files()},
        {"slots", main->Slots()},
        {"MemoSource4", main->Source(3)},
        {"MemoSource1", main->Source(0)},
        {"view", main->View()},
    };
    QStringList gone;
    for (const Part& part : parts) {
        ASSERT_FALSE(part.object.isNull()) << part.name;
        QObject::connect(part.object, &QObject::destroyed,
                         [&gone, name = part.name] { gone << QLatin1String(name); });
    }
    main.reset();
    for (const Part& part : parts) {
        EXPECT_TRUE(part.object.isNull()) << part.name;
    }
    EXPECT_EQ(Text(gone),
              "tray\nTfrmAnchor\nTfrmClipbrd\nTfrmCBtn\nfiles\nslots\nMemoSource4\n"
              "MemoSource1\nview");
}

}  // namespace
}  // namespace tw
