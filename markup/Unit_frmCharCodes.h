#pragma once
// The window of special characters, created once at start-up and shown on demand. Placeholder until
// its fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmCharMap : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmCharMap(QWidget* parent = nullptr);
};

}  // namespace tw
