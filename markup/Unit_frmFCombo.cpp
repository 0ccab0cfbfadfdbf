#include "markup/Unit_frmFCombo.h"

namespace tw {

TfrmFCombo::TfrmFCombo(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFCombo"));
    setWindowTitle(QStringLiteral("Tagwright - Form Combo Box"));
}

}  // namespace tw
