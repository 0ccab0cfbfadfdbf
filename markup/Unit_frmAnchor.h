#pragma once
// The anchor dialog, created once at start-up and shown on demand. Placeholder until its fields and
// behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmAnchor : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmAnchor(QWidget* parent = nullptr);
};

}  // namespace tw
