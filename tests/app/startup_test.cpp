#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "app/Unit_splash.h"
#include "markup/TagToolbar.h"
#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/RecoveryJournal.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/filepane/FilePane.h"

namespace tw {
namespace {

using test::StartProgram;

// Start-up after a kill, with a file named on the command line that is not there: the "no such
// file" box is answered before the recovery question opens, never under it.
TEST(StartUp, EachQuestionAfterTheOneBefore) {
    auto& p = test::InstallScriptedPrompts();
    p.modal = true;  // boxes let the program's posted work run, as real ones do
    JournalEntry left;
    left.text = "unsaved work";
    ASSERT_TRUE(QDir().mkpath(RecoveryFolder()));
    ASSERT_EQ(ReplaceJournalFile(RecoveryFolder() + "/gone-0.journal", EncodeJournal(left)), 0);
    auto main = StartProgram();
    const QString missing = QDir::temp().filePath("no-such-page-here.html");
    p.answers << Answer::Yes;  // Restore
    main->StartUp({missing});
    ASSERT_TRUE(test::WaitFor([&] { return p.count("ask") == 1; }));
    EXPECT_EQ(p.overlapped, 0) << "a box opened over another";
    ASSERT_EQ(p.shown.size(), 2);
    EXPECT_EQ(p.shown[0].what, "error");
    EXPECT_EQ(p.shown[1].what, "ask");
    EXPECT_EQ(
        p.takeErrors(),
        QStringList{QStringLiteral("Cannot open \"%1\": there is no such file.").arg(missing)});
    EXPECT_EQ(main->Slots()->Source(0)->Text(), "unsaved work");
}

const QColor kSilver(0xC0, 0xC0, 0xC0);

void Store(const char* key, const QString& value) {
    WriteSetting("Settings", QLatin1String(key), value);
}

// A first start with nothing stored: the default font and colours, the window maximised and
// the results pane collapsed to a sliver.
TEST(FirstShow, NoSettingsKeepsTheDefaultLook) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = StartProgram();
    TDCMemo* view = main->View();
    EXPECT_EQ(view->EditorFont().family().toStdString(), "Courier New");
    EXPECT_EQ(view->EditorFont().pixelSize(), 13);
    EXPECT_EQ(view->Color(), QColor(Qt::white));
    EXPECT_EQ(view->GutterBrushColor(), QColor(Qt::white));
    EXPECT_EQ(view->GutterLineColor(), kSilver);
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(TForm1::SplitterPercent(*main->EditorSplitter()), 99);
    EXPECT_FALSE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(main->ProxyHost().isEmpty());
    EXPECT_TRUE(main->FileList()->isEnabled());
    EXPECT_EQ(main->FilePane()->Folder(), QDir::homePath());  // the file pane's default
    EXPECT_TRUE(prompts.shown.isEmpty());
    EXPECT_TRUE(test::WaitFor([&] { return main->View()->hasFocus(); }));
}

// A stored "y" for drawgutter gives a silver gutter from the start.
TEST(FirstShow, DrawGutterMakesTheGutterSilver) {
    Store("drawgutter", "y");
    auto main = StartProgram();
    EXPECT_EQ(main->View()->GutterBrushColor(), kSilver);
    EXPECT_EQ(main->View()->GutterLineColor(), kSilver);
}

// drawgutter stored empty is present but not "y": the gutter stays white.
TEST(FirstShow, EmptyDrawGutterKeepsItWhite) {
    Store("drawgutter", "");
    auto main = StartProgram();
    EXPECT_EQ(main->View()->GutterBrushColor(), QColor(Qt::white));
}

// The stored background colour, as a name or a number.
TEST(FirstShow, BackColourByNameOrNumber) {
    for (const char* text : {"clRed", "CLRED", "$0000FF", "255"}) {
        Store("backcolor", QLatin1String(text));
        auto main = StartProgram();
        EXPECT_EQ(main->View()->Color(), QColor(Qt::red)) << text;
    }
}

// The stored editor font and size (in points), and stay-on-top with its check mark.
TEST(FirstShow, FontAndStayOnTop) {
    Store("fontname", "Arial");
    Store("fontsize", "10");
    Store("stayontop", "y");
    auto main = StartProgram();
    EXPECT_EQ(main->View()->EditorFont().family().toStdString(), "Arial");
    EXPECT_EQ(main->View()->EditorFont().pointSize(), 10);
    EXPECT_TRUE(main->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(main->Action("mnuStayOnTop1")->isChecked());
    EXPECT_TRUE(main->isVisible());
}

// The proxy in use comes from the settings only when ProxyUse is "y".
TEST(FirstShow, ProxyOnlyWhenInUse) {
    Store("Proxy", "proxy.example");
    Store("ProxyPort", "8080");
    Store("ProxyUse", "n");
    {
        auto main = StartProgram();
        EXPECT_TRUE(main->ProxyHost().isEmpty());
    }
    Store("ProxyUse", "y");
    auto main = StartProgram();
    EXPECT_EQ(main->ProxyHost().toStdString(), "proxy.example");
    EXPECT_EQ(main->ProxyPort(), 8080);
}

// A stored value that is not usable is reported in the error box naming the setting, and
// start-up still goes on: the file list is enabled and the custom buttons are built. (Left
// alone, the first bad value would skip every later step.)
TEST(FirstShow, BadValuesAreReportedAndStartUpGoesOn) {
    struct Case {
        const char* key;
        const char* value;
    };
    const Case cases[] = {{"backcolor", "purplish"},
                          {"fontsize", "12pt"},
                          {"fontsize", "0"},
                          {"ProxyPort", "80a"},
                          {"ProxyPort", "70000"}};
    for (const auto& c : cases) {
        auto& prompts = test::InstallScriptedPrompts();
        QTemporaryDir config;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        Store("ProxyUse", "y");
        Store("Proxy", "proxy.example");
        Store("tbtnCustom1_1", "Sig");
        Store(c.key, QLatin1String(c.value));

        auto main = StartProgram();
        const QStringList errors = prompts.takeErrors();
        ASSERT_EQ(errors.size(), 1) << c.key << "=" << c.value;
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.key))) << errors[0].toStdString();
        EXPECT_TRUE(errors[0].contains(QLatin1String(c.value))) << errors[0].toStdString();
        EXPECT_EQ(main->View()->Color(), QColor(Qt::white)) << c.key;
        EXPECT_EQ(main->ProxyHost().toStdString(), "proxy.example") << c.key;
        EXPECT_TRUE(main->FileList()->isEnabled()) << c.key;
        QToolButton* custom = main->TagToolbar()->CustomButton(1);
        ASSERT_NE(custom, nullptr);
        EXPECT_FALSE(custom->isHidden()) << c.key;
        EXPECT_EQ(custom->text().toStdString(), "Sig") << c.key;
    }
}

// A start-up folder is shown in the file pane; one that no longer exists beeps and start-up
// goes on; two characters or fewer are ignored.
TEST(FirstShow, StartupFolder) {
    QTemporaryDir folder;
    QFile page(folder.filePath("index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    {
        auto& prompts = test::InstallScriptedPrompts();
        Store("startupdir", folder.path());
        auto main = StartProgram();
        QAbstractItemModel* files = main->FileList()->model();
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(main->FilePane()->Folder(), folder.path());
        EXPECT_TRUE(test::WaitFor([&] { return files->rowCount() == 1; }));
        EXPECT_EQ(files->index(0, 0).data().toString(), "index.html");
        EXPECT_EQ(prompts.count("beep"), 0);
    }
    {
        auto& prompts = test::InstallScriptedPrompts();
        Store("startupdir", folder.filePath("gone"));
        auto main = StartProgram();
        EXPECT_EQ(prompts.count("beep"), 1);
        EXPECT_TRUE(main->FileList()->isEnabled());
        EXPECT_TRUE(test::WaitFor([&] { return main->View()->hasFocus(); }));
    }
    {
        auto& prompts = test::InstallScriptedPrompts();
        Store("startupdir", "C:");
        auto main = StartProgram();
        EXPECT_EQ(prompts.count("beep"), 0);
        EXPECT_EQ(main->FilePane()->Folder(), QDir::homePath());
    }
}

// The other windows are registered with the main window in the fixed order, each a window of
// its own with its caption, hidden until asked for. Start-up makes none of them but the
// custom button dialog, which the toolbar's Custom page works through.
TEST(StartUp, WindowsAreCreatedInOrder) {
    auto main = test::BuildProgram();
    const QList<QPair<QString, QString>> expected = {
        {"TfrmAbout", "About Tagwright"},
        {"TfrmConnectPref", "Tagwright - Connection Preferences"},
        {"TfrmPref", "Tagwright - Preferences"},
        {"TfrmInsertImage", "Tagwright - Insert Image"},
        {"TfrmAnchor", "Tagwright - Add an Anchor (HTML Link)"},
        {"TfrmNPWizard", "Tagwright - New Page Wizard"},
        {"TfrmCharMap", "Tagwright - Special Character Codes"},
        {"TfrmFormWiz", "Tagwright - Form Wizard"},
        {"TfrmFormText", "Tagwright - Form Text Box"},
        {"TfrmTextArea", "Tagwright - Define TEXTAREA Tag"},
        {"TfrmFRadioCk", "Tagwright - Define Radio Button"},
        {"TfrmFCombo", "Tagwright - Form Combo Box"},
        {"TfrmTable1", "Tagwright - Table Tag"},
        {"TfrmFont", "Tagwright - Font Tag"},
        {"TfrmCBtn", "Tagwright - Custom Buttons"},
        {"TfrmColorW", "Tagwright - Color Wheel"},
        {"TfrmClipbrd", "Tagwright - Clipboard History"},
        {"TfrmTags", "Tagwright - Tag Treeview"},
        {"TfrmWizzy", "Tagwright - Visual Editor (WYSIWYG)"},
    };
    EXPECT_EQ(main->objectName().toStdString(), "Form1");
    EXPECT_EQ(main->windowTitle().toStdString(), "Tagwright");
    QStringList names;
    for (const auto& [name, caption] : expected) {
        names << name;
    }
    EXPECT_EQ(main->WindowClasses().join(' ').toStdString(), names.join(' ').toStdString());
    for (const auto& [name, caption] : expected) {
        EXPECT_EQ(main->HasMadeWindow(name), name == "TfrmCBtn") << name.toStdString();
    }
    for (const auto& [name, caption] : expected) {
        QWidget* window = main->Window(name);
        ASSERT_NE(window, nullptr) << name.toStdString();
        EXPECT_EQ(QString::fromLatin1(window->metaObject()->className()), "tw::" + name);
        EXPECT_TRUE(window->isWindow()) << name.toStdString();
        EXPECT_FALSE(window->isVisible()) << name.toStdString();
        EXPECT_EQ(window->windowTitle().toStdString(), caption.toStdString());
    }
}

// Windows open from the tag toolbar and the menus without blocking; a second request only
// brings them forward.
TEST(StartUp, ToolbarAndMenusShowTheirWindows) {
    auto main = StartProgram();
    emit main->TagToolbar()->openWindow("TfrmAnchor");
    EXPECT_TRUE(main->Window("TfrmAnchor")->isVisible());
    const struct {
        const char* item;
        const char* window;
    } items[] = {{"mnuAbout1", "TfrmAbout"},
                 {"tbtnColorWheel", "TfrmColorW"},
                 {"ViewClipboardHistory", "TfrmClipbrd"},
                 {"mnuGeneralPreferences1", "TfrmPref"},
                 {"mnuConnectionPreferences1", "TfrmConnectPref"},
                 {"mnuHTMLTags1", "TfrmTags"}};
    for (const auto& [item, window] : items) {
        test::Click(*main, item);
        EXPECT_TRUE(main->Window(window)->isVisible()) << item;
        test::Click(*main, item);
        EXPECT_TRUE(main->Window(window)->isVisible()) << item;
    }
}

// The splash greets, then closes itself once the event loop has run its time.
TEST(Splash, GreetsAndClosesItself) {
    TfrmSplash standard;
    EXPECT_EQ(standard.Timer()->interval(), 3000);
    EXPECT_EQ(standard.size(), QSize(249, 153));
    EXPECT_TRUE(standard.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(standard.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(standard.windowTitle().isEmpty());

    TfrmSplash splash(500);  // long enough to see it shown on a slow machine
    splash.show();
    EXPECT_EQ(splash.Label()->text().toStdString(), "Thanks for using Tagwright !\r");
    EXPECT_TRUE(splash.isVisible());
    EXPECT_TRUE(test::WaitFor([&] { return !splash.isVisible(); }));
    EXPECT_FALSE(splash.Timer()->isActive());
}

}  // namespace
}  // namespace tw
