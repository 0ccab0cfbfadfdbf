#include "markup/Unit_frmFRadioCk.h"

namespace tw {

TfrmFRadioCk::TfrmFRadioCk(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFRadioCk"));
    setWindowTitle(QStringLiteral("Tagwright - Define Radio Button"));
}

}  // namespace tw
