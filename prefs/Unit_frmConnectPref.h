#pragma once
// The connection preferences window, created once at start-up and shown on demand. Placeholder
// until its fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmConnectPref : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmConnectPref(QWidget* parent = nullptr);
};

}  // namespace tw
