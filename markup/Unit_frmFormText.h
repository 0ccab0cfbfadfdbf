#pragma once
// The text box and hidden field dialog, created once at start-up and shown on demand. Placeholder
// until its fields and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmFormText : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmFormText(QWidget* parent = nullptr);
};

}  // namespace tw
