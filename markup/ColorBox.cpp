/*
 * Each entry's item data holds its QColor, which SelectedColor reads back. onActivated sends the
 * Custom entry through the colour dialog and setCustom, and keeps the last accepted index in
 * chosen_ so that a cancelled dialog can put the selection back.
 */
#include "markup/ColorBox.h"

#include "base/NamedColors.h"
#include "base/Prompts.h"

namespace tw {

TColorBox::TColorBox(QWidget* parent) : QComboBox(parent) {
    setObjectName(QStringLiteral("RzcboToolfcolor1"));
    addItem(ColorSwatch(Qt::black), QStringLiteral("Default"), QColor(Qt::black));
    AddNamedColors(*this);
    addItem(ColorSwatch(custom_), QStringLiteral("Custom"), custom_);
    // Lets every entry show without scrolling.
    setMaxVisibleItems(count());
    setCurrentIndex(kDefaultIndex);
    connect(this, &QComboBox::activated, this, &TColorBox::onActivated);
}

QColor TColorBox::SelectedColor() const {
    const QVariant data = currentData();
    // currentData is invalid when no entry is selected (index -1).
    return data.isValid() ? data.value<QColor>() : QColor(Qt::black);
}

void TColorBox::setCustom(const QColor& colour) {
    custom_ = colour;
    // Updating the item data as well as custom_ makes SelectedColor return the new colour.
    setItemData(kCustomIndex, colour);
    setItemIcon(kCustomIndex, ColorSwatch(colour));
}

void TColorBox::onActivated(int index) {
    if (index == kCustomIndex) {
        // Over the dialog that holds the box: it stays on top of the main window.
        const std::optional<QColor> picked = Prompts::over(this)->chooseColor(custom_);
        if (!picked || !picked->isValid()) {
            // setCurrentIndex does not emit activated, so restoring the selection cannot recurse
            // here.
            setCurrentIndex(chosen_);
            return;
        }
        // toRgb stores the picked colour in RGB spec, whatever spec the dialog returned.
        setCustom(picked->toRgb());
        setCurrentIndex(kCustomIndex);
    }
    chosen_ = index;
    emit colorChosen();
}

}  // namespace tw
