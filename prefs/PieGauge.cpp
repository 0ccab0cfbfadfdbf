/*
 * Paints a round gauge whose value and colour come through the setters, each of which asks for a
 * repaint. paintEvent draws a white disc, then the filled slice, then the percentage on top of
 * both.
 */
#include "prefs/PieGauge.h"

#include <QPainter>

#include <algorithm>

namespace tw {

TPieGauge::TPieGauge(QWidget* parent) : QWidget(parent) {}

void TPieGauge::SetProgress(int percent) {
    progress_ = std::clamp(percent, 0, 100);
    update();
}

void TPieGauge::SetForeColor(const QColor& colour) {
    fore_ = colour;
    update();
}

void TPieGauge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The largest centred square, less 2 pixels so the outline fits.
    const int side = std::min(width(), height()) - 2;
    const QRectF circle((width() - side) / 2.0, (height() - side) / 2.0, side, side);

    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(circle);
    // At 0 no slice is drawn. At 25 the span is -25*5760/100 = -1440 sixteenths, a quarter turn.
    if (progress_ > 0) {
        painter.setBrush(fore_);
        // Clockwise from twelve o'clock; Qt counts angles in sixteenths of a degree.
        painter.drawPie(circle, 90 * 16, -progress_ * 360 * 16 / 100);
    }

    QFont font = painter.font();
    font.setBold(true);
    // The text scales with the circle but never drops below 8 pixels.
    font.setPixelSize(std::max(8, side / 5));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("%1%").arg(progress_));
}

}  // namespace tw
