#pragma once
// The radio button and check box dialog, created once at start-up and shown on demand. Placeholder
// until its fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmFRadioCk : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmFRadioCk(QWidget* parent = nullptr);
};

}  // namespace tw
