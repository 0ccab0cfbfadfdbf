// The Custom page of the tag toolbar and the custom button dialog: adding slots, editing
// them through the dialog, inserting their texts, and their definitions across restarts.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "markup/CustomButtons.h"
#include "markup/TagToolbar.h"
#include "markup/Unit_frmCBtn.h"
#include "settings/ini_proc.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

QString setting(const QString& key) {
    return ReadSetting("Settings", key);
}
void store(const QString& key, const QString& value) {
    WriteSetting("Settings", key, value);
}

// A main window's worth of the parts: the view with one document, the tag toolbar on its
// Custom page and the dialog wired to both. `restart()` builds them anew over the same
// settings, as the next start of the program would.
class CustomButtons : public ::testing::Test {
  protected:
    CustomButtons() { start(); }

    void start() {
        dialog.reset();
        toolbar.reset();
        doc.reset();
        view = std::make_unique<TDCMemo>();
        doc = std::make_unique<TMemoSource>(view.get(), "MemoSource1");
        view->AttachSource(doc.get());
        toolbar = std::make_unique<TTagToolbar>(*view);
        toolbar->ShowPage("Custom");
        toolbar->show();
        dialog = std::make_unique<TfrmCBtn>();
        dialog->SetToolbar(toolbar.get());
        dialog->process_custom_buttons();
    }
    void restart() { start(); }

    QToolButton* slot(int n) const { return toolbar->CustomButton(n); }
    void add() { toolbar->AddButton()->click(); }
    void rightPress(int n) { QTest::mousePress(slot(n), Qt::RightButton); }
    QString current() const { return dialog->CustomButtons()->CurrentCustomButton(); }
    QLineEdit* caption() const { return dialog->findChild<QLineEdit*>("EditBTNtext"); }
    QLineEdit* hint() const { return dialog->findChild<QLineEdit*>("EditBTNhint"); }
    QPlainTextEdit* memo() const { return dialog->findChild<QPlainTextEdit*>("Memo1"); }
    QPushButton* okay() const { return dialog->findChild<QPushButton*>("rbtnOkay"); }
    QPushButton* cancel() const { return dialog->findChild<QPushButton*>("btnCancel"); }
    // Slots shown on the page, as "n:caption".
    QStringList shownSlots() const {
        QStringList shown;
        for (int n = 1; n <= kCustomButtonCount; ++n) {
            if (!slot(n)->isHidden()) {
                shown << QStringLiteral("%1:%2").arg(n).arg(slot(n)->text());
            }
        }
        return shown;
    }
    void define(int n, const QString& caption, const QString& hint, const QString& text) {
        const QString name = CustomButtonName(n);
        store(name, caption);
        store(name + "h", hint);
        store(name + "t", text);
    }

    test::ScriptedPrompts& prompts = test::InstallScriptedPrompts();
    std::unique_ptr<TDCMemo> view;
    std::unique_ptr<TMemoSource> doc;
    std::unique_ptr<TTagToolbar> toolbar;
    std::unique_ptr<TfrmCBtn> dialog;
};

// Building the buttons shows exactly the slots with a stored caption, an empty caption
// included, with their hints; a missing hint reads "n/a"; a slot is never hidden again. A
// screen reader names each by its hint, or by its caption when it has no hint.
TEST_F(CustomButtons, BuildShowsStoredDefinitions) {
    define(2, "Tbl", "A table", "<TABLE>");
    store("tbtnCustom1_5", "");
    store("tbtnCustom1_9", "x");
    store("tbtnCustom1_9t", "y");
    define(11, "Img", "", "<IMG>");
    restart();
    EXPECT_EQ(shownSlots(), QStringList({"2:Tbl", "5:", "9:x", "11:Img"}));
    EXPECT_EQ(slot(2)->toolTip(), "A table");
    EXPECT_EQ(slot(5)->toolTip(), "n/a");
    EXPECT_EQ(slot(9)->toolTip(), "n/a");
    EXPECT_EQ(slot(2)->accessibleName(), "A table");
    EXPECT_EQ(slot(5)->accessibleName(), "Custom Button 5");
    EXPECT_EQ(slot(9)->accessibleName(), "x");
    EXPECT_EQ(slot(11)->accessibleName(), "Img");

    add();  // slot 1 uncovered as "?"; building again neither hides nor renames it
    dialog->process_custom_buttons();
    EXPECT_EQ(shownSlots(), QStringList({"1:?", "2:Tbl", "5:", "9:x", "11:Img"}));
}

// "+" takes the first hidden slot: slot 1 opens the dialog, later slots only become current;
// nothing is stored until the user edits.
TEST_F(CustomButtons, AddUncoversFirstHiddenSlot) {
    struct Case {
        const char* name;
        QList<int> defined;
        int uncovered;
        bool dialogOpens;
    };
    const Case cases[] = {
        {"nothing defined", {}, 1, true},
        {"slots 1 to 3 defined", {1, 2, 3}, 4, false},
        {"only slot 2 defined", {2}, 1, true},
        {"gap after slot 1", {1, 3}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(SettingsFilePath());
        for (int n : c.defined) {
            store(CustomButtonName(n), QString::number(n));
        }
        restart();
        add();
        EXPECT_TRUE(!slot(c.uncovered)->isHidden());
        EXPECT_EQ(slot(c.uncovered)->text(), "?");
        EXPECT_FALSE(slot(c.uncovered)->accessibleName().isEmpty());
        EXPECT_EQ(current(), CustomButtonName(c.uncovered));
        EXPECT_EQ(dialog->isVisible(), c.dialogOpens);
        EXPECT_EQ(setting(CustomButtonName(c.uncovered)), "n/a");
        EXPECT_TRUE(prompts.shown.isEmpty());
    }
}

// A right press on a slot uncovered by "+" opens the dialog for that slot; a left click on
// it inserts nothing and says nothing.
TEST_F(CustomButtons, FreshSlotIsDefinedByRightPress) {
    for (int n = 1; n <= 3; ++n) {
        store(CustomButtonName(n), "b");
    }
    restart();
    add();
    ASSERT_FALSE(dialog->isVisible());
    slot(4)->click();
    EXPECT_EQ(doc->Text(), "");
    rightPress(4);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(current(), "tbtnCustom1_4");

    // Other mouse buttons do not open it.
    dialog->hide();
    QTest::mousePress(slot(4), Qt::MiddleButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(prompts.shown.isEmpty());
}

// With all fifteen slots in use "+" shows the maximum message and changes nothing.
TEST_F(CustomButtons, AddRefusedWhenAllSlotsUsed) {
    for (int n = 1; n <= kCustomButtonCount; ++n) {
        store(CustomButtonName(n), QString::number(n));
    }
    restart();
    rightPress(7);
    dialog->hide();
    const QStringList before = shownSlots();
    add();
    EXPECT_EQ(prompts.texts("message"),
              QStringList{"Sorry, 15 custom functions is the current maximum."});
    EXPECT_EQ(shownSlots(), before);
    EXPECT_EQ(current(), "tbtnCustom1_7");
    EXPECT_FALSE(dialog->isVisible());
}

// A left click inserts the stored text into the document shown now, in the step form:
// CR LF breaks become lines, a trailing break adds no line, the caret ends one column on.
TEST_F(CustomButtons, ClickInsertsStoredText) {
    struct Case {
        const char* name;
        QString stored;
        QString before;
        int column;
        QStringList after;
        int caretLine, caretColumn;
    };
    const Case cases[] = {
        {"two lines on an empty line", "<TABLE>\r\n</TABLE>", "", 0, {"<TABLE>", "</TABLE>"}, 1, 9},
        {"trailing break", "<P>\r\n", "", 0, {"<P>"}, 0, 4},
        {"inside a line", "<HR>", "abcd", 2, {"ab<HR>cd"}, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store("tbtnCustom1_3", "T");
        store("tbtnCustom1_3t", c.stored);
        dialog->process_custom_buttons();
        doc->SetText(c.before);
        doc->SetCaret(0, c.column);
        slot(3)->click();
        EXPECT_EQ(doc->Lines(), c.after);
        EXPECT_EQ(doc->CaretLine(), c.caretLine);
        EXPECT_EQ(doc->CaretColumn(), c.caretColumn);
    }
}

// The text is read afresh at every click and goes into whichever document the view shows.
TEST_F(CustomButtons, ClickUsesCurrentTextAndActiveDocument) {
    define(1, "a", "", "one");
    dialog->process_custom_buttons();
    TMemoSource other(view.get(), "MemoSource2");
    view->AttachSource(&other);
    store("tbtnCustom1_1t", "two");
    slot(1)->click();
    EXPECT_EQ(other.Text(), "two");
    EXPECT_EQ(doc->Text(), "");
}

// Opening the dialog fills the fields from the slot's stored definition; Okay stores all
// three (the text with CR LF between its lines), updates the button and hides the dialog.
TEST_F(CustomButtons, DialogEditsSlotDefinition) {
    define(2, "Tbl", "A table", "<TABLE>\r\n</TABLE>");
    restart();
    rightPress(2);
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(caption()->text(), "Tbl");
    EXPECT_EQ(hint()->text(), "A table");
    EXPECT_EQ(memo()->toPlainText(), "<TABLE>\n</TABLE>");

    hint()->setText("Table");
    memo()->setPlainText("<TABLE>\n<TR>\n</TABLE>");
    okay()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(setting("tbtnCustom1_2"), "Tbl");
    EXPECT_EQ(setting("tbtnCustom1_2h"), "Table");
    EXPECT_EQ(setting("tbtnCustom1_2t"), "<TABLE>\r\n<TR>\r\n</TABLE>");
    EXPECT_EQ(slot(2)->toolTip(), "Table");
    EXPECT_EQ(slot(2)->accessibleName(), "Table");

    // Without a hint the caption names the button.
    rightPress(2);
    hint()->clear();
    okay()->click();
    EXPECT_EQ(slot(2)->accessibleName(), "Tbl");
}

// The accessible name of a custom button: the hint, else the caption, else the slot number.
TEST(CustomButtonNames, AccessibleNameFollowsHintThenCaption) {
    const struct {
        int n;
        const char* caption;
        const char* hint;
        const char* name;
    } cases[] = {
        {1, "Tbl", "A table", "A table"}, {2, "Tbl", "", "Tbl"},
        {3, "Tbl", "n/a", "Tbl"},         {4, "", "", "Custom Button 4"},
        {5, "", "Hint", "Hint"},          {15, "", "n/a", "Custom Button 15"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CustomButtonAccessibleName(c.n, c.caption, c.hint), c.name) << c.n;
    }
}

// The dialog keeps its fields for a slot without a stored definition, so Okay copies the
// previous slot's definition to the new one.
TEST_F(CustomButtons, FreshSlotStartsWithPreviousFields) {
    define(1, "Tbl", "A table", "<TABLE>\r\n</TABLE>");
    restart();
    rightPress(1);
    cancel()->click();
    add();
    rightPress(2);
    EXPECT_EQ(caption()->text(), "Tbl");
    EXPECT_EQ(memo()->toPlainText(), "<TABLE>\n</TABLE>");
    okay()->click();
    EXPECT_EQ(setting("tbtnCustom1_2"), "Tbl");
    EXPECT_EQ(setting("tbtnCustom1_2h"), "A table");
    EXPECT_EQ(setting("tbtnCustom1_2t"), "<TABLE>\r\n</TABLE>");
    EXPECT_EQ(shownSlots(), QStringList({"1:Tbl", "2:Tbl"}));
}

// Typing in the caption field stores and shows each edit even when Cancel follows; after a
// restart the slot comes back with that caption, hint "n/a", and its click inserts nothing.
TEST_F(CustomButtons, CaptionEditsAreStoredAtOnce) {
    add();
    ASSERT_TRUE(dialog->isVisible());
    caption()->clear();
    QTest::keyClicks(caption(), "a");
    EXPECT_EQ(slot(1)->text(), "a");
    QTest::keyClicks(caption(), "b");
    EXPECT_EQ(slot(1)->text(), "ab");
    EXPECT_EQ(slot(1)->accessibleName(), "ab");
    cancel()->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(setting("tbtnCustom1_1h"), "n/a");

    restart();
    EXPECT_EQ(shownSlots(), QStringList{"1:ab"});
    EXPECT_EQ(slot(1)->toolTip(), "n/a");
    EXPECT_EQ(slot(1)->accessibleName(), "ab");
    slot(1)->click();
    EXPECT_EQ(doc->Text(), "");
}

// The caption field takes four characters; a fifth typed one is neither shown nor stored.
TEST_F(CustomButtons, CaptionHoldsFourCharacters) {
    add();
    caption()->clear();
    QTest::keyClicks(caption(), "abcde");
    EXPECT_EQ(caption()->text(), "abcd");
    EXPECT_EQ(setting("tbtnCustom1_1"), "abcd");
}

// A right press on another slot while the dialog is shown retargets it without refilling
// the fields: the next caption edit and Okay store under the new slot's keys only.
TEST_F(CustomButtons, RightPressRetargetsShownDialog) {
    define(2, "Two", "hint 2", "text 2");
    define(5, "Five", "hint 5", "text 5");
    restart();
    rightPress(2);
    rightPress(5);
    EXPECT_EQ(current(), "tbtnCustom1_5");
    EXPECT_EQ(caption()->text(), "Two");
    QTest::keyClicks(caption(), "!");
    EXPECT_EQ(setting("tbtnCustom1_5"), "Two!");
    okay()->click();
    EXPECT_EQ(setting("tbtnCustom1_5h"), "hint 2");
    EXPECT_EQ(setting("tbtnCustom1_5t"), "text 2");
    EXPECT_EQ(setting("tbtnCustom1_2"), "Two");
    EXPECT_EQ(shownSlots(), QStringList({"2:Two", "5:Two!"}));

    // Shown again after hiding, it fills from the current slot.
    rightPress(2);
    EXPECT_EQ(caption()->text(), "Two");
    EXPECT_EQ(hint()->text(), "hint 2");
}

// Enter and Escape press neither button; Enter in the text field starts a new line.
TEST_F(CustomButtons, EnterAndEscapePressNoButton) {
    add();
    dialog->activateWindow();
    for (QWidget* target : {static_cast<QWidget*>(okay()), static_cast<QWidget*>(cancel()),
                            static_cast<QWidget*>(hint())}) {
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Return);
        QTest::keyClick(target, Qt::Key_Enter);
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible()) << target->objectName().toStdString();
    }
    EXPECT_EQ(setting("tbtnCustom1_1h"), "n/a");

    memo()->clear();
    QTest::keyClicks(memo(), "a");
    QTest::keyClick(memo(), Qt::Key_Return);
    QTest::keyClicks(memo(), "b");
    okay()->click();
    EXPECT_EQ(setting("tbtnCustom1_1t"), "a\r\nb");
}

// The mouse over Okay turns it lime, over Cancel red; leaving gives back the button face.
TEST_F(CustomButtons, HoverColoursOkayAndCancel) {
    add();
    auto face = [](QPushButton* button) {
        return button->grab().toImage().pixelColor(4, button->height() / 2);
    };
    const QColor plain = face(okay());
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(okay(), &enter);
    EXPECT_EQ(face(okay()), QColor(0x00, 0xFF, 0x00));
    QApplication::sendEvent(okay(), &leave);
    EXPECT_EQ(face(okay()), plain);
    QApplication::sendEvent(cancel(), &enter);
    EXPECT_EQ(face(cancel()), QColor(0xFF, 0x00, 0x00));
    QApplication::sendEvent(cancel(), &leave);
    EXPECT_EQ(face(cancel()), plain);
}

// The keyboard goes caption, hint, text, Cancel, Okay.
TEST_F(CustomButtons, TabOrder) {
    QStringList order;
    QWidget* w = caption();
    do {
        if (w->focusPolicy() & Qt::TabFocus) {
            order << w->objectName();
        }
        w = w->nextInFocusChain();
    } while (w != caption());
    EXPECT_EQ(order, QStringList({"EditBTNtext", "EditBTNhint", "Memo1", "btnCancel", "rbtnOkay"}));
}

// The help button explains adding and editing, the two lines joined by LF then CR.
TEST_F(CustomButtons, HelpMessage) {
    toolbar->CustomHelpButton()->click();
    EXPECT_EQ(prompts.texts("message"),
              QStringList{"To add a new button, click the green \"+\" button.\n\r"
                          "To edit a button, right-click the button."});
}

// When the settings cannot be written, Okay reports the error and the dialog stays open
// instead of closing as if the button had been stored.
TEST_F(CustomButtons, FailedWriteIsReportedAndDialogStays) {
    add();
    const QString blocker = test::TestConfigHome() + "/not-a-folder";
    QFile file(blocker);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    qputenv("XDG_CONFIG_HOME", blocker.toLocal8Bit());
    okay()->click();
    EXPECT_EQ(prompts.takeErrors().size(), 1);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace tw
