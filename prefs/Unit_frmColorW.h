#pragma once
// The colour wheel window, created once at start-up and shown on demand. Placeholder until its
// fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmColorW : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmColorW(QWidget* parent = nullptr);
};

}  // namespace tw
