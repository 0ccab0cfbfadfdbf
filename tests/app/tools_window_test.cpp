// The tools from the real main window: "Validate HTML" with the real tidy, the browser preview
// and the web page link, the version check against the test's own HTTP server, and the
// double click on a report line.
#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QList>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <QUrl>

#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tests/tools/LocalHttpServer.h"
#include "tools/HtmlCheck.h"
#include "tools/HttpClient.h"
#include "tools/ShellOpen.h"
#include "tools/Unit_frmClipbrd.h"
#include "tools/VersionCheck.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {
namespace {

using test::Click;
using test::LocalHttpServer;
using test::StartProgram;

const char* const kComplete =
    "HTML Validation is complete. View results in lower right window pane.";
const char* const kReportError = "Error occurred processing error file.";

// A page tidy finds three faults in (line 1: no doctype; line 4: <foo>, twice).
const QByteArray kBrokenPage =
    "<html><head><title>t</title></head>\n<body>\n<p>one</p>\n\t<p><foo>two</p>\n"
    "</body></html>\n";

QString WriteFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

QStringList PaneLines(TForm1& main) {
    return main.ResultsPane()->toPlainText().split(QLatin1Char('\n'));
}

int EditorShare(TForm1& main) {
    return TForm1::SplitterPercent(*main.EditorSplitter());
}

// With unsaved changes only the save message shows; the pane and the splitter stay.
TEST(ValidateHtml, RefusesUnsavedChanges) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    auto main = StartProgram();
    ASSERT_TRUE(main->Files()->openfile(WriteFile(dir.filePath("page.html"), kBrokenPage)));
    main->ResultsPane()->setPlainText("earlier report");
    main->Slots()->ActiveSource()->InsertText("x");
    main->Slots()->ActiveSource()->SetModified(true);
    const int share = EditorShare(*main);
    Click(*main, "tbtnCheckhtml");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              "Please save the document before continuing. Thanks.");
    EXPECT_EQ(main->ResultsPane()->toPlainText().toStdString(), "earlier report");
    EXPECT_EQ(EditorShare(*main), share);
}

// A saved page in a folder with a blank: the real tidy's report under the two explanatory
// lines, the last five lines emptied, the caret on the first line, the pane at 30 %; the
// report file is nowhere left behind. A second run replaces the report entirely.
TEST(ValidateHtml, RealTidyReportTwiceInARow) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString page = WriteFile(dir.filePath("my pages/broken page.html"), kBrokenPage);
    auto main = StartProgram();
    ASSERT_TRUE(main->Files()->openfile(page));
    main->ResultsPane()->setPlainText("earlier report");

    Click(*main, "mnuCheckHTML1");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(), kComplete);
    QStringList lines = PaneLines(*main);
    ASSERT_GT(lines.size(), 8);
    EXPECT_EQ(lines[0].toStdString(),
              "This \"Tidy\" logic helps identify incorrect use of HTML and may ");
    EXPECT_EQ(lines[1].toStdString(),
              "offer suggestions on how to improve your HTML coding techniques.");
    EXPECT_EQ(lines[2].toStdString(), "line 1 column 1 - Warning: missing <!DOCTYPE> declaration");
    EXPECT_TRUE(lines.contains("line 4 column 12 - Error: <foo> is not recognized!"))
        << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(lines.size() - 5).join('|').toStdString(), "||||");
    EXPECT_FALSE(main->ResultsPane()->toPlainText().contains("earlier report"));
    EXPECT_EQ(main->ResultsPane()->textCursor().position(), 0);
    EXPECT_EQ(EditorShare(*main), 70);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("my pages/errs.txt")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("errs.txt")));
    EXPECT_FALSE(
        QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath("errs.txt")));

    // The user drags the bar; the page is mended and checked again.
    TForm1::SetSplitterPercent(*main->EditorSplitter(), 40);
    WriteFile(page,
              "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p>"
              "</body></html>\n");
    Click(*main, "tbtnCheckhtml");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              QStringLiteral("%1|%1").arg(kComplete).toStdString());
    lines = PaneLines(*main);
    EXPECT_FALSE(lines.join('\n').contains("<foo>")) << lines.join('\n').toStdString();
    EXPECT_FALSE(lines.join('\n').contains("DOCTYPE")) << lines.join('\n').toStdString();
    EXPECT_EQ(EditorShare(*main), 70);
}

// A checker that hangs is stopped after the bound and the user is told; the pane shows what
// it wrote before (nothing here), without the completion box or the report-file box.
TEST(ValidateHtml, HangingCheckerIsStoppedWithAMessage) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString checker = WriteFile(dir.filePath("bin/tidy"), "#!/bin/sh\nexec sleep 30\n");
    QFile::setPermissions(checker, QFile::permissions(checker) | QFile::ExeOwner);
    auto main = StartProgram();
    ASSERT_TRUE(main->Files()->openfile(WriteFile(dir.filePath("page.html"), kBrokenPage)));
    EXPECT_EQ(main->HtmlCheck()->Timeout(), 60000);  // the program's own bound
    main->HtmlCheck()->SetChecker(checker);
    main->HtmlCheck()->SetTimeout(300);
    Click(*main, "tbtnCheckhtml");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              "The HTML checker did not finish within 0.3 seconds and was stopped.");
    EXPECT_EQ(EditorShare(*main), 70);
}

// Without a checker: the user is told it could not be started and why, in an error box,
// without the completion box or the report-file box; the last report is gone and the pane is
// not revealed.
TEST(ValidateHtml, MissingChecker) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    auto main = StartProgram();
    main->HtmlCheck()->SetChecker(dir.filePath("tidy"));
    main->ResultsPane()->setPlainText("line 4 column 12 - Error: <foo> is not recognized!");
    const int share = EditorShare(*main);
    Click(*main, "tbtnCheckhtml");
    ASSERT_EQ(prompts.shown.size(), 1);
    EXPECT_EQ(prompts.shown[0].kind, BoxKind::Error);
    EXPECT_EQ(prompts.shown[0].text.toStdString(),
              "The HTML checker could not be started, so the page was not checked.\nChecker: " +
                  dir.filePath("tidy").toStdString() +
                  "\nReason: there is no such program\nValidation needs HTML Tidy: the tidy "
                  "program beside Tagwright or on the search path.");
    EXPECT_TRUE(main->ResultsPane()->toPlainText().isEmpty());
    EXPECT_EQ(EditorShare(*main), share);
}

// A checker that runs and ends without writing its report: the completion box, then the
// report-file box.
TEST(ValidateHtml, CheckerThatWritesNoReport) {
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString checker = WriteFile(dir.filePath("bin/tidy"), "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(checker, QFile::permissions(checker) | QFile::ExeOwner);
    auto main = StartProgram();
    main->HtmlCheck()->SetChecker(checker);
    Click(*main, "tbtnCheckhtml");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              QStringLiteral("%1|%2").arg(kComplete, kReportError).toStdString());
    EXPECT_EQ(EditorShare(*main), 70);
}

// A never-saved document: the checker is handed the placeholder and says it is no file.
TEST(ValidateHtml, UntitledDocument) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = StartProgram();
    Click(*main, "tbtnNew");
    Click(*main, "tbtnCheckhtml");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(), kComplete);
    EXPECT_TRUE(main->ResultsPane()->toPlainText().contains("\"Untitled\" is not a file!"))
        << main->ResultsPane()->toPlainText().toStdString();
}

// Double-clicking a report line that names a place puts the caret there in the checked
// document, making its tab active first; a line naming no place does nothing.
TEST(ValidateHtml, DoubleClickOnAReportLineGoesToThePlace) {
    test::InstallScriptedPrompts();
    QTemporaryDir dir;
    auto main = StartProgram();
    ASSERT_TRUE(main->Files()->openfile(WriteFile(dir.filePath("page.html"), kBrokenPage)));
    Click(*main, "tbtnCheckhtml");
    const int checkedTab = main->Slots()->ActiveTab();
    Click(*main, "tbtnNew");  // another document is shown now
    ASSERT_NE(main->Slots()->ActiveTab(), checkedTab);

    QPlainTextEdit* pane = main->ResultsPane();
    const auto lineAt = [&](const QString& text) {
        for (QTextBlock block = pane->document()->begin(); block.isValid(); block = block.next()) {
            if (block.text() == text) {
                return block.blockNumber();
            }
        }
        return -1;
    };
    const auto doubleClick = [&](int line) {
        QTextCursor cursor(pane->document()->findBlockByNumber(line));
        pane->setTextCursor(cursor);
        pane->centerCursor();
        QTest::mouseDClick(pane->viewport(), Qt::LeftButton, {},
                           pane->cursorRect(cursor).center() + QPoint(2, 0));
    };

    // A line without a place first: nothing changes.
    doubleClick(0);
    EXPECT_NE(main->Slots()->ActiveTab(), checkedTab);

    const int foo = lineAt("line 4 column 12 - Error: <foo> is not recognized!");
    ASSERT_GE(foo, 0) << pane->toPlainText().toStdString();
    doubleClick(foo);
    EXPECT_EQ(main->Slots()->ActiveTab(), checkedTab);
    TMemoSource* doc = main->Slots()->ActiveSource();
    EXPECT_EQ(doc, main->Source(checkedTab));
    EXPECT_EQ(doc->CaretLine(), 3);
    EXPECT_EQ(doc->CaretColumn(), 4);  // the tab counts one character: "\t<p>" then <foo>
    EXPECT_TRUE(test::WaitFor([&] { return main->View()->hasFocus(); }));
}

// The preview: unsaved changes only give the message; a saved page goes to the browser as a
// file URL; the Help menu's link opens the product page.
TEST(Browser, PreviewAndProductPage) {
    auto& prompts = test::InstallScriptedPrompts();
    QList<QUrl> opened;
    ScopedShellOpener recorder([&](const QUrl& url) { opened << url; });
    QTemporaryDir dir;
    const QString page = WriteFile(dir.filePath("my site/index.html"), "<p>x</p>\n");
    auto main = StartProgram();
    ASSERT_TRUE(main->Files()->openfile(page));

    main->Slots()->ActiveSource()->InsertText("y");
    main->Slots()->ActiveSource()->SetModified(true);
    Click(*main, "tbtnViewinBrowser");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              "Please save your changes before continuing...");
    EXPECT_TRUE(opened.isEmpty());

    ASSERT_TRUE(main->Files()->SaveDocument());
    Click(*main, "mnuDocumentinbrowser1");
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(page));
    EXPECT_EQ(prompts.count("message"), 1);

    Click(*main, "mnuVisitwebpage1");
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[1].toString(), WebServerBase() + "/html/software/Tagwright.html");
}

// A document never saved has no file to show: the preview says it must be saved first and
// hands nothing to the desktop (a file named "Untitled" in the current folder stays shut),
// right after start (empty name) as for a new document.
TEST(Browser, PreviewOfANeverSavedDocument) {
    auto& prompts = test::InstallScriptedPrompts();
    QList<QUrl> opened;
    ScopedShellOpener recorder([&](const QUrl& url) { opened << url; });
    QTemporaryDir dir;
    WriteFile(dir.filePath("Untitled"), "not the user's page\n");
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    auto main = StartProgram();
    Click(*main, "tbtnViewinBrowser");
    Click(*main, "tbtnNew");
    Click(*main, "tbtnViewinBrowser");
    QDir::setCurrent(before);
    EXPECT_TRUE(opened.isEmpty());
    const QString save = "Please save the document before viewing it in the browser.";
    EXPECT_EQ(prompts.texts("message"), QStringList({save, save}));
}

// The results pane is plain text the user may edit, with both scroll bars; Tab types a tab.
TEST(ResultsPane, EditableWithBothScrollBars) {
    auto main = StartProgram();
    QPlainTextEdit* pane = main->ResultsPane();
    EXPECT_FALSE(pane->isReadOnly());
    EXPECT_EQ(pane->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    pane->setFocus();
    QTest::keyClicks(pane, "a");
    QTest::keyClick(pane, Qt::Key_Tab);
    EXPECT_EQ(pane->toPlainText().toStdString(), "a\t");
    EXPECT_EQ(main->EditorSplitter()->widget(1), pane);
}

// The menu's version check against the test's server: the message, the thank-you text in
// the status panel, the menu item disabled while the GET waits and enabled after.
TEST(CheckForNewVersion, FromTheHelpMenu) {
    auto& prompts = test::InstallScriptedPrompts();
    LocalHttpServer server;
    server.Serve("/assets/Tagwrightvs.txt", LocalHttpServer::Ok("Version#1.16"));
    auto main = StartProgram();
    EXPECT_EQ(main->VersionCheck()->BaseAddress(), WebServerBase());
    main->VersionCheck()->SetBaseAddress(server.Base());
    QAction* item = main->Action("mnuCheck4newvs1");
    QStringList panel;
    QObject::connect(main->HttpClient(), &THttpClient::PacketRecvd, [&] {
        panel << main->StatusBar()->PanelText(2);
        EXPECT_FALSE(item->isEnabled());
    });
    Click(*main, "mnuCheck4newvs1");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              "You are using an older version (1.15). The latest version is 1.16.");
    EXPECT_EQ(panel.join('|').toStdString(), "12 of 12 bytes retrieved");
    EXPECT_EQ(main->StatusBar()->PanelText(2).toStdString(), "Thank you for using Tagwright...");
    EXPECT_TRUE(item->isEnabled());
}

// The proxy stored in the settings is the one the check uses after start-up.
TEST(CheckForNewVersion, ProxyFromTheSettingsAtStartUp) {
    auto& prompts = test::InstallScriptedPrompts();
    LocalHttpServer proxy;
    proxy.Serve((WebServerBase() + "/assets/Tagwrightvs.txt").toUtf8(),
                LocalHttpServer::Ok("Version#1.15"));
    WriteSetting("Settings", "ProxyUse", "y");
    WriteSetting("Settings", "Proxy", "127.0.0.1");
    WriteSetting("Settings", "ProxyPort", QString::number(proxy.Port()));
    auto main = StartProgram();
    EXPECT_EQ(main->HttpClient()->ProxyHost().toStdString(), "127.0.0.1");
    EXPECT_EQ(main->HttpClient()->ProxyPort(), proxy.Port());
    Click(*main, "mnuCheck4newvs1");
    EXPECT_EQ(prompts.texts("message").join('|').toStdString(),
              "Your version is the most current (1.15). The latest version is 1.15.");
    EXPECT_EQ(proxy.Requests().size(), 1);
}

// Closing the main window while the GET waits ends the check quietly, and the window can go.
TEST(CheckForNewVersion, ClosingTheWindowDuringACheck) {
    auto& prompts = test::InstallScriptedPrompts();
    LocalHttpServer server;
    server.NeverAnswer("/assets/Tagwrightvs.txt");
    auto main = StartProgram();
    main->VersionCheck()->SetBaseAddress(server.Base());
    bool closed = false;
    QObject::connect(main.get(), &TForm1::closed, [&] { closed = true; });
    prompts.answers.enqueue(Answer::No);  // the close query asks about "Untitled"
    QTimer::singleShot(300, main.get(), [&] {
        EXPECT_TRUE(main->VersionCheck()->Running());
        // A second check from the menu while the first waits does nothing.
        EXPECT_FALSE(main->Action("mnuCheck4newvs1")->isEnabled());
        main->close();
    });
    Click(*main, "mnuCheck4newvs1");
    EXPECT_TRUE(closed);
    EXPECT_FALSE(main->VersionCheck()->Running());
    EXPECT_EQ(prompts.count("message"), 0);
    EXPECT_EQ(prompts.count("beep"), 0);
    EXPECT_NE(main->StatusBar()->PanelText(2).toStdString(), "Thank you for using Tagwright...");
    main.reset();
}

// Three texts copied in the main editor before the history window was ever opened (or
// made): the window shows all three in order, each on a line of its own, the first at the
// very top.
TEST(ClipboardHistoryWindow, CollectsCopiesFromTheEditor) {
    QGuiApplication::clipboard()->clear();
    auto main = StartProgram();
    EXPECT_FALSE(main->HasMadeWindow("TfrmClipbrd"));
    TMemoSource* doc = main->Slots()->ActiveSource();
    doc->InsertText("<b>one</b> two\nthree");
    doc->SetBlock(0, 0, 0, 10);
    Click(*main, "tbtnCopy");
    doc->SetBlock(0, 11, 0, 14);
    Click(*main, "mnuCopy1");
    doc->SetBlock(0, 3, 1, 5);
    Click(*main, "tbtnCut");
    Click(*main, "tbtnClipH");
    auto* window = qobject_cast<TfrmClipbrd*>(main->Window("TfrmClipbrd"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Buffer().Text().toStdString(), "<b>one</b>\ntwo\none</b> two\nthree");
    EXPECT_EQ(window->View()->MemoSource(), &window->Buffer());
    EXPECT_EQ(window->View()->SendScintilla(QsciScintilla::SCI_GETFIRSTVISIBLELINE), 0);
    // What is copied while the window is open arrives in its view.
    doc->SetBlock(0, 0, 0, 3);
    Click(*main, "tbtnCopy");
    EXPECT_EQ(window->View()->text().toStdString(), "<b>one</b>\ntwo\none</b> two\nthree\n<b>");
    Click(*main, "ViewClipboardHistory");  // already shown: only brought to the front
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
}  // namespace tw
