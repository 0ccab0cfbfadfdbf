// The frame the tag dialogs share, in the real program: opened by their tag toolbar buttons,
// not modal and on top, Okay lime and Cancel red under the mouse, Enter and Escape pressing
// nothing, fields kept between showings, and Okay writing into whatever document is active
// at the moment of the press.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QFile>
#include <QLineEdit>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "app/Forms.h"
#include "app/Unit1.h"
#include "markup/TagDialog.h"
#include "markup/TagToolbar.h"
#include "tests/markup/tagtoolbar_fixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw::test {
namespace {

// The dialogs of the link, image, table and font buttons, with the page of each button.
struct DialogOpener {
    const char* page;
    const char* button;
    const char* window;
    const char* caption;
};
constexpr DialogOpener kDialogs[] = {
    {"Basics", "btnAnchor", "TfrmAnchor", "Tagwright - Add an Anchor (HTML Link)"},
    {"Basics", "tbtnInsertImage", "TfrmInsertImage", "Tagwright - Insert Image"},
    {"Tables", "tbtnTable", "TfrmTable1", "Tagwright - Table Tag"},
    {"Fonts", "tbtnFont1", "TfrmFont", "Tagwright - Font Tag"},
};

std::unique_ptr<TForm1> startShown() {
    auto main = CreateForms();
    main->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(main.get()));
    return main;
}

TTagDialog* openFromToolbar(TForm1& main, const DialogOpener& opener) {
    main.TagToolbar()->ShowPage(QString::fromLatin1(opener.page));
    main.TagToolbar()->Button(QString::fromLatin1(opener.button))->click();
    auto* dialog = qobject_cast<TTagDialog*>(main.Window(QString::fromLatin1(opener.window)));
    EXPECT_NE(dialog, nullptr) << opener.window;
    if (dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
    }
    return dialog;
}

void hover(QWidget* button, bool enter) {
    if (enter) {
        QEnterEvent event(QPointF(2, 2), QPointF(2, 2), button->mapToGlobal(QPointF(2, 2)));
        QCoreApplication::sendEvent(button, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(button, &event);
    }
}

// Each button opens its dialog without blocking, on top, with its caption; Okay and Cancel
// show a hand cursor and turn lime and red under the mouse, back to the plain face on leaving.
TEST(TagDialogFrame, OpenersCaptionsAndHoverFaces) {
    auto main = startShown();
    for (const DialogOpener& opener : kDialogs) {
        SCOPED_TRACE(opener.window);
        TTagDialog* dialog = openFromToolbar(*main, opener);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(dialog->isModal());
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(dialog->windowTitle(), opener.caption);
        QAbstractButton* okay = dialog->OkayButton();
        QAbstractButton* cancel = dialog->CancelButton();
        ASSERT_NE(okay, nullptr);
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(okay->text(), "&Okay");
        EXPECT_EQ(cancel->text(), "&Cancel");
        EXPECT_EQ(okay->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_EQ(cancel->cursor().shape(), Qt::PointingHandCursor);

        hover(okay, true);
        EXPECT_EQ(TTagDialog::HoverFace(*okay), "lime");
        hover(okay, false);
        EXPECT_EQ(TTagDialog::HoverFace(*okay), "");
        hover(cancel, true);
        EXPECT_EQ(TTagDialog::HoverFace(*cancel), "red");
        hover(cancel, false);
        EXPECT_EQ(TTagDialog::HoverFace(*cancel), "");

        QTest::mouseClick(cancel, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
    }
    // Nothing was written by any of them.
    EXPECT_EQ(main->View()->MemoSource()->Text(), "");
}

// Enter and Escape press neither Okay nor Cancel, wherever the focus is in the dialog.
TEST(TagDialogFrame, EnterAndEscapePressNothing) {
    auto main = startShown();
    for (const DialogOpener& opener : kDialogs) {
        SCOPED_TRACE(opener.window);
        TTagDialog* dialog = openFromToolbar(*main, opener);
        ASSERT_NE(dialog, nullptr);
        QList<QWidget*> targets = {dialog->OkayButton(), dialog->CancelButton()};
        if (auto* field = dialog->findChild<QLineEdit*>())
            targets << field;
        for (QWidget* target : targets) {
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
                target->setFocus();
                QTest::keyClick(target, key);
                EXPECT_TRUE(dialog->isVisible()) << target->objectName().toStdString();
            }
        }
        dialog->CancelButton()->click();
    }
    EXPECT_EQ(main->View()->MemoSource()->Text(), "");
}

// A dialog hidden by Cancel or Okay finds its fields as they were left at the next showing.
TEST(TagDialogFrame, FieldsAreKeptBetweenShowings) {
    auto main = startShown();
    TTagDialog* anchor = openFromToolbar(*main, kDialogs[0]);
    ASSERT_NE(anchor, nullptr);
    anchor->findChild<QLineEdit*>("EditHREF")->setText("next.htm");
    anchor->findChild<QLineEdit*>("EditTarget")->setText("_top");
    anchor->CancelButton()->click();
    ASSERT_FALSE(anchor->isVisible());

    openFromToolbar(*main, kDialogs[0]);
    EXPECT_EQ(anchor->findChild<QLineEdit*>("EditHREF")->text(), "next.htm");
    EXPECT_EQ(anchor->findChild<QLineEdit*>("EditTarget")->text(), "_top");
    anchor->OkayButton()->click();
    openFromToolbar(*main, kDialogs[0]);
    EXPECT_EQ(anchor->findChild<QLineEdit*>("EditHREF")->text(), "next.htm");

    TTagDialog* table = openFromToolbar(*main, kDialogs[2]);
    ASSERT_NE(table, nullptr);
    table->findChild<QLineEdit*>("EditWidth")->setText("75");
    table->CancelButton()->click();
    openFromToolbar(*main, kDialogs[2]);
    EXPECT_EQ(table->findChild<QLineEdit*>("EditWidth")->text(), "75");
    main->View()->MemoSource()->SetModified(false);
}

// The user may switch documents while a dialog is open: Browse works from the folder of the
// document active at that moment, and Okay writes into the document active at the press.
TEST(TagDialogFrame, OkayWritesIntoTheDocumentActiveAtThePress) {
    auto& prompts = InstallScriptedPrompts();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString pathA = dir.filePath("a/first.htm");
    const QString pathB = dir.filePath("b/second.htm");
    for (const QString& path : {pathA, pathB}) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    auto main = startShown();
    ASSERT_TRUE(main->Files()->openfile(pathA));
    TMemoSource* first = main->View()->MemoSource();
    ASSERT_TRUE(main->Files()->openfile(pathB));
    TMemoSource* second = main->View()->MemoSource();
    ASSERT_NE(first, second);

    TTagDialog* anchor = openFromToolbar(*main, kDialogs[0]);
    ASSERT_NE(anchor, nullptr);

    // Back to the first document with the dialog still open.
    auto* tabs = main->findChild<QTabBar*>("Tab95Control1");
    ASSERT_NE(tabs, nullptr);
    int firstSlot = -1;
    for (int i = 0; i < main->Slots()->TabCount(); ++i) {
        if (main->Slots()->Source(i) == first)
            firstSlot = i;
    }
    ASSERT_GE(firstSlot, 0);
    tabs->setCurrentIndex(firstSlot);
    ASSERT_EQ(main->View()->MemoSource(), first);

    prompts.files.enqueue(dir.filePath("b/second.htm"));
    QTest::mouseClick(anchor->findChild<QAbstractButton*>("btnHREFb"), Qt::LeftButton);
    EXPECT_EQ(anchor->findChild<QLineEdit*>("EditHREF")->text(), "../b/second.htm");
    QTest::mouseClick(anchor->OkayButton(), Qt::LeftButton);
    EXPECT_FALSE(anchor->isVisible());
    EXPECT_EQ(first->Text(), "<A HREF=\"../b/second.htm\" TARGET=\"\"></A>x");
    EXPECT_EQ(second->Text(), "x");

    // One undo takes the whole link away again.
    first->Undo();
    EXPECT_EQ(first->Text(), "x");
    first->SetModified(false);
    second->SetModified(false);
}

}  // namespace
}  // namespace tw::test
