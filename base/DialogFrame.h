#pragma once
// What the program's own dialogs and windows share around their Okay and Cancel buttons: the
// hover faces (Okay lime, Cancel red while the mouse is over them, the plain face again on
// leaving), hand cursors and no default button, centring on the desktop, bringing a window to
// the front, and opening boxes and file dialogs over a window that stays on top.

#include <QObject>
#include <QString>

class QAbstractButton;
class QWidget;

namespace tw {

// The text on a hover face: the palette's text colour, or black whatever the palette says.
enum class FaceText { Palette, Black };

// The faces a button of the pair shows: plain, Okay's under the mouse (lime) and Cancel's (red).
enum class Face { Plain, Okay, Cancel };

// Gives `button` (may be null) `face`.
void SetFace(QAbstractButton* button, Face face, FaceText text = FaceText::Palette);

// Gives an Okay and a Cancel button their hover faces while the mouse is over them. Create it
// as a child of the window that holds the buttons; it does nothing until told which they are.
class TOkayCancelFaces : public QObject {
    Q_OBJECT
  public:
    TOkayCancelFaces(FaceText text, QObject* parent) : QObject(parent), text_(text) {}

    // Watches `okay` and `cancel` (either may be null), gives both a hand cursor and makes
    // neither a default button, so Enter presses neither. Call once.
    void Watch(QAbstractButton* okay, QAbstractButton* cancel);

    void OkayEnter();
    void OkayLeave();
    void CancelEnter();
    void CancelLeave();

    // The face colour the hover gives a button ("lime", "red"), empty for the plain face.
    static QString HoverFace(const QAbstractButton& button);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    FaceText text_;
    QAbstractButton* okay_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
};

// The Okay/Cancel hover side of a window class: the hover handlers under the names the
// program's windows give them, and the faces behind them. A window inherits it after QWidget
// and tells Faces() its two buttons once they exist.
class TOkayCancelHover {
  public:
    void rbtnOkayMouseEnter() { faces_->OkayEnter(); }
    void rbtnOkayMouseLeave() { faces_->OkayLeave(); }
    void rbtnCancelMouseEnter() { faces_->CancelEnter(); }
    void rbtnCancelMouseLeave() { faces_->CancelLeave(); }

    // The face colour the hover gives a button ("lime", "red"), empty for the plain face.
    static QString HoverFace(const QAbstractButton& button) {
        return TOkayCancelFaces::HoverFace(button);
    }

  protected:
    TOkayCancelHover(QObject* window, FaceText text) : faces_(new TOkayCancelFaces(text, window)) {}
    ~TOkayCancelHover() = default;
    TOkayCancelHover(const TOkayCancelHover&) = delete;
    TOkayCancelHover& operator=(const TOkayCancelHover&) = delete;

    TOkayCancelFaces& Faces() const { return *faces_; }

  private:
    TOkayCancelFaces* faces_;  // a child of the window
};

// Moves `window` to the middle of the primary screen's free area.
void CentreOnDesktop(QWidget& window);

// Shows `window`, or brings it to the front when it is already shown.
void ShowAndRaise(QWidget& window);

// While alive, the program's boxes and file dialogs open over `window`: opened over the main
// window, they could hide behind a window that stays on top.
class TPromptsOver {
  public:
    explicit TPromptsOver(QWidget* window);
    ~TPromptsOver();
    TPromptsOver(const TPromptsOver&) = delete;
    TPromptsOver& operator=(const TPromptsOver&) = delete;

  private:
    QWidget* previous_;
};

}  // namespace tw
