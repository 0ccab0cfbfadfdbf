#pragma once
// The general preferences window, created once at start-up and shown on demand. Placeholder until
// its fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmPref : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmPref(QWidget* parent = nullptr);
};

}  // namespace tw
