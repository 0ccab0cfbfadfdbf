#pragma once
// The tag tree window, created once at start-up and shown on demand. Placeholder until its fields
// and behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmTags : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmTags(QWidget* parent = nullptr);
};

}  // namespace tw
