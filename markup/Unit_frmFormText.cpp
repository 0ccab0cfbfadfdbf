#include "markup/Unit_frmFormText.h"

namespace tw {

TfrmFormText::TfrmFormText(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFormText"));
    setWindowTitle(QStringLiteral("Tagwright - Form Text Box"));
}

}  // namespace tw
