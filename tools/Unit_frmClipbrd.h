#pragma once
// The clipboard history window, created once at start-up and shown on demand. Placeholder until its
// fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmClipbrd : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmClipbrd(QWidget* parent = nullptr);
};

}  // namespace tw
