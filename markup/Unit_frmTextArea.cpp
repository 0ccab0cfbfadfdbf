#include "markup/Unit_frmTextArea.h"

namespace tw {

TfrmTextArea::TfrmTextArea(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmTextArea"));
    setWindowTitle(QStringLiteral("Tagwright - Define TEXTAREA Tag"));
}

}  // namespace tw
