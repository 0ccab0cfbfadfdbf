#pragma once
// The splash window: a small black greeting shown while the program starts; it closes
// itself once the event loop has run for a while (three seconds).

#include <QWidget>

class QLabel;
class QTimer;

namespace tw {

class TfrmSplash : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmSplash(int closeAfterMs = 3000, QWidget* parent = nullptr);

    QLabel* Label() const { return Label1; }
    QTimer* Timer() const { return Timer1; }

  protected:
    void showEvent(QShowEvent* event) override;

  private slots:
    void Timer1Timer();

  private:
    QLabel* Image1;
    QLabel* Label1;
    QTimer* Timer1;
};

// The splash's picture: angle brackets around a pen nib, drawn at the given size.
QPixmap SplashPicture(int width, int height);

}  // namespace tw
