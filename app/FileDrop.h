#pragma once
// Files dropped from a file manager onto the main window or the editor open as documents.
// A drop that carries no local file (text dragged within the editor or from another program)
// is left to the widget it falls on.

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace tw {

// The local files a drop carries, in order; empty when it carries anything else as well.
QStringList DroppedFiles(const QMimeData* data);

class TFileDrop : public QObject {
    Q_OBJECT
  public:
    using Opener = std::function<void(const QStringList&)>;
    explicit TFileDrop(Opener open, QObject* parent = nullptr);

    // Takes file drops on `widget` (which then accepts drops).
    void Watch(QWidget* widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    Opener open_;
};

}  // namespace tw
