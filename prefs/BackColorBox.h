#pragma once
// The background colour list of the general preferences (RzcboColor): the sixteen named
// colours by name with swatches, white selected at first, and "Custom" - a colour picked in
// the colour dialog the list offers for that entry. Cancelling the dialog puts the selection
// back on the entry chosen before.

#include <QColor>
#include <QComboBox>

namespace tw {

class TBackColorBox : public QComboBox {
    Q_OBJECT
  public:
    explicit TBackColorBox(QWidget* parent = nullptr);

    // The colour of the selected entry.
    QColor SelectedColor() const;
    // Selects `colour`: its named entry, or "Custom" standing for it.
    void SelectColor(const QColor& colour);

    static constexpr int kCustomIndex = 16;

  private:
    void onActivated(int index);
    void setCustom(const QColor& colour);
    int chosen_ = 0;  // the entry last chosen
};

}  // namespace tw
