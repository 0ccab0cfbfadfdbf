#pragma once
// The notification-area icon of the main window, with its right-button popup menu. It can
// show and restore the window, or minimise it and take it off the taskbar. Where the desktop
// has no system tray, taking the window off the taskbar would leave the user no way back, so
// the window is then only minimised.

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QWidget;

namespace tw {

class TTrayIcon : public QObject {
    Q_OBJECT
  public:
    // An icon bound to `window`; nothing shows until SetIconVisible(true).
    explicit TTrayIcon(QWidget* window, QObject* parent = nullptr);
    ~TTrayIcon() override;  // removes the icon from the notification area

    void SetTip(const QString& tip);
    QString Tip() const;
    void SetIcon(const QIcon& icon);
    QIcon Icon() const;
    void SetPopupMenu(QMenu* menu);
    // true: shows the window, restores it and brings it forward; false: minimises it and,
    // when a tray can bring it back, hides it from the taskbar.
    void SetWindowShown(bool shown);
    void SetIconVisible(bool visible);
    bool IconVisible() const { return iconVisible_; }
    void SetLeftClickRestores(bool restores) { leftClickRestores_ = restores; }
    bool LeftClickRestores() const { return leftClickRestores_; }

    // Whether the desktop offers a system tray now (the real check unless replaced).
    bool TrayAvailable() const;
    void SetTrayCheck(std::function<bool()> check) { trayCheck_ = std::move(check); }

    // A left click on the icon.
    void LeftClick();

  private:
    QWidget* window_;
    QSystemTrayIcon* icon_;
    std::function<bool()> trayCheck_;
    bool iconVisible_ = false;
    bool leftClickRestores_ = false;
};

}  // namespace tw
