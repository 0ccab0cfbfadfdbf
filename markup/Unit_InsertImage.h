#pragma once
// The image dialog, created once at start-up and shown on demand. Placeholder until its fields and
// behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmInsertImage : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmInsertImage(QWidget* parent = nullptr);
};

}  // namespace tw
