/*
 * Wraps a tray icon that this object owns, plus a repeating timer that runs only while the icon is
 * asked for. Each tick, and each request to show the icon, hide it or minimise the window, calls
 * CheckTray. CheckTray lines the real icon up with iconVisible_ and the tray's presence, and
 * brings a hidden window back when no icon can.
 */
#include "app/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

#include "base/PlainText.h"

namespace tw {

TTrayIcon::TTrayIcon(QWidget* window, QObject* parent)
    : QObject(parent),
      window_(window),
      icon_(new QSystemTrayIcon(this)),
      trayWatch_(new QTimer(this)),
      trayCheck_(&QSystemTrayIcon::isSystemTrayAvailable) {
    trayWatch_->setInterval(kTrayWatchMs);
    connect(trayWatch_, &QTimer::timeout, this, &TTrayIcon::CheckTray);
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    LeftClick();
                }
            });
}

TTrayIcon::~TTrayIcon() {
    // The timer stops first so no CheckTray runs while the icon is being taken away.
    trayWatch_->stop();
    icon_->hide();
}

void TTrayIcon::SetTip(const QString& tip) {
    SetPlainToolTip(*icon_, tip);
}
QString TTrayIcon::Tip() const {
    return icon_->toolTip();
}
void TTrayIcon::SetIcon(const QIcon& icon) {
    icon_->setIcon(icon);
}
QIcon TTrayIcon::Icon() const {
    return icon_->icon();
}
void TTrayIcon::SetPopupMenu(QMenu* menu) {
    icon_->setContextMenu(menu);
}

bool TTrayIcon::TrayAvailable() const {
    return trayCheck_ && trayCheck_();
}

bool TTrayIcon::IconShown() const {
    // All three must hold: an icon asked for and visible while the tray has gone counts as not
    // shown, so the window is not hidden.
    return iconVisible_ && icon_->isVisible() && TrayAvailable();
}

void TTrayIcon::CheckTray() {
    if (TrayAvailable()) {
        // Without a picture there is nothing to add; asking would only warn.
        if (iconVisible_ && !icon_->isVisible() && !icon_->icon().isNull()) {
            icon_->setVisible(true);
        }
    } else if (icon_->isVisible()) {
        icon_->setVisible(false);  // added again when a tray comes back
    }
    // Nothing else could bring a window hidden in the tray back.
    if (!IconShown() && window_->isHidden() && window_->isMinimized()) {
        window_->showMinimized();
    }
}

void TTrayIcon::SetWindowShown(bool shown) {
    if (shown) {
        // Clearing only the minimised bit keeps other states, such as maximised, when the window
        // comes back.
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->show();
        window_->raise();
        window_->activateWindow();
        return;
    }
    if (!window_->isMinimized()) {
        window_->showMinimized();
    }
    CheckTray();
    // The window is minimised first and hidden only when the freshly checked icon is in a tray, so
    // it always keeps a way back.
    if (IconShown()) {
        window_->hide();
    }
}

void TTrayIcon::SetIconVisible(bool visible) {
    iconVisible_ = visible;
    if (visible) {
        trayWatch_->start();
    } else {
        trayWatch_->stop();
        icon_->setVisible(false);
    }
    CheckTray();
}

void TTrayIcon::LeftClick() {
    if (leftClickRestores_) {
        SetWindowShown(true);
    }
}

}  // namespace tw
