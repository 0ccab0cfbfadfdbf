#pragma once
// The notification-area icon of the main window, with its right-button popup menu. It can
// show and restore the window, or minimise it and take it off the taskbar. Taking the window
// off the taskbar would leave the user no way back unless the icon is in a tray, so the window
// is hidden only while the icon is actually shown; otherwise it is only minimised.
//
// A tray can appear after the program started (a panel started later, as with autostart) and
// can go away (a panel that crashed). The icon watches for it: it is added to a tray that
// appears, and a window hidden in a tray that goes away comes back to the taskbar.

#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>

class QMenu;
class QSystemTrayIcon;
class QTimer;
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
    // Asks for the icon in the tray (or removes it). It shows as soon as a tray exists.
    void SetIconVisible(bool visible);
    bool IconVisible() const { return iconVisible_; }  // asked for
    // The icon is in a tray now: asked for, with a picture, and a tray exists.
    bool IconShown() const;
    void SetLeftClickRestores(bool restores) { leftClickRestores_ = restores; }

    // Whether the desktop offers a system tray now (the real check unless replaced).
    bool TrayAvailable() const;
    void SetTrayCheck(std::function<bool()> check) { trayCheck_ = std::move(check); }

    // Looks at the tray again: adds the icon to a tray that has appeared; removes it when the
    // tray has gone, and then brings a hidden window back to the taskbar, minimised. Runs
    // every kTrayWatchMs while the icon is asked for, and before every minimise.
    void CheckTray();
    static constexpr int kTrayWatchMs = 2000;

    // A left click on the icon.
    void LeftClick();

  private:
    QWidget* window_;
    QSystemTrayIcon* icon_;
    QTimer* trayWatch_;
    std::function<bool()> trayCheck_;
    bool iconVisible_ = false;
    bool leftClickRestores_ = false;
};

}  // namespace tw
