// The boxes and the colour dialog a tag dialog asks for open over that dialog, not over the main
// window: a tag dialog stays on top, and a modal box behind it would leave the program looking
// frozen. Each is opened from the real window of the running program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <functional>

#include "markup/ColorEdit.h"
#include "markup/MaskEdit.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"

namespace tw {
namespace {

// Chooses `entry` in a drop-down list as the user does.
void Choose(QComboBox* box, const QString& entry) {
    ASSERT_NE(box, nullptr);
    const int index = box->findText(entry);
    ASSERT_GE(index, 0) << entry.toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void SetMasked(QWidget& dialog, const char* name, const QString& text) {
    auto* field = dialog.findChild<TMaskEdit*>(name);
    ASSERT_NE(field, nullptr) << name;
    field->setMaskText(text);
}

void Press(QWidget& dialog, const char* name) {
    auto* button = dialog.findChild<QAbstractButton*>(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST(BoxesOverDialogs, OpenOverTheDialogThatAsked) {
    struct Case {
        const char* window;
        const char* what;  // what the scripted prompts record
        std::function<void(QWidget&, test::ScriptedPrompts&)> ask;
    };
    const Case cases[] = {
        {"TfrmFormText", "error",  // the MaxLength refusal of the text box dialog
         [](QWidget& d, test::ScriptedPrompts&) {
             SetMasked(d, "MEditMaxLen", "12   ");
             Press(d, "rBtnOkay");
         }},
        {"TfrmFCombo", "error",  // the drop-down list's count error
         [](QWidget& d, test::ScriptedPrompts&) {
             d.findChild<QLineEdit*>("EditName")->setText("s");
             SetMasked(d, "mEditTags", "     ");
             Press(d, "rbtnOkay");
         }},
        {"TfrmNPWizard", "error",  // a colour text that is no colour
         [](QWidget& d, test::ScriptedPrompts&) {
             auto* link = d.findChild<TColorEdit*>("DCEditLink");
             link->lineEdit()->setText("clRedd");
             emit link->lineEdit()->editingFinished();
         }},
        {"TfrmTable1", "color",  // "Custom" of the table's colour box
         [](QWidget& d, test::ScriptedPrompts& prompts) {
             prompts.colors.enqueue(QColor(0x12, 0x34, 0x56));
             Choose(d.findChild<QComboBox*>("RzcboColor"), "Custom");
         }},
        {"TfrmFont", "color",  // "Custom" of the font dialog's colour box
         [](QWidget& d, test::ScriptedPrompts& prompts) {
             prompts.colors.enqueue(QColor(0x12, 0x34, 0x56));
             Choose(d.findChild<QComboBox*>("RzcboColor"), "Custom");
         }},
    };
    auto& prompts = test::InstallScriptedPrompts();
    auto main = test::StartProgram();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        QWidget* dialog = main->Window(QLatin1String(c.window));
        ASSERT_NE(dialog, nullptr);
        main->ShowWindow(QLatin1String(c.window));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const qsizetype before = prompts.shown.size();
        c.ask(*dialog, prompts);
        ASSERT_EQ(prompts.shown.size(), before + 1);
        const test::Shown& shown = prompts.shown.last();
        EXPECT_EQ(shown.what.toStdString(), c.what);
        EXPECT_EQ(shown.over, dialog);
        // The next box of the main window opens over the main window again.
        EXPECT_EQ(Prompts::dialogParent(), main.get());
        prompts.takeErrors();
        dialog->hide();
    }
}

// The windows the window manager stacks, bottom first (its _NET_CLIENT_LIST_STACKING).
QList<WId> Stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    xprop.waitForFinished(5000);
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> windows;
    for (const QString& id : out.mid(out.indexOf('#') + 1).split(',', Qt::SkipEmptyParts)) {
        windows << WId(id.trimmed().toULongLong(nullptr, 16));
    }
    return windows;
}

// Under a real window manager on an X server (scripts/check_stacking.sh runs it): the real
// box of the text box dialog's MaxLength refusal stands above that dialog, which stays on top
// of the main window. Elsewhere it is skipped.
TEST(BoxesOverDialogs, AboveTheDialogUnderAWindowManager) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        qEnvironmentVariableIsEmpty("TAGWRIGHT_WM_CHECK")) {
        GTEST_SKIP() << "needs an X server with a window manager";
    }
    Prompts::install(nullptr);  // Qt's own boxes
    auto main = test::StartProgram();
    QWidget* dialog = main->Window(QStringLiteral("TfrmFormText"));
    main->ShowWindow(QStringLiteral("TfrmFormText"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    QTest::qWait(500);  // the window manager places it
    SetMasked(*dialog, "MEditMaxLen", "12   ");
    QList<WId> stacking;
    WId box = 0;
    QTimer answer;
    answer.setInterval(500);  // time for the window manager to stack the box
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            box = shown->winId();
            stacking = Stacking();
            shown->done(QMessageBox::Ok);
        }
    });
    answer.start();
    Press(*dialog, "rBtnOkay");
    answer.stop();
    ASSERT_NE(box, WId(0));
    const qsizetype boxAt = stacking.indexOf(box);
    const qsizetype dialogAt = stacking.indexOf(dialog->winId());
    ASSERT_GE(dialogAt, 0);
    ASSERT_GE(boxAt, 0);
    EXPECT_GT(boxAt, dialogAt) << "the box opened behind the dialog";
}

}  // namespace
}  // namespace tw
