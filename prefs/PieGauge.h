#pragma once
// A round gauge from 0 to 100: the share shown as a pie slice in the gauge's colour, the rest
// white, and the percentage written in the middle.

#include <QColor>
#include <QWidget>

namespace tw {

class TPieGauge : public QWidget {
    Q_OBJECT
  public:
    explicit TPieGauge(QWidget* parent = nullptr);

    int Progress() const { return progress_; }
    void SetProgress(int percent);  // kept within 0 .. 100
    QColor ForeColor() const { return fore_; }
    void SetForeColor(const QColor& colour);

    QSize sizeHint() const override { return {64, 64}; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    int progress_ = 0;
    QColor fore_ = QColor(0x00, 0xFF, 0x00);
};

}  // namespace tw
