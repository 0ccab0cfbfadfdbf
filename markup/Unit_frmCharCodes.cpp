#include "markup/Unit_frmCharCodes.h"

namespace tw {

TfrmCharMap::TfrmCharMap(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmCharMap"));
    setWindowTitle(QStringLiteral("Tagwright - Special Character Codes"));
}

}  // namespace tw
