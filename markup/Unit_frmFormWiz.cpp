#include "markup/Unit_frmFormWiz.h"

namespace tw {

TfrmFormWiz::TfrmFormWiz(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFormWiz"));
    setWindowTitle(QStringLiteral("Tagwright - Form Wizard"));
}

}  // namespace tw
