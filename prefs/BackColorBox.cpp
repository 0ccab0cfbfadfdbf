/*
 * A combo box of named colours plus a custom entry at kCustomIndex, whose data and swatch hold the
 * last custom colour. Activating that entry opens the colour prompt, and chosen_ keeps the last
 * accepted index so that a cancelled prompt can restore it.
 */
#include "prefs/BackColorBox.h"

#include "base/NamedColors.h"
#include "base/Prompts.h"
#include "prefs/PrefsWindow.h"

namespace tw {

namespace {

// Alpha is masked off, so colours match whatever their opacity: 0x80FFFFFF and 0xFFFFFFFF both
// give 0xFFFFFF.
QRgb rgbOf(const QColor& colour) {
    return colour.rgb() & 0xFFFFFFu;
}

}  // namespace

TBackColorBox::TBackColorBox(QWidget* parent) : QComboBox(parent) {
    AddNamedColors(*this);
    addItem(ColorSwatch(Qt::white), QStringLiteral("Custom..."), QColor(Qt::white));
    setMaxVisibleItems(count());
    SelectColor(Qt::white);
    connect(this, &QComboBox::activated, this, &TBackColorBox::onActivated);
}

QColor TBackColorBox::SelectedColor() const {
    const QVariant data = currentData();
    return data.isValid() ? data.value<QColor>() : QColor(Qt::white);
}

// Only items before kCustomIndex are searched. Any other colour becomes the custom entry's data
// and icon, made opaque.
void TBackColorBox::SelectColor(const QColor& colour) {
    for (int i = 0; i < kCustomIndex; ++i) {
        if (rgbOf(itemData(i).value<QColor>()) == rgbOf(colour)) {
            setCurrentIndex(i);
            chosen_ = i;
            return;
        }
    }
    setCustom(QColor::fromRgb(rgbOf(colour)));
    setCurrentIndex(kCustomIndex);
    chosen_ = kCustomIndex;
}

void TBackColorBox::setCustom(const QColor& colour) {
    setItemData(kCustomIndex, colour);
    setItemIcon(kCustomIndex, ColorSwatch(colour));
}

void TBackColorBox::onActivated(int index) {
    if (index == kCustomIndex) {
        const QColor start = itemData(kCustomIndex).value<QColor>();
        // Over the preferences window, which stays on top.
        const TPrefsWindow::PromptsOver over(window());
        const std::optional<QColor> picked = Prompts::get().chooseColor(start);
        if (!picked || !picked->isValid()) {
            // A cancelled or invalid pick returns to the last accepted item.
            setCurrentIndex(chosen_);
            return;
        }
        setCustom(picked->toRgb());
        setCurrentIndex(kCustomIndex);
    }
    chosen_ = index;
}

}  // namespace tw
