// The main window's menus, main toolbar and tray popup, built from tables.
#include <QAction>
#include <QIcon>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>

#include <initializer_list>
#include <vector>

#include "app/Unit1.h"
#include "base/LazyIcon.h"
#include "base/PlainText.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

using Handler = void (TForm1::*)();

// Bit flags combined with |. For example, kHidden | kDisabled | kCheckable is 1 | 2 | 4 = 7, which
// the menu loop reads back bit by bit as hidden, greyed out and checkable.
enum Flags : unsigned {
    kNone = 0,
    kHidden = 1,     // not shown
    kDisabled = 2,   // greyed out
    kCheckable = 4,  // carries a check mark
};

// Row kinds read in order by buildMainMenu. Menu starts a top-level menu, Submenu opens one level
// under the current top-level menu, EndSubmenu goes back to that top-level menu, and Item and
// Separator go into whichever menu is current.
enum class Kind { Menu, Submenu, EndSubmenu, Item, Separator };

// The defaults let the structural rows leave the caption and name empty, the handler null and the
// key list empty.
struct MenuEntry {
    Kind kind;
    const char* caption = "";
    const char* name = "";
    Handler handler = nullptr;
    unsigned flags = kNone;
    std::vector<QKeySequence> keys = {};
};

MenuEntry Menu(const char* caption, const char* name) {
    return {Kind::Menu, caption, name};
}
MenuEntry Sub(const char* caption, const char* name) {
    return {Kind::Submenu, caption, name};
}
MenuEntry EndSub() {
    return {Kind::EndSubmenu};
}
MenuEntry Sep() {
    return {Kind::Separator};
}
// A null handler still makes an action, with nothing connected to it. Every key in the list is
// bound, the first one as the primary shortcut.
MenuEntry Item(const char* caption, const char* name, Handler handler, unsigned flags = kNone,
               std::vector<QKeySequence> keys = {}) {
    return {Kind::Item, caption, name, handler, flags, std::move(keys)};
}
QKeySequence Ctrl(Qt::Key key) {
    return QKeySequence(Qt::CTRL | key);
}

// A row whose icon is empty becomes a separator, and its other fields are then not read.
struct ToolEntry {
    const char* hint;  // tool tip and accessible name
    const char* name;
    const char* icon;  // file in :/icons/main/, empty for a separator
    Handler handler;
    unsigned flags = kNone;
};

}  // namespace

// Walks the table once with two cursors: top is the last Menu row's menu, and menu is where rows
// go now, so a Submenu row needs a Menu row before it. Traced: after Menu Options and Sub
// Preferences, the next five items land in Preferences; EndSub resets to Options, so the separator
// and Validate HTML go into Options.
void TForm1::buildMainMenu() {
    const std::vector<MenuEntry> table = {
        Menu("&File", "mnuFile1"),
        Item("&New", "mnuNew1", &TForm1::mnuNew1Click, kNone, {Ctrl(Qt::Key_N)}),
        Item("New &HTML", "mnuNewHTML1", &TForm1::mnuNewHTML1Click),
        Item("&Open", "mnuOpen1", &TForm1::mnuOpen1Click, kNone, {Ctrl(Qt::Key_O)}),
        Sub("&ReOpen", "mnuReOpen1"),  // the recent files (RecentMenu.cpp)
        EndSub(),
        Sub("Reopen with &Encoding", "mnuReopenEncoding1"),  // EncodingMenus.cpp
        EndSub(),
        Item("&Close", "mnuClose1", &TForm1::mnuClose1Click, kNone, {Ctrl(Qt::Key_W)}),
        Sep(),
        Item("&Save", "mnuSave1", &TForm1::mnuSave1Click, kNone, {Ctrl(Qt::Key_S)}),
        Item("Save As", "mnuSaveAs1", &TForm1::mnuSaveAs1Click, kNone,
             {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
        Item("Save &All", "mnuSaveAll1", &TForm1::mnuSaveAll1Click),
        Sep(),
        Item("&Print", "mnuPrint1", &TForm1::mnuPrint1Click, kNone, {Ctrl(Qt::Key_P)}),
        Item("E&xit", "mnuExit1", &TForm1::mnuExit1Click, kNone, {Ctrl(Qt::Key_Q)}),

        Menu("&Edit", "mnuEdit1"),
        Item("&Undo", "mnuUndo1", &TForm1::mnuUndo1Click, kNone, {Ctrl(Qt::Key_Z)}),
        Item("&Redo", "mnuRedo1", &TForm1::mnuRedo1Click, kNone,
             {Ctrl(Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}),
        Sep(),
        Item("Cu&t", "mnuCut1", &TForm1::mnuCut1Click, kNone, {Ctrl(Qt::Key_X)}),
        Item("&Copy", "mnuCopy1", &TForm1::mnuCopy1Click, kNone, {Ctrl(Qt::Key_C)}),
        Item("&Paste", "mnuPaste1", &TForm1::mnuPaste1Click, kNone, {Ctrl(Qt::Key_V)}),
        Item("&Delete", "mnuDelete1", &TForm1::mnuDelete1Click),
        Item("Select &All", "mnuSelectAll1", &TForm1::mnuSelectAll1Click, kNone, {Ctrl(Qt::Key_A)}),
        Sep(),
        Item("&Goto Line", "mnuGotoLine1", &TForm1::mnuGotoLine1Click, kNone, {Ctrl(Qt::Key_G)}),

        Menu("&Search", "mnuSearch1"),
        Item("&Find", "mnuFind1", &TForm1::mnuFind1Click, kNone, {Ctrl(Qt::Key_F)}),
        Item("Find &Next", "mnuFindNext1", &TForm1::mnuFindNext1Click, kNone,
             {QKeySequence(Qt::Key_F3)}),
        Item("&Replace", "mnuReplace1", &TForm1::mnuReplace1Click, kNone, {Ctrl(Qt::Key_H)}),
        Sep(),
        Item("Next F&inding", "mnuNextFinding1", &TForm1::mnuNextFinding1Click, kNone,
             {QKeySequence(Qt::Key_F8)}),
        Item("Pre&vious Finding", "mnuPrevFinding1", &TForm1::mnuPrevFinding1Click, kNone,
             {QKeySequence(Qt::SHIFT | Qt::Key_F8)}),
        Item("&Matching Tag", "mnuMatchingTag1", &TForm1::mnuMatchingTag1Click, kNone,
             {Ctrl(Qt::Key_M)}),

        Menu("&Options", "mnuOptions1"),
        Item("&Font...", "mnuFont1", &TForm1::mnuFont1Click),
        Sub("&Preferences", "mnuPreferences1"),
        Item("&Connection Preferences...", "mnuConnectionPreferences1",
             &TForm1::mnuConnectionPreferences1Click),
        Item("&General Preferences...", "mnuGeneralPreferences1",
             &TForm1::mnuGeneralPreferences1Click),
        Item("&Stay On Top", "mnuStayOnTop1", nullptr, kHidden | kDisabled | kCheckable),
        Item("View &Line Numbers", "LineNumbers1", &TForm1::LineNumbers1Click, kCheckable),
        Item("&Wordwrap", "mnuWordwrap1", &TForm1::mnuWordwrap1Click, kCheckable),
        EndSub(),
        Sep(),
        Item("Validate &HTML", "mnuCheckHTML1", &TForm1::mnuCheckHTML1Click),

        Menu("&View", "mnuView1"),
        Item("&Document in browser", "mnuDocumentinbrowser1", &TForm1::mnuDocumentinbrowser1Click),
        Sep(),
        Item("&Clipboard History...", "ViewClipboardHistory", &TForm1::ViewClipboardHistoryClick),
        Item("Color &Wheel...", "mnuVColorWheel1", &TForm1::mnuVColorWheel1Click),
        Item("&Full Screen", "mnuFullScreen1", &TForm1::mnuFullScreen1Click, kCheckable),
        Sep(),
        Item("&Tags && Attributes...", "mnuHTMLTags1", &TForm1::mnuHTMLTags1Click),
        Item("Visual Editor (WYSIWYG)...", "mnuVisualEditorWYSIWYG1",
             &TForm1::mnuVisualEditorWYSIWYG1Click, kHidden),

        Menu("&Help", "mnuHelp1"),
        Item("&Help Contents...", "mnuHelpContents1", &TForm1::mnuHelpContents1Click, kNone,
             {QKeySequence(Qt::Key_F1)}),
        Sep(),
        Item("&About Tagwright... ", "mnuAbout1", &TForm1::mnuAbout1Click),
        Item("Check for New Version", "mnuCheck4newvs1", &TForm1::mnuCheck4newvs1Click),
        Item("&Visit Tagwright web page...", "mnuVisitwebpage1", &TForm1::mnuVisitwebpage1Click),
    };

    auto* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* menu = nullptr;
    QMenu* top = nullptr;
    for (const auto& e : table) {
        switch (e.kind) {
            case Kind::Menu:
                top = menu = bar->addMenu(QString::fromUtf8(e.caption));
                // The menu and its menu action carry the same name: findChild<QMenu*> finds the
                // menu itself, while Action() finds its action.
                menu->setObjectName(QLatin1String(e.name));
                menu->menuAction()->setObjectName(QLatin1String(e.name));
                break;
            case Kind::Submenu:
                // Always added to top, never to the current menu, so nesting is one level deep: a
                // second Sub row before EndSub would become a sibling, not a child.
                menu = top->addMenu(QString::fromUtf8(e.caption));
                menu->setObjectName(QLatin1String(e.name));
                menu->menuAction()->setObjectName(QLatin1String(e.name));
                break;
            case Kind::EndSubmenu:
                // The ReOpen and encoding submenus are left empty here; the code that finds them
                // by name, such as TRecentMenu for mnuReOpen1, fills them.
                menu = top;
                break;
            case Kind::Separator:
                menu->addSeparator();
                break;
            case Kind::Item: {
                auto* action = menu->addAction(QString::fromUtf8(e.caption));
                action->setObjectName(QLatin1String(e.name));
                action->setVisible(!(e.flags & kHidden));
                action->setEnabled(!(e.flags & kDisabled));
                action->setCheckable(e.flags & kCheckable);
                if (!e.keys.empty()) {
                    // For Redo this binds Ctrl+Y as the primary shortcut and Ctrl+Shift+Z as a
                    // second one.
                    action->setShortcuts(QList<QKeySequence>(e.keys.begin(), e.keys.end()));
                }
                if (e.handler) {
                    // The triggered signal's bool is dropped because the handlers take no
                    // argument; the connection ends when either object is destroyed.
                    connect(action, &QAction::triggered, this, e.handler);
                }
                break;
            }
        }
    }
}

// Uses the same table approach as the menu, but flat: each row is either a separator or one action
// on Toolbar971, which must already exist. The two indent buttons are made hidden and disabled,
// with no handler, so they hold their place in the order without doing anything.
void TForm1::buildMainToolbar() {
    const std::vector<ToolEntry> table = {
        {"New", "tbtnNew", "new.svg", &TForm1::tbtnNewClick},
        {"Open", "tbtnOpen", "open.svg", &TForm1::tbtnOpenClick},
        {"Close", "tbtnClose", "close.svg", &TForm1::tbtnCloseClick},
        {"Save", "tbtnSave", "save.svg", &TForm1::tbtnSaveClick},
        {"Save All", "tbtnSaveAll", "saveall.svg", &TForm1::tbtnSaveAllClick},
        {"", "", "", nullptr},
        {"Print", "tbtnPrint", "print.svg", &TForm1::tbtnPrintClick},
        {"", "", "", nullptr},
        {"Cut", "tbtnCut", "cut.svg", &TForm1::tbtnCutClick},
        {"Copy", "tbtnCopy", "copy.svg", &TForm1::tbtnCopyClick},
        {"Paste", "tbtnPaste", "paste.svg", &TForm1::tbtnPasteClick},
        {"Undo", "tbtnUndo", "undo.svg", &TForm1::tbtnUndoClick},
        {"Redo", "tbtnRedo", "redo.svg", &TForm1::tbtnRedoClick},
        {"Decrease Indent", "tbtnDecIndent", "indentless.svg", nullptr, kHidden | kDisabled},
        {"Increase Indent", "tbtnIncIndent", "indentmore.svg", nullptr, kHidden | kDisabled},
        {"", "", "", nullptr},
        {"Find", "tbtnFind", "find.svg", &TForm1::tbtnFindClick},
        {"Find/Replace", "tbtnReplace", "replace.svg", &TForm1::tbtnReplaceClick},
        {"", "", "", nullptr},
        {"Full Screen", "tbtnFullScreen", "fullscreen.svg", &TForm1::tbtnFullScreenClick},
        {"Validate HTML", "tbtnCheckhtml", "validate.svg", &TForm1::tbtnCheckhtmlClick},
        {"View in browser", "tbtnViewinBrowser", "browser.svg", &TForm1::tbtnViewinBrowserClick},
        {"View Color Wheel", "tbtnColorWheel", "colorwheel.svg", &TForm1::tbtnColorWheelClick},
        {"Clipboard History", "tbtnClipH", "clipboard.svg", &TForm1::tbtnClipHClick},
        {"", "", "", nullptr},
        {"Help", "tbtnHelp", "help.svg", &TForm1::tbtnHelpClick},
    };

    for (const auto& e : table) {
        // An empty icon name, whose first character is the terminating zero, marks a separator
        // row.
        if (!*e.icon) {
            Toolbar971->addSeparator();
            continue;
        }
        const QString hint = QString::fromUtf8(e.hint);
        // The picture is only read when the button is first painted.
        auto* action = Toolbar971->addAction(
            LazyIcon(QStringLiteral(":/icons/main/") + QLatin1String(e.icon)), hint);
        action->setObjectName(QLatin1String(e.name));
        SetPlainToolTip(*action, hint);
        action->setVisible(!(e.flags & kHidden));
        action->setEnabled(!(e.flags & kDisabled));
        // widgetForAction gives the tool button made for the action, or null when there is none.
        // The button takes the action's name too, so it can also be found by name.
        if (auto* button = Toolbar971->widgetForAction(action)) {
            button->setObjectName(QLatin1String(e.name));
            button->setAccessibleName(hint);
        }
        if (e.handler) {
            connect(action, &QAction::triggered, this, e.handler);
        }
    }
}

void TForm1::buildTrayMenu() {
    // The popup is a child of the form, so the form deletes it; it is only filled here.
    pmnRight = new QMenu(this);
    pmnRight->setObjectName(QStringLiteral("pmnRight"));
    struct Entry {
        const char* caption;
        const char* name;
        Handler handler;
    };
    const Entry entries[] = {
        {"&Show window", "mnuShowWindow1", &TForm1::mnuShowWindow1Click},
        {"&Hide window", "mnuHideWindow1", &TForm1::mnuHideWindow1Click},
        {"", "", nullptr},
        {"E&xit", "mnutExit1", &TForm1::mnutExit1Click},
    };
    for (const auto& e : entries) {
        // Unlike on the toolbar, a separator row is known here by its null handler, so every real
        // entry must carry a handler.
        if (!e.handler) {
            pmnRight->addSeparator();
            continue;
        }
        auto* action = pmnRight->addAction(QString::fromUtf8(e.caption));
        action->setObjectName(QLatin1String(e.name));
        connect(action, &QAction::triggered, this, e.handler);
    }
}

// The editor's own key bindings would take the menu's shortcuts before the menu sees them
// (undo, cut, select all ...): the menu wins, so every command goes through one road.
void TForm1::keepShortcutsFromEditor() {
    // Only actions that exist when this runs are examined, so it must come after the menus and
    // toolbar are built, as the constructor orders it.
    QsciCommandSet* commands = DCMemo1->standardCommands();
    for (QAction* action : findChildren<QAction*>()) {
        for (const QKeySequence& key : action->shortcuts()) {
            // Only the first chord of each sequence is looked at. toCombined packs the modifiers
            // and the key into one int, for example Qt::CTRL | Qt::Key_Z for Ctrl+Z.
            const int code = key[0].toCombined();
            // Loops because one key may be bound to several commands, as primary or alternate key.
            // Each pass sets the matched binding to 0, which unbinds it, so boundTo finds the next
            // binding and returns null once none is left.
            while (QsciCommand* command = commands->boundTo(code)) {
                if (command->key() == code) {
                    command->setKey(0);
                } else {
                    command->setAlternateKey(0);
                }
            }
        }
    }
}

// Returns the first action found with that object name among the form's descendants, or null.
// Callers such as LineNumbers1Click use the result without checking it, so the name must exist.
QAction* TForm1::Action(const QString& objectName) const {
    for (QAction* action : findChildren<QAction*>(objectName)) {
        return action;
    }
    return nullptr;
}

}  // namespace tw
