#pragma once
// The font tag dialog, created once at start-up and shown on demand. Placeholder until its fields
// and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmFont : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmFont(QWidget* parent = nullptr);
};

}  // namespace tw
