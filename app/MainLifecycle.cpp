// The main window's life: creation, the first show that applies the stored settings,
// minimising to the tray, full screen, and closing.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <exception>
#include <functional>
#include <optional>

#include "app/TrayIcon.h"
#include "app/Unit1.h"
#include "base/ColorConstants.h"
#include "base/Prompts.h"
#include "markup/TagToolbar.h"
#include "markup/Unit_frmCBtn.h"
#include "prefs/GeneralSettings.h"
#include "settings/EditorAssist.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "tools/HttpClient.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr int kFilePaneAfterFullScreen = 180;

// A stored value, or nothing when absent.
std::optional<QString> Stored(const QString& key) {
    const QString value = ReadSetting(kSettingsSection, key);
    if (value == kNotAvailable) {
        return std::nullopt;
    }
    return value;
}

// Runs one step of the first show. A stored value that cannot be used is reported in the
// error box, and the steps after it still run: a bad colour must not leave the file list
// disabled or the custom buttons missing.
void Step(const QString& key, const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Prompts::get().error(QStringLiteral("The stored setting \"%1\" cannot be used: %2.")
                                 .arg(key, QString::fromStdString(e.what())));
    }
}

}  // namespace

void TForm1::FormCreate() {
    tray_ = std::make_unique<TTrayIcon>(this);
    tray_->SetTip(QCoreApplication::applicationName());
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        icon = QIcon(QStringLiteral(":/icons/app.svg"));
    }
    tray_->SetIcon(icon);
    tray_->SetPopupMenu(pmnRight);
    // The window counts as shown from the start; showing it here would run the first show
    // before the other windows exist.
    tray_->SetIconVisible(true);
    tray_->SetLeftClickRestores(true);

    try {
        slots_->ForgetActiveFileName();
        DCMemo1->SetGutterBrushColor(Qt::white);
        DCMemo1->SetGutterLineColor(kSilver);
        setWindowState(windowState() | Qt::WindowMaximized);
    } catch (const std::exception&) {
        Prompts::get().beep();
    }

    if (ReadSetting(kSettingsSection, setting::kDrawGutter) == QLatin1String("y")) {
        DCMemo1->SetGutterBrushColor(kSilver);
        DCMemo1->SetGutterLineColor(kSilver);
    }
}

void TForm1::FormShow() {
    SetSplitterPercent(*RzSplitErrMemo, 99);
    applyStoredSettings();
    NMHTTP1->SetProxy(proxyHost_, proxyPort_);  // the version check's proxy, if any
    Toolbar972->ShowPage(QStringLiteral("Basics"));
    RFListBox1->setEnabled(true);

    // The file pane shows the stored start-up folder, else the home folder.
    QString startFolder = QDir::homePath();
    if (const auto folder = Stored(setting::kStartupDir); folder && folder->size() > 2) {
        if (QFileInfo(*folder).isDir()) {
            startFolder = *folder;
        } else {
            Prompts::get().beep();
        }
    }
    openStartupFolder(startFolder);

    DCMemo1->setFocus();
    if (customButtons_) {
        Step(QStringLiteral("tbtnCustom1"), [this] { customButtons_->process_custom_buttons(); });
    }
}

void TForm1::applyStoredSettings() {
    ApplyEditorAssist(ReadEditorAssist());
    if (const auto colour = Stored(setting::kBackColor)) {
        Step(setting::kBackColor, [&] { DCMemo1->SetColor(StringToColor(*colour)); });
    } else if (const auto chosen = Stored(setting::kBackColorCW)) {
        // The background last chosen in the general preferences, in page notation.
        Step(setting::kBackColorCW, [&] { DCMemo1->SetColor(HtmlTextToColor(*chosen)); });
    }

    if (Stored(setting::kStayOnTop) == QStringLiteral("y")) {
        // Set on the native window too, without re-creating it while it is being shown.
        overrideWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
        if (QWindow* native = windowHandle()) {
            native->setFlags(native->flags() | Qt::WindowStaysOnTopHint);
        }
        if (QAction* item = Action(QStringLiteral("mnuStayOnTop1"))) {
            item->setChecked(true);
        }
    }

    if (const auto name = Stored(setting::kFontName)) {
        QFont font = DCMemo1->EditorFont();
        font.setFamily(*name);
        DCMemo1->SetEditorFont(font);
    }
    if (const auto size = Stored(setting::kFontSize)) {
        Step(setting::kFontSize, [&] {
            const int points = StringToInt(*size);
            if (points < 1 || points > 1000) {
                throw ConversionError(QStringLiteral("%1 points is not a usable font size")
                                          .arg(points)
                                          .toStdString());
            }
            QFont font = DCMemo1->EditorFont();
            font.setPointSize(points);
            DCMemo1->SetEditorFont(font);
        });
    }

    if (Stored(setting::kProxyUse) != QStringLiteral("y")) {
        proxyHost_.clear();
        return;
    }
    if (const auto host = Stored(setting::kProxy)) {
        proxyHost_ = *host;
    }
    if (const auto port = Stored(setting::kProxyPort)) {
        Step(setting::kProxyPort, [&] {
            const int value = StringToInt(*port);
            if (value < 0 || value > 65535) {
                throw ConversionError(QStringLiteral("%1 is not a port number (0 to 65535)")
                                          .arg(value)
                                          .toStdString());
            }
            proxyPort_ = value;
        });
    }
}

void TForm1::SetProxy(const QString& host, int port) {
    proxyHost_ = host;
    proxyPort_ = port;
    NMHTTP1->SetProxy(host, port);
}

void TForm1::minimize_logic() {
    // Hiding from the taskbar is only safe when the tray icon can bring the window back.
    tray_->SetWindowShown(false);
}

bool TForm1::IsFullScreenView() const {
    const auto* button = Toolbar971->widgetForAction(Action(QStringLiteral("tbtnFullScreen")));
    const auto* tool = qobject_cast<const QToolButton*>(button);
    return tool && !tool->autoRaise();
}

void TForm1::toggleFullScreen() {
    auto* tool = qobject_cast<QToolButton*>(
        Toolbar971->widgetForAction(Action(QStringLiteral("tbtnFullScreen"))));
    const bool goFull = !IsFullScreenView();
    if (tool) {
        tool->setAutoRaise(!goFull);  // raised while the view is full screen
    }
    const int left = goFull ? 1 : kFilePaneAfterFullScreen;
    const QList<int> sizes = RzSplitter1->sizes();
    const int total = sizes.value(0) + sizes.value(1);
    RzSplitter1->setSizes({left, qMax(total - left, 1)});
    Action(QStringLiteral("mnuFullScreen1"))->setChecked(goFull);
}

void TForm1::showHelpMessage() {
    Prompts::get().message(QStringLiteral("Sorry, no help file yet..."));
}

bool TForm1::FormCloseQuery() {
    return files_->CloseQuery();
}

void TForm1::FormClose() {
    slots_->ClearAllBuffers();
}

void TForm1::FormDestroy() {
    tray_.reset();
}

}  // namespace tw
