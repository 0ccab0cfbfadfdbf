#pragma once
// The about box, created once at start-up and shown on demand. Placeholder until its fields and
// behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmAbout : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmAbout(QWidget* parent = nullptr);
};

}  // namespace tw
