// The custom buttons in the real program: defined through the real dialog of the main window,
// they come back at the next start of the program over the same settings.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

#include "app/Forms.h"
#include "app/Unit1.h"
#include "markup/TagToolbar.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

std::unique_ptr<TForm1> startProgram() {
    auto main = CreateForms();
    main->show();
    QCoreApplication::processEvents();
    return main;
}

// "+", the dialog and Okay define slot 1; a click on it writes its text into the active
// document; after a restart the button is there again with its caption, hint and text, and a
// screen reader names it by its hint.
TEST(CustomButtonsWindow, DefinitionSurvivesRestart) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = startProgram();
    TTagToolbar* toolbar = main->TagToolbar();
    toolbar->ShowPage("Custom");
    ASSERT_TRUE(toolbar->CustomButton(1)->isHidden());

    toolbar->AddButton()->click();
    QWidget* dialog = main->Window("TfrmCBtn");
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->isVisible());
    auto* caption = dialog->findChild<QLineEdit*>("EditBTNtext");
    caption->clear();
    QTest::keyClicks(caption, "Tb");
    dialog->findChild<QLineEdit*>("EditBTNhint")->setText("A table");
    dialog->findChild<QPlainTextEdit*>("Memo1")->setPlainText("<TABLE>\n</TABLE>");
    dialog->findChild<QPushButton*>("rbtnOkay")->click();
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(toolbar->CustomButton(1)->accessibleName(), "A table");

    toolbar->CustomButton(1)->click();
    EXPECT_EQ(main->View()->MemoSource()->Lines(), QStringList({"<TABLE>", "</TABLE>"}));

    main->View()->MemoSource()->SetModified(false);  // nothing to ask on the way out
    main.reset();
    main = startProgram();
    toolbar = main->TagToolbar();
    QToolButton* slot = toolbar->CustomButton(1);
    EXPECT_FALSE(slot->isHidden());
    EXPECT_EQ(slot->text(), "Tb");
    EXPECT_EQ(slot->toolTip(), "A table");
    EXPECT_EQ(slot->accessibleName(), "A table");  // not "Custom Button 1"
    EXPECT_TRUE(toolbar->CustomButton(2)->isHidden());
    slot->click();
    EXPECT_EQ(main->View()->MemoSource()->Lines(), QStringList({"<TABLE>", "</TABLE>"}));
    EXPECT_TRUE(prompts.texts("error").isEmpty());
}

}  // namespace
}  // namespace tw
