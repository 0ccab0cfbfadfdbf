/*
 * Draws the swatches colour lists use and fills a combo box with the sixteen named colours, each
 * entry keeping its QColor as item data.
 */
#include "base/NamedColors.h"

#include <QColor>
#include <QComboBox>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace tw {

QIcon ColorSwatch(const QColor& colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(colour);
    // With a one-pixel pen, an 11 by 11 rectangle from the origin covers all twelve pixels each
    // way.
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

void AddNamedColors(QComboBox& box) {
    for (const NamedColor& named : NamedColors()) {
        const QColor colour = QColor::fromRgb(named.rgb);
        box.addItem(ColorSwatch(colour), QString::fromLatin1(named.name), colour);
    }
}

}  // namespace tw
