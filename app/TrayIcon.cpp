#include "app/TrayIcon.h"

#include <QMenu>
#include <QSystemTrayIcon>
#include <QWidget>

namespace tw {

TTrayIcon::TTrayIcon(QWidget* window, QObject* parent)
    : QObject(parent),
      window_(window),
      icon_(new QSystemTrayIcon(this)),
      trayCheck_(&QSystemTrayIcon::isSystemTrayAvailable) {
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger) {
                    LeftClick();
                }
            });
}

TTrayIcon::~TTrayIcon() {
    icon_->hide();
}

void TTrayIcon::SetTip(const QString& tip) {
    icon_->setToolTip(tip);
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

void TTrayIcon::SetWindowShown(bool shown) {
    if (shown) {
        window_->setWindowState(window_->windowState() & ~Qt::WindowMinimized);
        window_->show();
        window_->raise();
        window_->activateWindow();
        return;
    }
    if (!window_->isMinimized()) {
        window_->showMinimized();
    }
    if (TrayAvailable()) {
        window_->hide();
    }
}

void TTrayIcon::SetIconVisible(bool visible) {
    iconVisible_ = visible;
    // Without a tray (or an icon) there is nothing to add; asking would only warn.
    if (!visible || (TrayAvailable() && !icon_->icon().isNull())) {
        icon_->setVisible(visible);
    }
}

void TTrayIcon::LeftClick() {
    if (leftClickRestores_) {
        SetWindowShown(true);
    }
}

}  // namespace tw
