// The form element dialogs on real widgets: fields filled as a user would, the real Okay
// pressed, then the document's whole text and caret compared.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>
#include <string>

#include "markup/MaskEdit.h"
#include "markup/TagDialog.h"
#include "markup/Unit_frmFCombo.h"
#include "markup/Unit_frmFRadioCk.h"
#include "markup/Unit_frmFormText.h"
#include "markup/Unit_frmFormWiz.h"
#include "markup/Unit_frmTextArea.h"
#include "markup/UpDown.h"
#include "tests/markup/tagtoolbar_fixture.h"
#include "tests/support/ScriptedPrompts.h"

namespace tw {
namespace {

using Fill = std::function<void(QWidget&)>;

void SetText(QWidget& d, const char* name, const QString& text) {
    auto* field = d.findChild<QLineEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->clear();
    QTest::keyClicks(field, text);
}
void SetMasked(QWidget& d, const char* name, const QString& text) {
    auto* field = d.findChild<TMaskEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->setMaskText(text);
}
void Choose(QWidget& d, const char* name, const QString& entry) {
    auto* box = d.findChild<QComboBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->setCurrentIndex(index);
}
void Tick(QWidget& d, const char* name, bool on) {
    auto* box = d.findChild<QCheckBox*>(name);
    ASSERT_NE(box, nullptr) << name;
    box->setChecked(on);
}
void PressUp(QWidget& d, const char* updown, int times) {
    auto* arrows = d.findChild<TUpDown*>(updown);
    ASSERT_NE(arrows, nullptr) << updown;
    for (int i = 0; i < times; ++i) {
        arrows->UpButton()->click();
    }
}

// A dialog writing into the fixture's buffer, shown as an opener would show it.
struct DialogRig {
    test::ToolbarWindow editor;
    std::unique_ptr<TTagDialog> dialog;

    explicit DialogRig(std::unique_ptr<TTagDialog> d) : dialog(std::move(d)) {
        dialog->SetTarget(
            {ActiveSourceOf(*editor.view), [] { return QStringLiteral("Untitled"); }});
        dialog->show();
    }
    ~DialogRig() { dialog.reset(); }
    // Presses the dialog's real Okay button; the document afterwards in caret notation.
    QString pressOkay(const char* okayName) {
        auto* okay = dialog->findChild<QPushButton*>(okayName);
        EXPECT_NE(okay, nullptr) << okayName;
        if (okay) {
            okay->click();
        }
        return test::DescribeCaretText(*editor.source);
    }
};

struct DialogCase {
    const char* what;
    std::function<std::unique_ptr<TTagDialog>()> make;
    const char* okay;  // the Okay button's object name
    Fill fill;
    const char* before;  // document before, caret notation
    const char* after;
};

template <typename Dialog>
std::function<std::unique_ptr<TTagDialog>()> Make() {
    return [] { return std::make_unique<Dialog>(); };
}

// Each dialog's Okay, from its untouched fields and with the fields the edge cases need. The
// editor's overwrite mode changes nothing: the dialogs' line breaks split the line there too,
// so their lines never run into the start of the user's next lines.
TEST(FormDialogs, OkayWritesTheElementAtTheCaret) {
    const DialogCase cases[] = {
        {"form wizard untouched", Make<TfrmFormWiz>(), "rbtnOkay", [](QWidget&) {}, "|",
         "<FORM ACTION=\"\" METHOD=\"\" TARGET=\"\">\n······|\n</FORM>"},
        {"form wizard filled", Make<TfrmFormWiz>(), "rbtnOkay",
         [](QWidget& d) {
             SetText(d, "EditAction", "mail.asp");
             Choose(d, "cboMethod", "Post");
             SetText(d, "EditTarget", "_self");
         },
         // CaretRight carries one character of the text after the caret before the break.
         "<P>|</P>",
         "<P><FORM ACTION=\"mail.asp\" METHOD=\"Post\" TARGET=\"_self\"><\n······|\n</FORM>/P>"},
        {"text box, name only", Make<TfrmFormText>(), "rBtnOkay",
         [](QWidget& d) { SetText(d, "EditName", "q"); }, "|",
         "<INPUT TYPE=\"TEXT\" NAME=\"q\" VALUE=\"\" ALIGN=\"\" SIZE=\"0\" MAXLENGTH=\"     \">|"},
        {"hidden field, every field", Make<TfrmFormText>(), "rBtnOkay",
         [](QWidget& d) {
             Tick(d, "ckHidden", true);
             SetText(d, "EditName", "id");
             SetText(d, "EditValue", "a b");
             Choose(d, "cboAlign", "Middle");
             PressUp(d, "UpDown1", 2);
             SetMasked(d, "MEditMaxLen", "00040");
         },
         "x|y",
         "x<INPUT TYPE=\"HIDDEN\" NAME=\"id\" VALUE=\"a b\" ALIGN=\"Middle\" SIZE=\"2\" "
         "MAXLENGTH=\"00040\">|y"},
        {"text area untouched", Make<TfrmTextArea>(), "RbtnOkay", [](QWidget&) {}, "|",
         "<TEXTAREA NAME=\"\" COLS=\"    0\" ROWS=\"    0\" WRAP=\"\"></TEXTAREA>|"},
        {"text area with content of two lines", Make<TfrmTextArea>(), "RbtnOkay",
         [](QWidget& d) {
             SetText(d, "EditName", "msg");
             SetMasked(d, "mEditColumns", "   40");
             PressUp(d, "UpDown2", 3);
             Choose(d, "cboWrap", "OFF");
             d.findChild<QPlainTextEdit*>("Memo1")->setPlainText("a\nb");
         },
         "|", "<TEXTAREA NAME=\"msg\" COLS=\"   40\" ROWS=\"    3\" WRAP=\"OFF\">a\nb</TEXTAREA>|"},
        {"text area keeps the content's last line break", Make<TfrmTextArea>(), "RbtnOkay",
         [](QWidget& d) { d.findChild<QPlainTextEdit*>("Memo1")->setPlainText("a\nb\n"); },
         "x|y\nnext",
         "x<TEXTAREA NAME=\"\" COLS=\"    0\" ROWS=\"    0\" WRAP=\"\">a\nb\n</TEXTAREA>|y\nnext"},
        {"check box, checked", Make<TfrmFRadioCk>(), "RbtnOkay",
         [](QWidget& d) {
             static_cast<TfrmFRadioCk&>(d).tbtnCheckboxClick();
             SetText(d, "EditName", "c");
             SetText(d, "EditValue", "1");
             Tick(d, "ckChecked", true);
         },
         "|", "<INPUT TYPE=\"Checkbox\" NAME=\"c\" VALUE=\"1\" ALIGN=\"\" CHECKED>|"},
        {"radio button", Make<TfrmFRadioCk>(), "RbtnOkay",
         [](QWidget& d) {
             static_cast<TfrmFRadioCk&>(d).tbtnOptionBoxClick();
             SetText(d, "EditName", "r");
             Choose(d, "cboAlign", "LEFT");
         },
         "|", "<INPUT TYPE=\"Radio\" NAME=\"r\" VALUE=\"\" ALIGN=\"LEFT\">|"},
        {"drop-down, three options", Make<TfrmFCombo>(), "rbtnOkay",
         [](QWidget& d) {
             SetText(d, "EditName", "s");
             PressUp(d, "UpDown1", 1);
             SetMasked(d, "mEditTags", "    3");
         },
         "|",
         "<SELECT NAME=\"s\" SIZE=\"1\">\n<OPTION VALUE=\"\">\n<OPTION VALUE=\"\">··········|\n"
         "<OPTION VALUE=\"\"> </SELECT>"},
        {"drop-down untouched: no OPTION line", Make<TfrmFCombo>(), "rbtnOkay", [](QWidget&) {},
         "|", "<SELECT NAME=\"\" SIZE=\"0\"> </SELECT>|"},
        {"drop-down between the user's lines", Make<TfrmFCombo>(), "rbtnOkay",
         [](QWidget& d) { SetMasked(d, "mEditTags", "    2"); }, "one\nab|cd\nef",
         "one\nab<SELECT NAME=\"\" SIZE=\"0\">c\n<OPTION VALUE=\"\">d·········|\n"
         "<OPTION VALUE=\"\"> </SELECT>\nef"},
    };
    for (const bool overwrite : {false, true}) {
        for (const DialogCase& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (overwrite ? " (overwrite mode)" : ""));
            auto& prompts = test::InstallScriptedPrompts();
            DialogRig rig(c.make());
            rig.editor.view->setOverwriteMode(overwrite);
            test::SetCaretText(*rig.editor.source, QString::fromUtf8(c.before));
            c.fill(*rig.dialog);
            EXPECT_EQ(rig.pressOkay(c.okay).toStdString(), c.after);
            EXPECT_FALSE(rig.dialog->isVisible()) << "Okay closes the dialog";
            EXPECT_TRUE(prompts.shown.isEmpty());
        }
    }
}

// The opener's button chooses the element: "Check Box" captions the dialog as the check box
// dialog and Okay writes a check box; "Option Box" afterwards captions it as the radio button
// dialog and Okay writes a radio button with the fields the user left.
TEST(FormDialogs, TheOpenerChoosesRadioOrCheckbox) {
    test::InstallScriptedPrompts();
    DialogRig rig(std::make_unique<TfrmFRadioCk>());
    auto& dialog = static_cast<TfrmFRadioCk&>(*rig.dialog);
    dialog.OpenedFrom("TfrmFRadioCk", "tbtnCheckbox");
    EXPECT_EQ(dialog.windowTitle(), "Tagwright - Define Checkbox");
    SetText(dialog, "EditName", "c");
    EXPECT_EQ(rig.pressOkay("RbtnOkay").toStdString(),
              "<INPUT TYPE=\"Checkbox\" NAME=\"c\" VALUE=\"\" ALIGN=\"\">|");

    test::SetCaretText(*rig.editor.source, "|");
    dialog.OpenedFrom("TfrmFRadioCk", "tbtnOptionBox");
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Tagwright - Define Radio Button");
    EXPECT_EQ(rig.pressOkay("RbtnOkay").toStdString(),
              "<INPUT TYPE=\"Radio\" NAME=\"c\" VALUE=\"\" ALIGN=\"\">|");
}

// The drop-down list dialog with an OPTION count that holds no digit: the error is shown,
// nothing at all is written (no opening SELECT tag), and the dialog stays open.
TEST(FormDialogs, DropDownWithoutACountWritesNothingAndStaysOpen) {
    auto& prompts = test::InstallScriptedPrompts();
    DialogRig rig(std::make_unique<TfrmFCombo>());
    test::SetCaretText(*rig.editor.source, "ab|cd");
    rig.editor.source->SetModified(false);
    SetText(*rig.dialog, "EditName", "s");
    SetMasked(*rig.dialog, "mEditTags", "     ");

    EXPECT_EQ(rig.pressOkay("rbtnOkay"), "ab|cd");
    EXPECT_EQ(prompts.takeErrors(), QStringList{"'     ' is not a valid integer value"});
    EXPECT_TRUE(rig.dialog->isVisible());
    EXPECT_FALSE(rig.editor.source->IsModified());

    // Corrected, the same Okay writes the list.
    SetMasked(*rig.dialog, "mEditTags", "    1");
    EXPECT_EQ(rig.pressOkay("rbtnOkay").toStdString(),
              "ab<SELECT NAME=\"s\" SIZE=\"0\"|>c\n<OPTION VALUE=\"\">d</SELECT>");
    EXPECT_FALSE(rig.dialog->isVisible());
}

// A MaxLength begun but not finished is refused by its field before anything is written;
// an empty one is written as five spaces.
TEST(FormDialogs, IncompleteMaxLengthWritesNothing) {
    auto& prompts = test::InstallScriptedPrompts();
    DialogRig rig(std::make_unique<TfrmFormText>());
    SetMasked(*rig.dialog, "MEditMaxLen", "12   ");
    EXPECT_EQ(rig.pressOkay("rBtnOkay"), "|");
    const QStringList errors = prompts.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("12___")) << errors[0].toStdString();
    EXPECT_TRUE(rig.dialog->isVisible());
}

// The frame every form dialog shares: its caption, no default button, Cancel hides and
// writes nothing; fields are kept for the next showing.
TEST(FormDialogs, CancelWritesNothingAndFieldsAreKept) {
    const struct {
        std::function<std::unique_ptr<TTagDialog>()> make;
        const char* caption;
        const char* okay;
        const char* field;  // a text field of the dialog
    } dialogs[] = {
        {Make<TfrmFormWiz>(), "Tagwright - Form Wizard", "rbtnOkay", "EditAction"},
        {Make<TfrmFormText>(), "Tagwright - Form Text Box", "rBtnOkay", "EditName"},
        {Make<TfrmTextArea>(), "Tagwright - Define TEXTAREA Tag", "RbtnOkay", "EditName"},
        {Make<TfrmFRadioCk>(), "Tagwright - Define Radio Button", "RbtnOkay", "EditName"},
        {Make<TfrmFCombo>(), "Tagwright - Form Combo Box", "rbtnOkay", "EditName"},
    };
    for (const auto& d : dialogs) {
        SCOPED_TRACE(d.caption);
        test::InstallScriptedPrompts();
        DialogRig rig(d.make());
        EXPECT_EQ(rig.dialog->windowTitle(), d.caption);
        auto* okay = rig.dialog->findChild<QPushButton*>(d.okay);
        auto* cancel = rig.dialog->findChild<QPushButton*>("rbtnCancel");
        ASSERT_TRUE(okay && cancel);
        EXPECT_EQ(okay->text(), "&Okay");
        EXPECT_EQ(cancel->text(), "&Cancel");
        EXPECT_FALSE(okay->isDefault() || okay->autoDefault());
        SetText(*rig.dialog, d.field, "kept");
        cancel->click();
        EXPECT_FALSE(rig.dialog->isVisible());
        EXPECT_EQ(rig.editor.source->Text(), "");
        rig.dialog->show();
        EXPECT_EQ(rig.dialog->findChild<QLineEdit*>(d.field)->text(), "kept");
    }
}

// The drop-down lists start with nothing chosen and offer their entries in order.
TEST(FormDialogs, ListsOfferTheirEntries) {
    const struct {
        std::function<std::unique_ptr<TTagDialog>()> make;
        const char* box;
        QStringList entries;
    } lists[] = {
        {Make<TfrmFormWiz>(), "cboMethod", {"Get", "Post"}},
        {Make<TfrmFormText>(), "cboAlign", {"Left", "Right", "Top", "Middle", "Bottom"}},
        {Make<TfrmTextArea>(), "cboWrap", {"HARD", "OFF"}},
        {Make<TfrmFRadioCk>(), "cboAlign", {"TOP", "MIDDLE", "BOTTOM", "RIGHT", "LEFT"}},
    };
    for (const auto& l : lists) {
        std::unique_ptr<TTagDialog> dialog = l.make();
        auto* box = dialog->findChild<QComboBox*>(l.box);
        ASSERT_NE(box, nullptr) << l.box;
        QStringList entries;
        for (int i = 0; i < box->count(); ++i) {
            entries << box->itemText(i);
        }
        EXPECT_EQ(entries, l.entries);
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_FALSE(box->isEditable());
    }
}

// The up-down arrows step from 0 to 100 and no further, right-aligned in a masked field.
TEST(FormDialogs, UpDownStepsWithinItsRange) {
    TfrmFCombo dialog;
    auto* tags = dialog.findChild<TMaskEdit*>("mEditTags");
    auto* arrows = dialog.findChild<TUpDown*>("UpDown2");
    arrows->DownButton()->click();
    EXPECT_EQ(tags->MaskText(), "    0");
    tags->setMaskText("   99");
    arrows->UpButton()->click();
    arrows->UpButton()->click();
    EXPECT_EQ(tags->MaskText(), "  100");
}

// The masked fields as the program reads them: every place, blank ones as spaces; a
// right-aligned field moves what was typed to the right when the user moves on.
TEST(MaskEdit, ReadsEveryPlace) {
    TMaskEdit right;
    right.setEditMask("!99999;1;_");
    right.setMaskText("    0");
    EXPECT_EQ(right.MaskText(), "    0");
    EXPECT_EQ(right.displayText(), "____0");
    right.selectAll();
    QTest::keyClicks(&right, "12");
    EXPECT_EQ(right.MaskText(), "   12");
    emit right.editingFinished();
    EXPECT_EQ(right.displayText(), "___12");

    TMaskEdit all;
    all.setEditMask("00000;1;_");
    const struct {
        const char* text;
        bool complete;
    } cases[] = {{"     ", true}, {"00040", true}, {"12   ", false}, {"1234 ", false}};
    for (const auto& c : cases) {
        all.setMaskText(c.text);
        EXPECT_EQ(all.MaskText(), c.text);
        EXPECT_EQ(all.IsComplete(), c.complete) << c.text;
    }
}

// Leaving an incomplete MaxLength for another field of the dialog reports it once.
TEST(MaskEdit, LeavingAnIncompleteValueReportsIt) {
    auto& prompts = test::InstallScriptedPrompts();
    TfrmFormText dialog;
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto* maxLength = dialog.findChild<TMaskEdit*>("MEditMaxLen");
    auto* name = dialog.findChild<QLineEdit*>("EditName");
    maxLength->setFocus(Qt::MouseFocusReason);
    maxLength->setMaskText("12   ");
    name->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(test::WaitFor([&] { return prompts.count("error") == 1; }));
    const QStringList errors = prompts.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("12___")) << errors[0].toStdString();
    EXPECT_TRUE(test::WaitFor([&] { return maxLength->hasFocus(); }));
}

// One Okay is one undo step.
TEST(FormDialogs, UndoTakesTheWholeElementBack) {
    test::InstallScriptedPrompts();
    DialogRig rig(std::make_unique<TfrmFCombo>());
    test::SetCaretText(*rig.editor.source, "ab|cd");
    SetMasked(*rig.dialog, "mEditTags", "    3");
    rig.pressOkay("rbtnOkay");
    rig.editor.source->Undo();
    EXPECT_EQ(rig.editor.source->Text(), "abcd");
}

// The drop-down dialog's show puts the focus into the name field.
TEST(FormDialogs, DropDownShowFocusesTheName) {
    TfrmFCombo dialog;
    dialog.show();
    EXPECT_EQ(dialog.focusWidget(), dialog.findChild<QLineEdit*>("EditName"));
}

}  // namespace
}  // namespace tw
