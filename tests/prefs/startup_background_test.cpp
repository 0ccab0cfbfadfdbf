// The editor background at start-up: `backcolor` (colour constant notation) when present,
// else the colour last chosen in the general preferences, `backcolorCW` (page notation).
#include <gtest/gtest.h>

#include <QColor>

#include "tests/prefs/prefs_fixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/editor/EditorAdapter.h"

#include <Qsci/qsciscintillabase.h>

namespace tw {
namespace {

QColor Paper(TDCMemo& view) {
    const long bgr = view.SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, 0UL, 0L);
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

TEST(StartupBackground, ComesFromBackcolorElseBackcolorCW) {
    const struct {
        const char* backcolor;    // nullptr: not stored
        const char* backcolorCW;  // nullptr: not stored
        QRgb paper;
    } rows[] = {
        {nullptr, nullptr, 0xFFFFFF},   {nullptr, "Navy", 0x000080}, {nullptr, "navy", 0x000080},
        {nullptr, "#12AB05", 0x12AB05}, {nullptr, "n/a", 0xFFFFFF},  {"clYellow", "Navy", 0xFFFF00},
        {"$000080", "White", 0x800000},  // blue, green, red order: $000080 is maroon
    };
    for (const auto& row : rows) {
        test::InstallScriptedPrompts();
        QSettings file(SettingsFilePath(), QSettings::IniFormat);
        file.remove("Settings");
        file.sync();
        if (row.backcolor) {
            test::Store("backcolor", row.backcolor);
        }
        if (row.backcolorCW) {
            test::Store("backcolorCW", row.backcolorCW);
        }
        auto main = test::StartPrefsProgram();
        EXPECT_EQ(Paper(*main->View()), QColor::fromRgb(row.paper))
            << (row.backcolor ? row.backcolor : "-") << " / "
            << (row.backcolorCW ? row.backcolorCW : "-");
        EXPECT_EQ(main->View()->Color(), QColor::fromRgb(row.paper));
    }
}

// A stored value that is not a colour is reported once at start-up; the editor stays white
// and the rest of the start-up still runs.
TEST(StartupBackground, UnreadableBackcolorCWIsReported) {
    auto& prompts = test::InstallScriptedPrompts();
    test::Store("backcolorCW", "#12AB0");
    test::Store("stayontop", "y");
    auto main = test::StartPrefsProgram();
    const QStringList errors = prompts.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("backcolorCW")) << errors[0].toStdString();
    EXPECT_TRUE(errors[0].contains("#12AB0")) << errors[0].toStdString();
    EXPECT_EQ(Paper(*main->View()), QColor(Qt::white));
    EXPECT_TRUE(main->windowFlags() & Qt::WindowStaysOnTopHint);
}

}  // namespace
}  // namespace tw
