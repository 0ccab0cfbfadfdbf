/*
 * Builds Qt's non-native font dialog with an added Apply button and colour list, and reads back
 * the outcome once it has run. NewFontDialog finds the dialog's own button box and effect check
 * boxes by searching its children and adds to them. The colour list carries the object name
 * "FontColor", which is how FontColorBox and FontDialogChoice find it again.
 */
#include "base/FontDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include "base/NamedColors.h"

namespace tw {

std::unique_ptr<QFontDialog> NewFontDialog(const QFont& initial, const QColor& initialColor,
                                           const std::function<void(const QFont&)>& onApply,
                                           QWidget* parent) {
    auto dialog = std::make_unique<QFontDialog>(initial, parent);
    // Qt's own dialog even where the desktop offers a native one: only Qt's has a button
    // box to put Apply in, and room for the colour.
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    // If no button box is found the dialog gets no Apply; the connection's context is the dialog,
    // so the connection goes away with it.
    if (auto* buttons = dialog->findChild<QDialogButtonBox*>()) {
        QPushButton* apply = buttons->addButton(QDialogButtonBox::Apply);
        QFontDialog* shown = dialog.get();
        // onApply is copied into the lambda, so the caller's function object need not outlive this
        // call.
        QObject::connect(apply, &QPushButton::clicked, shown,
                         [shown, onApply] { onApply(shown->currentFont()); });
    }

    auto* colours = new QComboBox(dialog.get());
    colours->setObjectName(QStringLiteral("FontColor"));
    AddNamedColors(*colours);
    const QColor start = initialColor.isValid() ? initialColor : QColor(Qt::black);
    // Taking rgb() drops alpha so the search compares like with like, since the named entries hold
    // opaque colours; an invalid start colour has already become black.
    int current = colours->findData(QColor(start.rgb()));
    if (current < 0) {
        colours->addItem(ColorSwatch(start), QObject::tr("Custom"), QColor(start.rgb()));
        current = colours->count() - 1;
    }
    colours->setCurrentIndex(current);
    auto* label = new QLabel(QObject::tr("&Color:"), dialog.get());
    label->setBuddy(colours);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(colours, 1);
    // Under Strikeout and Underline, as colour is one of the font's effects.
    QCheckBox* effect = dialog->findChild<QCheckBox*>();
    // The row goes into the effects group's layout if found, else the dialog's box layout, else a
    // new full-width row of a grid layout.
    auto* effects = effect ? qobject_cast<QBoxLayout*>(effect->parentWidget()->layout()) : nullptr;
    if (effects) {
        effects->addLayout(row);
    } else if (auto* box = qobject_cast<QBoxLayout*>(dialog->layout())) {
        box->addLayout(row);
    } else if (auto* grid = qobject_cast<QGridLayout*>(dialog->layout())) {
        grid->addLayout(row, grid->rowCount(), 0, 1, grid->columnCount());
    }
    return dialog;
}

QComboBox* FontColorBox(const QFontDialog& dialog) {
    return dialog.findChild<QComboBox*>(QStringLiteral("FontColor"));
}

FontChoice FontDialogChoice(const QFontDialog& dialog, bool accepted) {
    FontChoice choice;
    choice.accepted = accepted;
    // On cancel the font is still what the dialog showed last.
    choice.font = accepted ? dialog.selectedFont() : dialog.currentFont();
    const QComboBox* colours = FontColorBox(dialog);
    // Without the colour list the colour is black.
    choice.color = colours ? colours->currentData().value<QColor>() : QColor(Qt::black);
    return choice;
}

}  // namespace tw
