// The table and font dialogs through their real windows: the tags each Okay writes into the
// document (text and caret), the background image Browse, the colour drop-down and the
// number arrows.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontComboBox>
#include <QLineEdit>

#include <functional>

#include "base/Prompts.h"
#include "markup/ColorBox.h"
#include "markup/Unit_frmFont.h"
#include "markup/Unit_frmTable1.h"
#include "markup/UpDown.h"
#include "tests/markup/tagdialog_fixture.h"
#include "tests/support/ScriptedPrompts.h"

namespace tw::test {
namespace {

// Chooses `entry` in a drop-down list as the user would (a colour box asks for a custom colour
// on "Custom").
void Choose(QComboBox* box, const QString& entry) {
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

const char* const kUntouchedTable =
    "<TABLE WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" BGCOLOR=\"Black\" >";

struct TableCase {
    const char* name;
    std::function<void(DialogDesk<TfrmTable1>&)> fill;
    const char* before;
    const char* after;
};

// Okay writes the opening tag, then a line break and "</TABLE>" on a line of its own; the caret
// goes up to the first line and one column left, seven columns into the line. WIDTH, CELLPADDING,
// CELLSPACING and BORDER are always written (an empty width as 610); ALIGN, VALIGN and BACKGROUND
// only with a value.
TEST(TableDialog, OkayWritesTheTable) {
    const TableCase cases[] = {
        {"untouched at a line end", [](auto&) {}, "xy|",
         "xy<TABL|E WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" "
         "BGCOLOR=\"Black\" >\n</TABLE>"},
        {"untouched on an empty line", [](auto&) {}, "|",
         "<TABLE |WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" BGCOLOR=\"Black\" "
         ">\n</TABLE>"},
        {"width emptied",
         [](auto& d) {
             d.template field<QLineEdit>("EditWidth")->clear();
             d.template field<QLineEdit>("EditCPadding")->setText("4");
             d.template field<QLineEdit>("EditCSpacing")->clear();
             d.template field<QLineEdit>("EditBorder")->setText("1");
         },
         "|",
         "<TABLE |WIDTH=\"610\" CELLPADDING=\"4\" CELLSPACING=\"\" BORDER=\"1\" BGCOLOR=\"Black\" "
         ">\n</TABLE>"},
        {"align, valign, colour and background image",
         [](auto& d) {
             Choose(d.template field<QComboBox>("cboAlign"), "Left");
             Choose(d.template field<QComboBox>("cboVAlign"), "Top");
             Choose(d.template field<QComboBox>("RzcboColor"), "Navy");
             d.template field<QLineEdit>("EditBackImage")->setText("back.jpg");
         },
         "|",
         "<TABLE |WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" ALIGN=\"Left\" "
         "VALIGN=\"Top\" BGCOLOR=\"Navy\" BACKGROUND=\"back.jpg\">\n</TABLE>"},
        {"typed text as typed",
         [](auto& d) {
             d.template field<QLineEdit>("EditWidth")->setText("100%");
             Choose(d.template field<QComboBox>("cboVAlign"), "Bottom");
         },
         "|",
         "<TABLE |WIDTH=\"100%\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" "
         "VALIGN=\"Bottom\" BGCOLOR=\"Black\" >\n</TABLE>"},
    };
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogDesk<TfrmTable1> d;
        SetCaretText(*d.desk.source, QString::fromUtf8(c.before));
        c.fill(d);
        d.pressOkay();
        EXPECT_EQ(d.document(), c.after);
    }
}

// In the middle of a line the closing tag goes one character further on, as the line break
// comes after one step right: the rest of the line follows "</TABLE>". The line break splits
// the line in overwrite mode too, so the user's next line stays as it was.
TEST(TableDialog, OkayInTheMiddleOfALine) {
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite mode" : "insert mode");
        DialogDesk<TfrmTable1> d;
        d.desk.view->setOverwriteMode(overwrite);
        SetCaretText(*d.desk.source, "ab|cd\nnext");
        d.pressOkay();
        // Appended piece by piece: GCC 12 takes a chain of + on a std::string for an overflow.
        std::string expected = "ab<TABL|E";
        expected += kUntouchedTable + 6;
        expected += "c\n</TABLE>d\nnext";
        EXPECT_EQ(d.document(), expected);
    }
}

// A custom colour is written in hexadecimal, or by name when it equals a named colour; a
// chosen alignment stays chosen for every later Okay (the lists have no empty entry).
TEST(TableDialog, CustomColourAndKeptChoices) {
    auto& prompts = InstallScriptedPrompts();
    DialogDesk<TfrmTable1> d;
    auto* colour = d.field<QComboBox>("RzcboColor");
    prompts.colors.enqueue(QColor(0x12, 0xAB, 0xEF));
    Choose(colour, "Custom");
    Choose(d.field<QComboBox>("cboAlign"), "Middle");
    d.pressOkay();
    EXPECT_EQ(d.desk.source->LineText(0),
              "<TABLE WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" "
              "ALIGN=\"Middle\" BGCOLOR=\"#12ABEF\" >");

    d.desk.source->SetText(QString());
    prompts.colors.enqueue(QColor(0xFF, 0x00, 0x00));
    Choose(colour, "Custom");
    d.pressOkay();
    EXPECT_EQ(d.desk.source->LineText(0),
              "<TABLE WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" "
              "ALIGN=\"Middle\" BGCOLOR=\"Red\" >");
    EXPECT_TRUE(prompts.colors.isEmpty());
}

// The background image button asks with the dialog's own title and the picture filter (no GIF
// entry) and puts the path from the document's folder; cancelling empties the field.
TEST(TableDialog, BackgroundImageBrowse) {
    auto& prompts = InstallScriptedPrompts();
    DialogDesk<TfrmTable1> d;
    d.documentPath = "/web/pages/index.htm";
    d.open();
    auto* image = d.field<QLineEdit>("EditBackImage");
    prompts.files.enqueue("/web/img/Back Ground.jpg");
    d.press("btnOpenFile");
    EXPECT_EQ(image->text(), "../img/Back%20Ground.jpg");
    const FileDialogSpec spec = prompts.shown.constLast().file;
    EXPECT_EQ(spec.title, "");
    EXPECT_EQ(spec.defaultSuffix, "");
    EXPECT_EQ(spec.filter,
              "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
              "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|"
              "*.bmp|Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|"
              "*.wmf");
    d.pressOkay();
    EXPECT_EQ(d.desk.source->LineText(0),
              "<TABLE WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" "
              "BGCOLOR=\"Black\" BACKGROUND=\"../img/Back%20Ground.jpg\">");

    d.open();
    prompts.files.enqueue(QString());
    d.press("btnOpenFile");
    EXPECT_EQ(image->text(), "");
    EXPECT_TRUE(prompts.files.isEmpty());
    EXPECT_EQ(prompts.count("error"), 0);
}

// Each number field has its arrows: 0 to 100 by one, no wrap; width takes at most five
// characters and border four.
TEST(TableDialog, NumberArrowsAndLengths) {
    DialogDesk<TfrmTable1> d;
    d.open();
    const struct {
        const char* edit;
        const char* arrows;
    } pairs[] = {{"EditWidth", "UpDown2"},
                 {"EditBorder", "UpDown3"},
                 {"EditCPadding", "UpDown1"},
                 {"EditCSpacing", "UpDown4"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(p.edit);
        auto* edit = d.field<QLineEdit>(p.edit);
        auto* arrows = d.field<TUpDown>(p.arrows);
        EXPECT_EQ(edit->text(), "0");
        QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
        EXPECT_EQ(edit->text(), "1");
        QTest::mouseClick(arrows->DownButton(), Qt::LeftButton);
        QTest::mouseClick(arrows->DownButton(), Qt::LeftButton);
        EXPECT_EQ(edit->text(), "0");
        edit->setText("100");
        QTest::mouseClick(arrows->UpButton(), Qt::LeftButton);
        EXPECT_EQ(edit->text(), "100");
    }
    EXPECT_EQ(d.field<QLineEdit>("EditWidth")->maxLength(), 5);
    EXPECT_EQ(d.field<QLineEdit>("EditBorder")->maxLength(), 4);
}

// The lists and the colour box as the dialog starts: five alignments with none chosen, the
// colour box with "Default", the sixteen colours and "Custom", "Default" selected.
TEST(TableDialog, InitialLists) {
    DialogDesk<TfrmTable1> d;
    for (const char* name : {"cboAlign", "cboVAlign"}) {
        auto* box = d.field<QComboBox>(name);
        EXPECT_EQ(box->currentIndex(), -1) << name;
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        EXPECT_EQ(entries, QStringList({"Left", "Right", "Top", "Middle", "Bottom"}));
    }
    auto* colour = d.field<TColorBox>("RzcboColor");
    EXPECT_EQ(colour->count(), 18);
    EXPECT_EQ(colour->currentText(), "Default");
    EXPECT_EQ(colour->itemText(17), "Custom");
}

// Untouched, the font dialog writes all three attributes, FACE and SIZE empty; a chosen face,
// size and colour are written as chosen; the caret stays after "</FONT>".
TEST(FontDialog, OkayWritesTheFontPair) {
    DialogDesk<TfrmFont> d;
    auto* face = d.field<QFontComboBox>("rzcboFontName");
    auto* size = d.field<QComboBox>("cboFsize");
    EXPECT_EQ(face->currentIndex(), -1);
    EXPECT_EQ(size->currentIndex(), -1);
    QStringList sizes;
    for (int i = 0; i < size->count(); ++i)
        sizes << size->itemText(i);
    EXPECT_EQ(sizes,
              QStringList({"-5", "-4", "-3", "-2", "-1", "0", "+1", "+2", "+3", "+4", "+5"}));

    SetCaretText(*d.desk.source, "ab|cd");
    d.pressOkay();
    EXPECT_EQ(d.document(), "ab<FONT FACE=\"\" SIZE=\"\" COLOR=\"Black\"></FONT>|cd");

    ASSERT_GT(face->count(), 0);
    const QString family = face->itemText(0);
    Choose(face, family);
    Choose(size, "+1");
    Choose(d.field<QComboBox>("RzcboColor"), "Maroon");
    d.desk.source->SetText(QString());
    d.pressOkay();
    EXPECT_EQ(
        d.document(),
        ("<FONT FACE=\"" + family + "\" SIZE=\"+1\" COLOR=\"Maroon\"></FONT>|").toStdString());
}

// In the font dialog any colour may be picked through "Custom".
TEST(FontDialog, CustomColour) {
    auto& prompts = InstallScriptedPrompts();
    DialogDesk<TfrmFont> d;
    prompts.colors.enqueue(QColor(0x01, 0x02, 0x03));
    Choose(d.field<QComboBox>("RzcboColor"), "Custom");
    d.pressOkay();
    EXPECT_EQ(d.document(), "<FONT FACE=\"\" SIZE=\"\" COLOR=\"#010203\"></FONT>|");
    EXPECT_TRUE(prompts.colors.isEmpty());
}

}  // namespace
}  // namespace tw::test
