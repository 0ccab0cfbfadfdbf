#pragma once
// The visual editor window, created once at start-up and shown on demand. Placeholder until its
// fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmWizzy : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmWizzy(QWidget* parent = nullptr);
};

}  // namespace tw
