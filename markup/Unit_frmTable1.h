#pragma once
// The table dialog, created once at start-up and shown on demand. Placeholder until its fields and
// behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmTable1 : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmTable1(QWidget* parent = nullptr);
};

}  // namespace tw
