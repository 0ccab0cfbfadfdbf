#pragma once
// The form wizard, created once at start-up and shown on demand. Placeholder until its fields and
// behaviour land: a window with its caption.

#include <QWidget>

namespace tw {

class TfrmFormWiz : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmFormWiz(QWidget* parent = nullptr);
};

}  // namespace tw
