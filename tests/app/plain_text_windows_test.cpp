// Outside text in the real main window: a server's status line and a file name with markup in
// the status panel, a stored hint as a custom button's tool tip. Each is shown as written, and
// none opens the files its tags name (a named pipe, a picture).
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QTabBar>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

#include "markup/CustomButtons.h"
#include "markup/TagToolbar.h"
#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/HostileText.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/tools/LocalHttpServer.h"
#include "tools/HttpClient.h"
#include "tools/VersionCheck.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {
namespace {

using test::HostileTexts;
using test::LocalHttpServer;

QLabel* Panel(TForm1& main, int panel) {
    return main.StatusBar()->findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel));
}

// The version check against a server whose status line holds markup: panel 2 shows the line as
// written while the check runs, laid out and painted.
TEST(PlainTextWindows, ServerStatusLineInTheStatusPanel) {
    HostileTexts hostile;
    auto& prompts = test::InstallScriptedPrompts();
    auto main = test::StartProgram();
    LocalHttpServer server;
    main->VersionCheck()->SetBaseAddress(server.Base());
    QLabel* panel = Panel(*main, 2);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->textFormat(), Qt::PlainText);
    for (const HostileTexts::Row& row : hostile.Rows()) {
        SCOPED_TRACE(row.name);
        server.Serve("/assets/Tagwrightvs.txt",
                     LocalHttpServer::Status(200, row.text.toUtf8(), "Version#1.15"));
        QStringList shown;
        const QMetaObject::Connection seen =
            QObject::connect(main->HttpClient(), &THttpClient::Status, [&] {
                shown << main->StatusBar()->PanelText(2);
                main->StatusBar()->grab();
            });
        test::Click(*main, "mnuCheck4newvs1");
        QObject::disconnect(seen);
        EXPECT_EQ(shown.join('|').toStdString(), "Status = HTTP/1.1 200 " + row.text.toStdString());
        EXPECT_EQ(panel->textFormat(), Qt::PlainText);
        ASSERT_EQ(hostile.Opened().join(' ').toStdString(), "");
    }
    EXPECT_EQ(prompts.count("message"), int(hostile.Rows().size()));
}

// A file name with markup shows in panel 2 as written when the mouse moves over the tab bar
// (the tab's hint is the file's path).
TEST(PlainTextWindows, FileNameInTheStatusPanel) {
    HostileTexts hostile;
    test::InstallScriptedPrompts();
    auto main = test::StartProgram();
    ASSERT_TRUE(main->Files()->NewDocument());
    for (const HostileTexts::Row& row : hostile.Rows()) {
        SCOPED_TRACE(row.name);
        const QString path = QStringLiteral("/pages/%1.html").arg(row.text);
        main->Slots()->NameSlot(main->Slots()->ActiveTab(), path);
        const QPoint overTab = main->TabBar()->tabRect(main->Slots()->ActiveTab()).center();
        QMouseEvent move(QEvent::MouseMove, overTab, main->TabBar()->mapToGlobal(overTab),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(main->TabBar(), &move);
        EXPECT_EQ(main->StatusBar()->PanelText(2).toStdString(), path.toStdString());
        main->grab();
        ASSERT_EQ(hostile.Opened().join(' ').toStdString(), "");
    }
}

// A custom button's stored hint shows as its tool tip as written.
TEST(PlainTextWindows, StoredHintAsAToolTip) {
    HostileTexts hostile;
    test::InstallScriptedPrompts();
    const QString section = QStringLiteral("Settings");
    int n = 1;
    for (const HostileTexts::Row& row : hostile.Rows()) {
        const QString name = CustomButtonName(n++);
        WriteSetting(section, name, QStringLiteral("B"));
        WriteSetting(section, CustomButtonHintKey(name), row.text);
    }
    auto main = test::StartProgram();
    main->TagToolbar()->ShowPage("Custom");
    n = 1;
    for (const HostileTexts::Row& row : hostile.Rows()) {
        SCOPED_TRACE(row.name);
        QToolButton* button = main->TagToolbar()->CustomButton(n++);
        ASSERT_TRUE(button->isVisible());
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), button->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(button, &help);
        QLabel* tip = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->inherits("QTipLabel") && top->isVisible()) {
                tip = static_cast<QLabel*>(top);
            }
        }
        ASSERT_NE(tip, nullptr);
        tip->grab();
        QTextDocument shown;
        shown.setHtml(tip->text());
        EXPECT_EQ(shown.toPlainText().toStdString(), row.text.toStdString());
        QToolTip::hideText();
        ASSERT_EQ(hostile.Opened().join(' ').toStdString(), "");
    }
}

}  // namespace
}  // namespace tw
