// The writing help's choices in the general preferences: shown as stored, stored by Okay as
// "y" / "n", applied at once, and read again at the next start. Each off takes its part away.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include "prefs/Unit_frmPref.h"
#include "settings/EditorAssist.h"
#include "tests/prefs/prefs_fixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/assist/FindingMarkers.h"
#include "workspace/assist/TagAssist.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

QCheckBox* Check(QWidget* window, const char* name) {
    auto* box = window->findChild<QCheckBox*>(QLatin1String(name));
    EXPECT_NE(box, nullptr) << name;
    return box;
}

TEST(WritingHelpPrefs, ChoicesAreShownStoredAndApplied) {
    test::InstallScriptedPrompts();
    {
        auto main = test::StartPrefsProgram();
        test::Choose(*main, "mnuGeneralPreferences1");
        QWidget* window = main->Window(QStringLiteral("TfrmPref"));
        ASSERT_TRUE(window->isVisible());
        // At first everything is on but lower-case markup.
        const struct {
            const char* box;
            bool first;
        } boxes[] = {{"ckMarkFindings", true},
                     {"ckCloseTags", true},
                     {"ckCompletion", true},
                     {"ckMatchTag", true},
                     {"ckLowerCase", false}};
        for (const auto& b : boxes) {
            EXPECT_EQ(Check(window, b.box)->isChecked(), b.first) << b.box;
            Check(window, b.box)->setChecked(!b.first);
        }
        window->findChild<QPushButton*>("rbtnOkay")->click();

        const auto stored = test::StoredSettings();
        EXPECT_EQ(stored.value("markfindings"), "n");
        EXPECT_EQ(stored.value("closetags"), "n");
        EXPECT_EQ(stored.value("completion"), "n");
        EXPECT_EQ(stored.value("matchtag"), "n");
        EXPECT_EQ(stored.value("lowercasetags"), "y");
        EXPECT_FALSE(main->FindingMarkers()->Enabled());
        EXPECT_FALSE(main->View()->FindingsMargin());
        EXPECT_FALSE(main->TagAssist()->CloseTags());
        EXPECT_FALSE(main->TagAssist()->Completion());
        EXPECT_FALSE(main->TagAssist()->MatchTag());
        EXPECT_TRUE(CurrentEditorAssist().lowerCase);

        // Typing now is plain typing.
        main->activateWindow();
        main->View()->setFocus();
        QTest::keyClicks(main->View(), "<p>");
        EXPECT_EQ(main->Slots()->ActiveSource()->Text(), "<p>");
    }
    // The next start applies the stored choices.
    {
        auto again = test::StartPrefsProgram();
        EXPECT_FALSE(again->TagAssist()->CloseTags());
        EXPECT_TRUE(CurrentEditorAssist().lowerCase);
    }
    test::Store("lowercasetags", "n");
    test::Store("closetags", "y");
    auto third = test::StartPrefsProgram();
    EXPECT_FALSE(CurrentEditorAssist().lowerCase);
    EXPECT_TRUE(third->TagAssist()->CloseTags());
    third->ApplyEditorAssist(EditorAssist{});
}

}  // namespace
}  // namespace tw
