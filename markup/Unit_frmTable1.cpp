#include "markup/Unit_frmTable1.h"

namespace tw {

TfrmTable1::TfrmTable1(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmTable1"));
    setWindowTitle(QStringLiteral("Tagwright - Table Tag"));
}

}  // namespace tw
