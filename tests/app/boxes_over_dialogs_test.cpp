// The boxes and the colour dialog a tag dialog asks for open over that dialog, not over the main
// window: a tag dialog stays on top, and a modal box behind it would leave the program looking
// frozen. Each is opened from the real window of the running program.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>

#include "markup/ColorEdit.h"
#include "markup/MaskEdit.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"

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

// The windows the window manager stacks, bottom first (its _NET_CLIENT_LIST_STACKING); empty
// while no window manager has set the list.
QList<WId> Stacking() {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"});
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0) {
        return {};
    }
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput());
    QList<WId> windows;
    const qsizetype list = out.indexOf('#');  // "..._STACKING(WINDOW): window id # 0x.., 0x.."
    if (list < 0) {
        return windows;
    }
    for (const QString& id : out.mid(list + 1).split(',', Qt::SkipEmptyParts)) {
        windows << WId(id.trimmed().toULongLong(nullptr, 16));
    }
    return windows;
}

// True when the window manager stacks both windows and `upper` above `lower`.
bool Above(const QList<WId>& stacking, WId upper, WId lower) {
    const qsizetype upperAt = stacking.indexOf(upper);
    const qsizetype lowerAt = stacking.indexOf(lower);
    return upperAt >= 0 && lowerAt >= 0 && upperAt > lowerAt;
}

std::string Describe(const QList<WId>& stacking, WId main, WId dialog, WId box) {
    if (stacking.isEmpty()) {
        return "no window manager lists the windows it stacks";
    }
    QStringList names;
    for (WId w : stacking) {
        names << (w == main     ? QStringLiteral("main window")
                  : w == dialog ? QStringLiteral("dialog")
                  : w == box    ? QStringLiteral("box")
                                : QStringLiteral("0x%1").arg(w, 0, 16));
    }
    return "stacking, bottom first: " + names.join(", ").toStdString();
}

// How long the window manager may take to stack a window it was given.
constexpr int kStackedWithin = 10000;

// Under a real window manager on an X server: the real box of the text box dialog's MaxLength
// refusal stands above that dialog, which stays on top of the main window.
class AboveTheDialogUnderAWindowManager : public ::testing::Test {
  public:
    void TestBody() override;
};

void AboveTheDialogUnderAWindowManager::TestBody() {
    ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb")
        << "run it on an X server with a window manager: scripts/check_stacking.sh";
    Prompts::install(nullptr);  // Qt's own boxes
    auto main = test::StartProgram();
    QWidget* dialog = main->Window(QStringLiteral("TfrmFormText"));
    ASSERT_NE(dialog, nullptr);
    main->ShowWindow(QStringLiteral("TfrmFormText"));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    // The window manager has placed the dialog once it stacks it above the main window.
    QList<WId> stacking;
    ASSERT_TRUE(test::WaitFor(
        [&] {
            stacking = Stacking();
            return Above(stacking, dialog->winId(), main->winId());
        },
        kStackedWithin))
        << Describe(stacking, main->winId(), dialog->winId(), 0);
    SetMasked(*dialog, "MEditMaxLen", "12   ");
    // Once the box is up (inside its own event loop), wait for the window manager to stack it
    // above the dialog, then answer it.
    WId box = 0;
    bool boxAbove = false;
    QTimer answer;
    answer.setInterval(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (shown == nullptr) {
            return;
        }
        answer.stop();
        box = shown->winId();
        boxAbove = test::WaitFor(
            [&] {
                stacking = Stacking();
                return Above(stacking, box, dialog->winId());
            },
            kStackedWithin);
        shown->done(QMessageBox::Ok);
    });
    answer.start();
    Press(*dialog, "rBtnOkay");
    answer.stop();
    ASSERT_NE(box, WId(0)) << "no box was shown";
    EXPECT_TRUE(boxAbove) << "the box opened behind the dialog; "
                          << Describe(stacking, main->winId(), dialog->winId(), box);
}

// Only scripts/check_stacking.sh runs it (CTest's BoxesOverDialogs.UnderARealWindowManager):
// it starts a virtual X server with openbox and sets TAGWRIGHT_WM_CHECK. The offscreen suite
// has no window manager, so there the test is not registered at all rather than skipped.
[[maybe_unused]] const bool kWindowManagerTestRegistered = [] {
    if (!qEnvironmentVariableIsSet("TAGWRIGHT_WM_CHECK")) {
        return false;
    }
    ::testing::RegisterTest(
        "BoxesOverDialogs", "AboveTheDialogUnderAWindowManager", nullptr, nullptr, __FILE__,
        __LINE__, []() -> ::testing::Test* { return new AboveTheDialogUnderAWindowManager; });
    return true;
}();

}  // namespace
}  // namespace tw
