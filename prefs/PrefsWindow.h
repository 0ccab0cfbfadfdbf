#pragma once
// What the preference and information windows share: a window of its own, created once and
// shown without blocking; centred on the desktop when first shown and keeping its place after
// that; FormShow on every showing the program asks for (a restore from the taskbar is not
// one); FormClose whenever it closes, by a button or by its title bar. Okay turns lime and
// Cancel red while the mouse is over them.

#include <QString>
#include <QWidget>

#include <functional>

#include "base/DialogFrame.h"
#include "prefs/ConnectionSettings.h"

class QAbstractButton;

namespace tw {

class TPrefsWindow : public QWidget, public TOkayCancelHover {
    Q_OBJECT
  public:
    explicit TPrefsWindow(QWidget* parent = nullptr, Qt::WindowFlags extraFlags = {});

    // Shows the window, or brings it to the front when it is already shown.
    void ShowAndRaise() { tw::ShowAndRaise(*this); }

    // The hover faces of the two buttons (rbtnOkayMouseEnter .. rbtnCancelMouseLeave) and
    // HoverFace come from TOkayCancelHover.

    // Boxes and dialogs asked for while one lives open over `window`, so that a window that
    // stays on top cannot hide them.
    using PromptsOver = TPromptsOver;

  protected:
    // Runs each time the window becomes visible.
    virtual void FormShow() {}
    // Runs each time the window closes.
    virtual void FormClose() {}
    // Repaints the window that owns this one (the main window).
    void RepaintOwner();
    // Okay's end: stores the settings `writes` makes in `section` and closes the window. When
    // they cannot be made (a field that is not a number) or written, the error box says why over
    // this window, nothing more is written and the window stays open, not closing as if stored.
    void StoreAndClose(const QString& section, const std::function<SettingWrites()>& writes);
    // Hand cursors, no default button and the hover faces for Okay and Cancel.
    void SetupButtons(QAbstractButton* okay, QAbstractButton* cancel);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    bool placed_ = false;
};

}  // namespace tw
