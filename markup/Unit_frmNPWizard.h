#pragma once
// The New Page wizard, created once at start-up and shown on demand. Placeholder until its fields
// and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmNPWizard : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmNPWizard(QWidget* parent = nullptr);
};

}  // namespace tw
