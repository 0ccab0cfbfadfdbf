#pragma once
// The text area dialog, created once at start-up and shown on demand. Placeholder until its fields
// and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmTextArea : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmTextArea(QWidget* parent = nullptr);
};

}  // namespace tw
