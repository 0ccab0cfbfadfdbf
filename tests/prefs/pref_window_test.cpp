// The general preferences through the real window of the real program: showing fills the
// folder and the gutter choice, Okay stores the three keys and applies the background and the
// gutter to the real editor view at once, and the chosen background comes back at the next
// start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <Qsci/qsciscintillabase.h>

#include <memory>

#include "prefs/BackColorBox.h"
#include "tests/prefs/prefs_fixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

using Settings = QMap<QString, QString>;

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kNavy(0x00, 0x00, 0x80);

QColor FromBgr(long bgr) {
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

// What the editor view really paints: the text background and the two gutter margins.
struct ViewLook {
    QColor paper, gutter, gutterLine;
};
ViewLook LookOf(TDCMemo& view) {
    auto sci = [&view](unsigned int msg, unsigned long w) {
        return FromBgr(view.SendScintilla(msg, w, 0L));
    };
    const QColor text = sci(QsciScintillaBase::SCI_STYLEGETBACK, 0);
    EXPECT_EQ(text, sci(QsciScintillaBase::SCI_STYLEGETBACK, QsciScintillaBase::STYLE_DEFAULT));
    return {text, sci(QsciScintillaBase::SCI_GETMARGINBACKN, 1),
            sci(QsciScintillaBase::SCI_GETMARGINBACKN, 2)};
}

struct PrefWindow {
    std::unique_ptr<TForm1> main = test::StartPrefsProgram();
    QWidget* window = main->Window("TfrmPref");

    QLineEdit* folder() const { return window->findChild<QLineEdit*>("EditStartupdir"); }
    TBackColorBox* colours() const { return window->findChild<TBackColorBox*>("RzcboColor"); }
    QRadioButton* radio(const char* name) const { return window->findChild<QRadioButton*>(name); }
    void open() { test::Choose(*main, "mnuGeneralPreferences1"); }
    void press(const char* button) {
        QPushButton* b = window->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Chooses an entry of the colour list as the user does.
    void chooseColour(const QString& name) {
        const int index = colours()->findText(name);
        ASSERT_GE(index, 0) << name.toStdString();
        colours()->setCurrentIndex(index);
        emit colours()->activated(index);
    }
};

// The window as laid out: caption, kept above other windows, "No" chosen, white selected in a
// list of the sixteen colours and a custom entry.
TEST(PrefWindow, ShowsFromTheOptionsMenu) {
    PrefWindow w;
    ASSERT_NE(w.window, nullptr);
    w.open();
    EXPECT_TRUE(w.window->isVisible());
    EXPECT_EQ(w.window->windowTitle(), "Tagwright - Preferences");
    EXPECT_TRUE(w.window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.radio("radioNoGutter")->isChecked());
    EXPECT_FALSE(w.radio("radioYesGutter")->isChecked());
    EXPECT_EQ(w.colours()->currentText(), "White");
    EXPECT_EQ(w.colours()->count(), 17);
    EXPECT_EQ(w.colours()->itemText(4), "Navy");
    EXPECT_EQ(w.window->findChild<QPushButton*>("Button1")->text(), "&Browse");
    EXPECT_EQ(w.window->findChild<QLabel*>("lblColor")->text(),
              "Choose background color for code window:");
}

// Each showing reads the folder and the gutter flag; an absent folder keeps the field's text,
// and only "y" chooses "Yes".
TEST(PrefWindow, ShowingFillsFolderAndGutterChoice) {
    const struct {
        const char* startupdir;  // nullptr: not stored
        const char* drawgutter;
        const char* field;
        bool yes;
    } rows[] = {{"/srv/www", "y", "/srv/www", true},      {nullptr, "y", "typed before", true},
                {"/srv/www", "", "/srv/www", false},      {"/srv/www", "Y", "/srv/www", false},
                {"/srv/www", nullptr, "/srv/www", false}, {"", "n", "", false}};
    PrefWindow w;
    for (const auto& row : rows) {
        w.press("rbtnCancel");
        QSettings file(SettingsFilePath(), QSettings::IniFormat);
        file.remove("Settings");
        file.sync();
        if (row.startupdir) {
            test::Store("startupdir", row.startupdir);
        }
        if (row.drawgutter) {
            test::Store("drawgutter", row.drawgutter);
        }
        w.folder()->setText("typed before");
        w.radio(row.yes ? "radioNoGutter" : "radioYesGutter")->setChecked(true);
        w.open();
        EXPECT_EQ(w.folder()->text(), row.field) << row.field;
        EXPECT_EQ(w.radio("radioYesGutter")->isChecked(), row.yes) << row.field;
        EXPECT_EQ(w.radio("radioNoGutter")->isChecked(), !row.yes) << row.field;
    }
}

// Browse puts the chosen folder into the field; cancelling the chooser changes nothing.
TEST(PrefWindow, BrowseFillsTheFolder) {
    auto& prompts = test::InstallScriptedPrompts();
    PrefWindow w;
    w.open();
    w.folder()->setText("/old");
    prompts.files.enqueue("/home/ann/site");
    w.press("Button1");
    EXPECT_EQ(w.folder()->text(), "/home/ann/site");
    prompts.files.enqueue("");
    w.press("Button1");
    EXPECT_EQ(w.folder()->text(), "/home/ann/site");
    EXPECT_EQ(prompts.texts("folder"), QStringList(2, "Select Starting Directory for Tagwright"));
}

// Okay turns the real editor's background and gutter at once, stores the three keys and
// closes; "Yes" gives a silver gutter, "No" a white one, the line silver either way.
TEST(PrefWindow, OkayAppliesToTheEditorAndStores) {
    const struct {
        const char* colour;
        QColor paper;
        bool yes;
        const char* folder;
        Settings stored;
    } rows[] = {
        {"Navy",
         kNavy,
         true,
         "/srv/www",
         {{"startupdir", "/srv/www"}, {"backcolorCW", "Navy"}, {"drawgutter", "y"}}},
        {"Yellow",
         QColor(Qt::yellow),
         false,
         "/h",
         {{"startupdir", "/h"}, {"backcolorCW", "Yellow"}, {"drawgutter", ""}}},
        {"White", QColor(Qt::white), true, "", {{"backcolorCW", "White"}, {"drawgutter", "y"}}},
    };
    for (const auto& row : rows) {
        test::InstallScriptedPrompts();
        QSettings file(SettingsFilePath(), QSettings::IniFormat);
        file.remove("Settings");
        file.sync();
        PrefWindow w;
        w.open();
        w.folder()->setText(row.folder);
        w.chooseColour(row.colour);
        QTest::mouseClick(w.radio(row.yes ? "radioYesGutter" : "radioNoGutter"), Qt::LeftButton, {},
                          QPoint(5, 5));
        w.press("rbtnOkay");
        EXPECT_FALSE(w.window->isVisible()) << row.colour;

        const ViewLook look = LookOf(*w.main->View());
        EXPECT_EQ(look.paper, row.paper) << row.colour;
        EXPECT_EQ(look.gutter, row.yes ? kSilver : QColor(Qt::white)) << row.colour;
        EXPECT_EQ(look.gutterLine, kSilver) << row.colour;
        EXPECT_EQ(test::StoredSettings(), row.stored) << row.colour;
    }
}

// An HTML page with its colouring takes the background on every style of its rules too.
TEST(PrefWindow, BackgroundReachesAColouredPage) {
    QTemporaryDir folder;
    const QString page = folder.filePath("page.html");
    QFile file(page);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<HTML><BODY BGCOLOR=\"Red\">Hi <!-- note --></BODY></HTML>\n");
    file.close();
    PrefWindow w;
    ASSERT_TRUE(w.main->Files()->openfile(page));
    ASSERT_NE(w.main->View()->lexer(), nullptr);
    w.open();
    w.chooseColour("Navy");
    w.press("rbtnOkay");
    for (unsigned long style : {0ul, 1ul, 3ul, 9ul, 32ul}) {
        EXPECT_EQ(
            FromBgr(w.main->View()->SendScintilla(QsciScintillaBase::SCI_STYLEGETBACK, style, 0L)),
            kNavy)
            << style;
    }
}

// A colour without a name of its own, picked through "Custom...", is stored as # and six
// upper-case hexadecimal digits; cancelling the colour dialog keeps the previous entry.
TEST(PrefWindow, CustomColourStoresHexText) {
    auto& prompts = test::InstallScriptedPrompts();
    PrefWindow w;
    w.open();
    w.chooseColour("Teal");
    prompts.colors.enqueue(std::nullopt);
    w.chooseColour("Custom...");
    EXPECT_EQ(w.colours()->currentText(), "Teal");
    prompts.colors.enqueue(QColor(0x12, 0xAB, 0x05));
    w.chooseColour("Custom...");
    w.press("rbtnOkay");
    EXPECT_EQ(test::StoredSettings().value("backcolorCW"), "#12AB05");
    EXPECT_EQ(LookOf(*w.main->View()).paper, QColor(0x12, 0xAB, 0x05));
}

// An empty or one-character folder field does not clear the stored folder.
TEST(PrefWindow, ShortFolderTextKeepsTheStoredFolder) {
    test::Store("startupdir", "/srv/www");
    PrefWindow w;
    for (const char* text : {"", "/"}) {
        w.open();
        w.folder()->setText(text);
        w.press("rbtnOkay");
        EXPECT_EQ(test::StoredSettings().value("startupdir"), "/srv/www") << text;
    }
}

// Saving with "No" stores the empty text and the next showing chooses "No"; "Yes" stores "y".
TEST(PrefWindow, GutterChoiceRoundTrips) {
    PrefWindow w;
    for (bool yes : {true, false, true}) {
        w.open();
        w.radio(yes ? "radioYesGutter" : "radioNoGutter")->click();
        w.press("rbtnOkay");
        EXPECT_EQ(test::StoredSettings().value("drawgutter", "absent"), yes ? "y" : "");
        w.radio(yes ? "radioNoGutter" : "radioYesGutter")->setChecked(true);
        w.open();
        EXPECT_EQ(w.radio("radioYesGutter")->isChecked(), yes);
        w.press("rbtnCancel");
    }
}

// Cancel writes nothing and leaves the editor as it was.
TEST(PrefWindow, CancelChangesNothing) {
    PrefWindow w;
    w.open();
    const ViewLook before = LookOf(*w.main->View());
    w.folder()->setText("/srv/www");
    w.chooseColour("Red");
    w.radio("radioYesGutter")->click();
    w.press("rbtnCancel");
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_TRUE(test::StoredSettings().isEmpty());
    const ViewLook after = LookOf(*w.main->View());
    EXPECT_EQ(after.paper, before.paper);
    EXPECT_EQ(after.gutter, before.gutter);
}

// The background chosen here lasts: the next start of the program paints the editor in it,
// and the list shows it, so that Okay for the gutter alone keeps it.
TEST(PrefWindow, ChosenBackgroundLastsToTheNextStart) {
    {
        PrefWindow w;
        w.open();
        w.chooseColour("Navy");
        w.press("rbtnOkay");
    }
    PrefWindow again;
    EXPECT_EQ(LookOf(*again.main->View()).paper, kNavy);
    again.open();
    EXPECT_EQ(again.colours()->currentText(), "Navy");
    again.radio("radioYesGutter")->click();
    again.press("rbtnOkay");
    EXPECT_EQ(test::StoredSettings().value("backcolorCW"), "Navy");
    EXPECT_EQ(LookOf(*again.main->View()).paper, kNavy);
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The last-session choice: off at first and stored only when changed, so that Okay with it
// left off adds nothing to the settings; on, it stores "y" and shows checked next time.
TEST(PrefWindow, LastSessionChoiceIsStoredOnlyWhenChanged) {
    PrefWindow w;
    w.open();
    QCheckBox* reopen = w.window->findChild<QCheckBox*>("ckReopenSession");
    ASSERT_NE(reopen, nullptr);
    EXPECT_FALSE(reopen->isChecked());
    w.press("rbtnOkay");
    EXPECT_EQ(ReadSetting("Settings", "reopensession"), kNotAvailable);
    w.open();
    reopen->setChecked(true);
    w.press("rbtnOkay");
    EXPECT_EQ(ReadSetting("Settings", "reopensession"), "y");
    reopen->setChecked(false);
    w.open();
    EXPECT_TRUE(reopen->isChecked());
    reopen->setChecked(false);
    w.press("rbtnOkay");
    EXPECT_EQ(ReadSetting("Settings", "reopensession"), "");
}

}  // namespace
}  // namespace tw
