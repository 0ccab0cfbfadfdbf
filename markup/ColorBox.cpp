#include "markup/ColorBox.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include "base/Prompts.h"
#include "markup/ColorText.h"

namespace tw {

namespace {

QIcon swatch(const QColor& colour) {
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.setBrush(colour);
    painter.drawRect(0, 0, 11, 11);
    return QIcon(pixmap);
}

}  // namespace

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("RzcboToolfcolor1"));
    addItem(swatch(Qt::black), QStringLiteral("Default"), QColor(Qt::black));
    for (const NamedColor& named : NamedColors()) {
        const QColor colour = QColor::fromRgb(named.rgb);
        addItem(swatch(colour), QString::fromLatin1(named.name), colour);
    }
    addItem(swatch(custom_), QStringLiteral("Custom"), custom_);
    setMaxVisibleItems(count());
    setCurrentIndex(kDefaultIndex);
    connect(this, &QComboBox::activated, this, &TColorBox::onActivated);
}

QColor TColorBox::SelectedColor() const {
    const QVariant data = currentData();
    return data.isValid() ? data.value<QColor>() : QColor(Qt::black);
}

void TColorBox::setCustom(const QColor& colour) {
    custom_ = colour;
    setItemData(kCustomIndex, colour);
    setItemIcon(kCustomIndex, swatch(colour));
}

void TColorBox::onActivated(int index) {
    if (index == kCustomIndex) {
        const std::optional<QColor> picked = Prompts::get().chooseColor(custom_);
        if (!picked || !picked->isValid()) {
            setCurrentIndex(chosen_);
            return;
        }
        setCustom(picked->toRgb());
        setCurrentIndex(kCustomIndex);
    }
    chosen_ = index;
    emit colorChosen();
}

}  // namespace tw
