#pragma once
// What the preference and information windows share: a window of its own, created once and
// shown without blocking; centred on the desktop when first shown and keeping its place after
// that; FormShow on every showing the program asks for (a restore from the taskbar is not
// one); FormClose whenever it closes, by a button or by its title bar. Okay turns lime and
// Cancel red while the mouse is over them.

#include <QString>
#include <QWidget>

class QAbstractButton;

namespace tw {

class TPrefsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit TPrefsWindow(QWidget* parent = nullptr, Qt::WindowFlags extraFlags = {});

    // Shows the window, or brings it to the front when it is already shown.
    void ShowAndRaise();

    // The hover faces of the two buttons.
    void rbtnOkayMouseEnter();
    void rbtnOkayMouseLeave();
    void rbtnCancelMouseEnter();
    void rbtnCancelMouseLeave();
    // The face colour the hover gives a button ("lime", "red"), empty for the plain face.
    static QString HoverFace(const QAbstractButton& button);

    // Boxes and dialogs asked for while one lives open over `window`, so that a window that
    // stays on top cannot hide them.
    class PromptsOver {
      public:
        explicit PromptsOver(QWidget* window);
        ~PromptsOver();
        PromptsOver(const PromptsOver&) = delete;
        PromptsOver& operator=(const PromptsOver&) = delete;

      private:
        QWidget* previous_;
    };

  protected:
    // Runs each time the window becomes visible.
    virtual void FormShow() {}
    // Runs each time the window closes.
    virtual void FormClose() {}
    // Repaints the window that owns this one (the main window).
    void RepaintOwner();
    // Hand cursors, no default button and the hover faces for Okay and Cancel.
    void SetupButtons(QAbstractButton* okay, QAbstractButton* cancel);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QAbstractButton* okay_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
    bool placed_ = false;
};

}  // namespace tw
