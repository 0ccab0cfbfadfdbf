// The character code window, the tag tree and the New Page wizard on real widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include <QCheckBox>

#include "markup/ColorEdit.h"
#include "markup/ColorText.h"
#include "markup/Unit_frmCharCodes.h"
#include "markup/Unit_frmNPWizard.h"
#include "markup/Unit_frmTags.h"
#include "settings/EditorAssist.h"
#include "tests/markup/tagtoolbar_fixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"

namespace tw {
namespace {

template <typename Window>
struct Rig {
    test::ToolbarWindow editor;
    Window window;
    Rig() {
        window.SetTarget({ActiveSourceOf(*editor.view), [] { return QStringLiteral("Untitled"); }});
        window.show();
    }
    std::string document() const { return test::DescribeCaretText(*editor.source).toStdString(); }
    void press(const char* name) {
        auto* button = window.template findChild<QPushButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
};

// Clicks the list entry that starts with `prefix` ("38:") with the mouse.
void ClickEntry(TfrmCharMap& window, const QString& prefix) {
    auto* list = window.findChild<QListWidget*>("ListBox1");
    for (int i = 0; i < list->count(); ++i) {
        if (window.Entry(i).startsWith(prefix)) {
            list->scrollToItem(list->item(i));
            const QRect rect = list->visualItemRect(list->item(i));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
            return;
        }
    }
    ADD_FAILURE() << "no entry " << prefix.toStdString();
}

// A clicked entry's reference goes in with a space after it; the choice is kept when the
// window closes, and Okay before any choice writes the space alone.
TEST(CharMapWindow, OkayWritesTheChosenReferenceAndASpace) {
    test::InstallScriptedPrompts();
    Rig<TfrmCharMap> rig;
    rig.press("rbtnOkay");
    EXPECT_EQ(rig.document(), " |");
    EXPECT_FALSE(rig.window.isVisible());

    const struct {
        const char* entry;
        const char* written;
    } cases[] = {{"38:", "&#38; "}, {"32:", "&#32; "}, {"9:", "&#9; "}, {"199:", "&#199; "}};
    for (const auto& c : cases) {
        test::SetCaretText(*rig.editor.source, "a|b");
        rig.window.show();
        ClickEntry(rig.window, c.entry);
        rig.press("rbtnOkay");
        EXPECT_EQ(rig.document(), std::string("a") + c.written + "|b") << c.entry;
    }
    // Reopened without a new click: the last reference again.
    test::SetCaretText(*rig.editor.source, "|");
    rig.window.show();
    rig.press("rbtnOkay");
    EXPECT_EQ(rig.document(), "&#199; |");
}

// Activating the window makes the first row current, which is no choice: Okay before any
// click still writes the space alone. A choice made with the keys counts as a click does, and
// one Okay is one undo step.
TEST(CharMapWindow, OnlyTheUsersChoiceCounts) {
    test::InstallScriptedPrompts();
    Rig<TfrmCharMap> rig;
    auto* list = rig.window.findChild<QListWidget*>("ListBox1");
    QApplication::setActiveWindow(&rig.window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&rig.window));
    list->setFocus(Qt::ActiveWindowFocusReason);
    ASSERT_TRUE(test::WaitFor([&] { return list->hasFocus(); }));
    EXPECT_EQ(list->currentRow(), 0);  // what the list does on taking the focus
    test::SetCaretText(*rig.editor.source, "a|b");
    rig.press("rbtnOkay");
    EXPECT_EQ(rig.document(), "a |b");

    rig.window.show();
    list->setFocus(Qt::ActiveWindowFocusReason);
    QTest::keyClick(list, Qt::Key_Down);  // from the tab entry to the line feed entry
    rig.press("rbtnOkay");
    EXPECT_EQ(rig.document(), "a &#10; |b");
    rig.editor.source->Undo();
    EXPECT_EQ(rig.document(), "a |b");
}

TEST(CharMapWindow, ListHelpAndFrame) {
    TfrmCharMap window;
    EXPECT_EQ(window.windowTitle(), "Tagwright - Special Character Codes");
    auto* list = window.findChild<QListWidget*>("ListBox1");
    ASSERT_EQ(list->count(), 171);
    EXPECT_EQ(window.Entry(0), "9: [tab]\t");
    EXPECT_EQ(list->item(0)->text(), "9: [tab]");  // the row cannot show a tab
    EXPECT_EQ(list->item(36)->text(), "65: A");
    EXPECT_EQ(window.findChild<QLabel*>("Label1")->text(),
              "To insert a special character into your document, click the special character "
              "in the listbox and then press the Okay button.\r\n\r\nThe number to the left of "
              "the \":\" is the ascii code for the character.\r\nThe symbol to the right of the "
              "\":\" is the symbol for that code.");
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    // Only Cancel takes the hover colour.
    auto* okay = window.findChild<QPushButton*>("rbtnOkay");
    auto* cancel = window.findChild<QPushButton*>("rbtnCancel");
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(okay, &enter);
    QCoreApplication::sendEvent(cancel, &enter);
    EXPECT_EQ(TTagDialog::HoverFace(*okay), "");
    EXPECT_EQ(TTagDialog::HoverFace(*cancel), "red");
}

QTreeWidgetItem* FindNode(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found =
        tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void RightPress(QTreeWidget* tree, QPoint at = QPoint(5, 5)) {
    QTest::mousePress(tree->viewport(), Qt::RightButton, {}, at);
    QTest::mouseRelease(tree->viewport(), Qt::RightButton, {}, at);
}

// Each right press inserts the selected node and moves one column on; the press selects
// nothing itself; with no node selected it inserts nothing.
TEST(TagTreeWindow, RightPressInsertsTheSelectedNode) {
    Rig<TfrmTags> rig;
    QTreeWidget* tree = rig.window.Tree();
    RightPress(tree);
    EXPECT_EQ(rig.document(), "|");

    QTreeWidgetItem* bold = FindNode(tree, "<B></B>");
    ASSERT_NE(bold, nullptr);
    tree->setCurrentItem(bold);
    RightPress(tree);
    RightPress(tree);
    EXPECT_EQ(rig.document(), "<B></B> <B></B>·|");
    EXPECT_EQ(tree->currentItem(), bold);  // the press at the top left chose no other node

    test::SetCaretText(*rig.editor.source, "|");
    tree->setCurrentItem(FindNode(tree, "HREF="));
    RightPress(tree);
    EXPECT_EQ(rig.document(), "HREF=·|");

    test::SetCaretText(*rig.editor.source, "|");
    tree->setCurrentItem(FindNode(tree, "ASP Tags"));
    RightPress(tree);
    EXPECT_EQ(rig.document(), "ASP Tags·|");
}

TEST(TagTreeWindow, HoldsTheWholeTreeCollapsed) {
    TfrmTags window;
    QTreeWidget* tree = window.Tree();
    EXPECT_EQ(window.windowTitle(), "Tagwright - Tag Treeview");
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    ASSERT_EQ(tree->topLevelItemCount(), 4);
    int nodes = 0;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        ++nodes;
        EXPECT_FALSE((*it)->isExpanded());
    }
    EXPECT_EQ(nodes, 219);
    EXPECT_NE(FindNode(tree, "<%= Request.ServerVariables(#QUERY_STRING#) %>"), nullptr);
}

QColor Back(const QWidget& w) {
    return w.palette().color(QPalette::Window);
}
QColor Fore(const QWidget& w) {
    return w.palette().color(QPalette::WindowText);
}

// On showing, the samples take the colours of the edits; a new background recolours all four
// samples' backgrounds, a new link colour only the link sample's text.
TEST(NewPageWizard, SamplesFollowTheColourEdits) {
    test::InstallScriptedPrompts();
    TfrmNPWizard wizard;
    wizard.show();
    auto sample = [&](const char* name) { return wizard.findChild<QLabel*>(name); };
    auto edit = [&](const char* name) { return wizard.findChild<TColorEdit*>(name); };
    const char* samples[] = {"lblTextColor2", "lblLinkColor2", "lblVLinkColor2", "lblALinkColor2"};
    const QColor fronts[] = {Qt::black, Qt::red, Qt::blue, Qt::magenta};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Back(*sample(samples[i])), QColor(Qt::white)) << samples[i];
        EXPECT_EQ(Fore(*sample(samples[i])), fronts[i]) << samples[i];
    }

    edit("DCEditBack")->setColorText("clNavy");
    for (const char* name : samples) {
        EXPECT_EQ(Back(*sample(name)), QColor(0, 0, 128)) << name;
    }
    edit("DCEditLink")->lineEdit()->clear();
    QTest::keyClicks(edit("DCEditLink")->lineEdit(), "cllime");
    EXPECT_EQ(Fore(*sample("lblLinkColor2")), QColor(Qt::green));
    EXPECT_EQ(Fore(*sample("lblVLinkColor2")), QColor(Qt::blue));
    EXPECT_EQ(Fore(*sample("lblTextColor2")), QColor(Qt::black));

    // A number in blue-green-red order counts too.
    edit("DCEditText")->setColorText("$0000FF");
    EXPECT_EQ(Fore(*sample("lblTextColor2")), QColor(Qt::red));
}

// A text that names no colour leaves the samples as they were while it is typed; leaving the
// field reports it once.
TEST(NewPageWizard, TextThatIsNoColourKeepsTheSamples) {
    auto& prompts = test::InstallScriptedPrompts();
    TfrmNPWizard wizard;
    wizard.show();
    auto* link = wizard.findChild<TColorEdit*>("DCEditLink");
    link->lineEdit()->clear();
    QTest::keyClicks(link->lineEdit(), "clRedd");
    EXPECT_EQ(Fore(*wizard.findChild<QLabel*>("lblLinkColor2")), QColor(Qt::red));
    EXPECT_TRUE(prompts.takeErrors().isEmpty());
    emit link->lineEdit()->editingFinished();
    const QStringList errors = prompts.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("clRedd")) << errors[0].toStdString();
}

// The LINK value Okay writes for a text typed into the link colour edit: one of the sixteen
// named colours in the toolkit's form by its name as typed; any other colour - a number in
// blue-green-red order, "#RRGGBB", a fixed or system colour name - as the "#RRGGBB" or name of
// the colour the sample shows; a text that names no colour is reported when the field is left
// and the sample's colour (here the red the field started with) is written.
TEST(NewPageWizard, WritesEachColourAsItsSampleShowsIt) {
    const QString buttonFace =
        ColorToHtmlText(QApplication::palette().color(QPalette::Active, QPalette::Button));
    const struct {
        const char* typed;
        QString written;
        int errors;
    } cases[] = {
        {"clRed", "Red", 0},
        {"clred", "red", 0},
        {"CLNAVY", "NAVY", 0},
        {"$0000FF", "Red", 0},
        {"$05AB12", "#12AB05", 0},
        {"16711680", "Blue", 0},
        {"#FF0000", "Red", 0},
        {"#12ab05", "#12AB05", 0},
        {"clMoneyGreen", "#C0DCC0", 0},
        {"clBtnFace", buttonFace, 0},
        {"clRedd", "Red", 1},
        {"#FF00", "Red", 1},
        {"", "Red", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        auto& prompts = test::InstallScriptedPrompts();
        Rig<TfrmNPWizard> rig;
        auto* link = rig.window.findChild<TColorEdit*>("DCEditLink");
        link->lineEdit()->clear();
        QTest::keyClicks(link->lineEdit(), QString::fromUtf8(c.typed));
        emit link->lineEdit()->editingFinished();  // the user leaves the field
        EXPECT_EQ(prompts.takeErrors().size(), c.errors);
        rig.press("rbtnOkay");
        const QString page = QString::fromStdString(rig.document());
        EXPECT_TRUE(page.contains(" LINK=\"" + c.written + "\" ")) << page.toStdString();
    }
}

// The wizard writes its page between the user's lines alike in insert and overwrite mode: its
// line breaks split the line, and the user's next line stays whole below the page.
TEST(NewPageWizard, OverwriteModeWritesTheSamePage) {
    QString written[2];
    for (const bool overwrite : {false, true}) {
        test::InstallScriptedPrompts();
        Rig<TfrmNPWizard> rig;
        rig.editor.view->setOverwriteMode(overwrite);
        test::SetCaretText(*rig.editor.source, "above\n|\nbelow");
        rig.press("rbtnOkay");
        written[overwrite] = test::DescribeCaretText(*rig.editor.source);
    }
    EXPECT_EQ(written[1].toStdString(), written[0].toStdString());
    EXPECT_TRUE(written[0].endsWith("</BODY></HTML>\nbelow")) << written[0].toStdString();
}

// Okay writes the page with the title and the edits' texts less "cl", closes the wizard and
// gives the editor the focus; the next showing starts on Basics with the focus on the title.
TEST(NewPageWizard, OkayWritesTheSkeleton) {
    test::InstallScriptedPrompts();
    Rig<TfrmNPWizard> rig;
    auto* pages = rig.window.findChild<QTabWidget*>("Page95Control1");
    auto* title = rig.window.findChild<QLineEdit*>("EditTitle");
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabBasics");
    EXPECT_EQ(rig.window.focusWidget(), title);
    QTest::keyClicks(title, "Home");
    rig.window.findChild<TColorEdit*>("DCEditALink")->setColorText("clGreen");
    rig.press("rbtnOkay");
    EXPECT_FALSE(rig.window.isVisible());
    const QString tab(8, QLatin1Char(' '));
    const QStringList expected = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
        "<HTML>",
        "<HEAD>",
        tab + "<TITLE>Home</TITLE>",
        tab + "<META NAME=\"Author\" CONTENT=\"your name\">",
        tab + "<META NAME=\"Generator\" CONTENT=\"Tagwright\">",
        "</HEAD>",
        "<BODY BGCOLOR=\"White\" BACKGROUND=\"\" TEXT=\"Black\" LINK=\"red\" VLINK=\"blue\" "
        "ALINK=\"Green\">",
        "<BR>",
        "",
        QString(13, QChar(0x00B7)) + "|",
        "</BODY></HTML>",
    };
    EXPECT_EQ(QString::fromStdString(rig.document()).split('\n'), expected);
    EXPECT_EQ(rig.editor.view->focusWidget(), rig.editor.view);

    pages->setCurrentIndex(1);
    rig.window.show();
    EXPECT_EQ(pages->currentWidget()->objectName(), "TabBasics");
    EXPECT_EQ(title->text(), "Home");  // the fields are kept
}

// The HTML5 choice writes the HTML5 head with the language given; with lower-case markup
// on, every tag and attribute name is lower case, the title and the values as typed.
TEST(NewPageWizard, Html5ChoiceAndLowerCaseNames) {
    const EditorAssist saved = CurrentEditorAssist();
    for (const bool lower : {false, true}) {
        test::InstallScriptedPrompts();
        CurrentEditorAssist().lowerCase = lower;
        Rig<TfrmNPWizard> rig;
        QTest::keyClicks(rig.window.findChild<QLineEdit*>("EditTitle"), "My <B>Page</B>");
        rig.window.findChild<QCheckBox*>("ckHtml5")->setChecked(true);
        auto* lang = rig.window.findChild<QLineEdit*>("EditLang");
        EXPECT_EQ(lang->text(), "en");
        lang->setText("de");
        rig.press("rbtnOkay");
        CurrentEditorAssist() = saved;
        const QString tab(8, QLatin1Char(' '));
        const QStringList upper = {
            "<!DOCTYPE html>",
            "<HTML LANG=\"de\">",
            "<HEAD>",
            tab + "<META CHARSET=\"utf-8\">",
            tab + "<TITLE>My <B>Page</B></TITLE>",
            tab + "<META NAME=\"Author\" CONTENT=\"your name\">",
            tab + "<META NAME=\"Generator\" CONTENT=\"Tagwright\">",
            "</HEAD>",
            "<BODY BGCOLOR=\"White\" BACKGROUND=\"\" TEXT=\"Black\" LINK=\"red\" VLINK=\"blue\" "
            "ALINK=\"fuchsia\">",
        };
        const QStringList lowered = {
            "<!DOCTYPE html>",
            "<html lang=\"de\">",
            "<head>",
            tab + "<meta charset=\"utf-8\">",
            tab + "<title>My <B>Page</B></title>",
            tab + "<meta name=\"Author\" content=\"your name\">",
            tab + "<meta name=\"Generator\" content=\"Tagwright\">",
            "</head>",
            "<body bgcolor=\"White\" background=\"\" text=\"Black\" link=\"red\" vlink=\"blue\" "
            "alink=\"fuchsia\">",
        };
        EXPECT_EQ(QString::fromStdString(rig.document()).split('\n').mid(0, 9),
                  lower ? lowered : upper);
    }
}

}  // namespace
}  // namespace tw
