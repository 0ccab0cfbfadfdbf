#pragma once
// The drop-down list dialog, created once at start-up and shown on demand. Placeholder until its
// fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmFCombo : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmFCombo(QWidget* parent = nullptr);
};

}  // namespace tw
