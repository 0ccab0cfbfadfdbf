// The form element dialogs, the character code window, the tag tree, "New HTML" and the
// New Page wizard reached from the real main window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QToolButton>

#include "markup/TagToolbar.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

using test::Click;
using test::StartProgram;

QStringList Lines(const TMemoSource& source) {
    QStringList lines;
    for (int i = 0; i < source.LineCount(); ++i) {
        lines << source.LineText(i);
    }
    return lines;
}

QStringList TemplateLines() {
    const QString tab(8, QLatin1Char(' '));
    return {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
            "<HTML>",
            "<HEAD>",
            tab + "<TITLE></TITLE>",
            tab + "<META NAME=\"Author\" CONTENT=\"your name\">",
            tab + "<META NAME=\"Generator\" CONTENT=\"Tagwright\">",
            "</HEAD>",
            "<BODY>",
            "",
            "<!-- Start of the Header for this Page -->",
            "",
            "<!-- End of the Header for this Page -->",
            "",
            "<!-- Start of the Body for this Page -->",
            "",
            "<!-- End of the Body for this Page -->",
            "",
            "<!-- Start of the Footer for this Page -->",
            "",
            "<!-- End of the Footer for this Page -->",
            "",
            "</BODY></HTML>",
            ""};
}

// With three documents open, "New HTML" adds a fourth "Untitled" tab holding the template,
// the caret on its empty last line; the other documents are unchanged and it is not saved.
TEST(NewHtml, WritesTheTemplateIntoANewDocument) {
    test::InstallScriptedPrompts();
    auto main = StartProgram();
    main->Source(0)->SetText("first");
    Click(*main, "mnuNew1");
    main->View()->MemoSource()->SetText("second");
    Click(*main, "mnuNew1");
    ASSERT_EQ(main->TabBar()->count(), 3);

    Click(*main, "mnuNewHTML1");
    ASSERT_EQ(main->TabBar()->count(), 4);
    EXPECT_EQ(main->TabBar()->tabText(3), "Untitled");
    TMemoSource* page = main->View()->MemoSource();
    EXPECT_EQ(page, main->Source(3));
    EXPECT_EQ(Lines(*page), TemplateLines());
    EXPECT_EQ(page->CaretLine(), 22);
    EXPECT_EQ(page->CaretColumn(), 0);
    EXPECT_EQ(main->Source(0)->Text(), "first");
    EXPECT_EQ(main->Source(1)->Text(), "second");
    EXPECT_EQ(main->Source(2)->Text(), "");
    EXPECT_EQ(main->Slots()->ActiveFileName(), "Untitled");
    for (int i = 0; i < 4; ++i) {
        main->Source(i)->SetModified(false);
    }
}

// With four documents open: only the four-document message; no tab, no change anywhere.
TEST(NewHtml, FourDocumentsOpenWritesNothing) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = StartProgram();
    for (int i = 0; i < 3; ++i) {
        Click(*main, "mnuNew1");
    }
    ASSERT_EQ(main->TabBar()->count(), 4);
    main->View()->MemoSource()->SetText("mine");
    main->View()->MemoSource()->SetModified(false);

    Click(*main, "mnuNewHTML1");
    EXPECT_EQ(prompts.texts("message"), QStringList{TFileCommands::kFourDocuments});
    EXPECT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(main->TabBar()->count(), 4);
    EXPECT_EQ(main->View()->MemoSource(), main->Source(3));
    EXPECT_EQ(main->Source(3)->Text(), "mine");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(main->Source(i)->Text(), "") << i;
    }
}

// "Text Box" and "Hidden Text" share one dialog and set its tick; "Option Box" and "Check
// Box" share one and set its caption; the other fields stay as they were. Okay writes into
// the document the editor shows.
TEST(FormOpeners, SharedDialogsArePresetByTheirButtons) {
    test::InstallScriptedPrompts();
    auto main = StartProgram();
    TTagToolbar* toolbar = main->TagToolbar();
    toolbar->ShowPage("Forms");
    // The first press makes the dialog, which still learns which button opened it.
    ASSERT_FALSE(main->HasMadeWindow("TfrmFormText"));
    toolbar->Button("tbtnHiddenText")->click();
    QWidget* text = main->Window("TfrmFormText");
    auto* hidden = text->findChild<QCheckBox*>("ckHidden");
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(hidden->isChecked());
    text->findChild<QLineEdit*>("EditName")->setText("q");
    text->findChild<QPushButton*>("rBtnOkay")->click();
    EXPECT_EQ(main->View()->MemoSource()->Text(),
              "<INPUT TYPE=\"HIDDEN\" NAME=\"q\" VALUE=\"\" ALIGN=\"\" SIZE=\"0\" "
              "MAXLENGTH=\"     \">");
    toolbar->Button("tbtnTextbox")->click();
    EXPECT_FALSE(hidden->isChecked());
    EXPECT_EQ(text->findChild<QLineEdit*>("EditName")->text(), "q");

    ASSERT_FALSE(main->HasMadeWindow("TfrmFRadioCk"));
    toolbar->Button("tbtnCheckbox")->click();
    QWidget* radio = main->Window("TfrmFRadioCk");
    EXPECT_TRUE(radio->isVisible());
    EXPECT_EQ(radio->windowTitle(), "Tagwright - Define Checkbox");
    toolbar->Button("tbtnOptionBox")->click();
    EXPECT_EQ(radio->windowTitle(), "Tagwright - Define Radio Button");

    // Okay goes to the document shown at the moment it is pressed.
    Click(*main, "mnuNew1");
    radio->findChild<QPushButton*>("RbtnOkay")->click();
    EXPECT_EQ(main->Source(1)->Text(), "<INPUT TYPE=\"Radio\" NAME=\"\" VALUE=\"\" ALIGN=\"\">");
    for (int i = 0; i < 2; ++i) {
        main->Source(i)->SetModified(false);
    }
}

// The character code window, the tag tree and the wizard open from their button and
// menu item and write into the active document.
TEST(FormOpeners, CharactersTagTreeAndWizardOpen) {
    test::InstallScriptedPrompts();
    auto main = StartProgram();
    TTagToolbar* toolbar = main->TagToolbar();
    toolbar->ShowPage("Basics");

    toolbar->Button("tbtnCharMap")->click();
    QWidget* chars = main->Window("TfrmCharMap");
    ASSERT_TRUE(chars->isVisible());
    chars->findChild<QListWidget*>("ListBox1")->setCurrentRow(9);  // "38: &"
    chars->findChild<QPushButton*>("rbtnOkay")->click();
    EXPECT_EQ(main->View()->MemoSource()->Text(), "&#38; ");

    Click(*main, "mnuHTMLTags1");
    EXPECT_TRUE(main->Window("TfrmTags")->isVisible());

    toolbar->Button("tbtnNPWizard")->click();
    QWidget* wizard = main->Window("TfrmNPWizard");
    ASSERT_TRUE(wizard->isVisible());
    main->View()->MemoSource()->SetText("");
    wizard->findChild<QPushButton*>("rbtnOkay")->click();
    EXPECT_FALSE(wizard->isVisible());
    EXPECT_EQ(main->View()->MemoSource()->LineText(7),
              "<BODY BGCOLOR=\"White\" BACKGROUND=\"\" TEXT=\"Black\" LINK=\"red\" VLINK=\"blue\" "
              "ALINK=\"fuchsia\">");
    main->View()->MemoSource()->SetModified(false);
}

}  // namespace
}  // namespace tw
