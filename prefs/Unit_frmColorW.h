#pragma once
// The colour wheel: a picture of a twelve-part artist's colour wheel (Image1, 429 x 398) to
// look at while choosing colours. The window has no behaviour of its own. Created once at
// start-up, shown on demand and never modal.

#include "prefs/PrefsWindow.h"

class QLabel;

namespace tw {

class TfrmColorW : public TPrefsWindow {
    Q_OBJECT
  public:
    explicit TfrmColorW(QWidget* parent = nullptr);

    QLabel* Picture() const { return Image1; }

  private:
    QLabel* Image1 = nullptr;  // sized to its picture
};

}  // namespace tw
