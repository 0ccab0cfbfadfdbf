#pragma once
// The font colour box of the Fonts page (RzcboToolfcolor1): a drop-down list of "Default"
// (black), the sixteen named colours with swatches, and "Custom" - the colour last picked
// in the colour dialog the box offers for that entry (black until one is picked).
//
// The box signals `colorChosen` each time the user chooses an entry, also when the entry
// chosen is the one already selected (a second "Red" writes a second FONT tag). It listens
// to QComboBox::activated, so a selection set from code signals nothing.
//
// Choosing "Custom" always asks for a colour first, starting from the last one picked. The
// picked colour becomes the box's custom colour and is signalled at once. Cancelling the
// dialog signals nothing and puts the selection back on the entry chosen before.

#include <QColor>
#include <QComboBox>

namespace tw {

class TColorBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TColorBox(QWidget* parent = nullptr);

    // The colour of the selected entry; black when nothing is selected.
    QColor SelectedColor() const;
    // The colour the "Custom" entry stands for.
    QColor CustomColor() const { return custom_; }

    static constexpr int kDefaultIndex = 0;
    static constexpr int kCustomIndex = 17;

  signals:
    // The user chose an entry; SelectedColor() is the colour chosen.
    void colorChosen();

  private:
    void onActivated(int index);
    void setCustom(const QColor& colour);
    QColor custom_ = Qt::black;
    int chosen_ = kDefaultIndex;  // the entry last chosen
};

}  // namespace tw
