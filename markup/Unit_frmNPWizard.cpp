#include "markup/Unit_frmNPWizard.h"

namespace tw {

TfrmNPWizard::TfrmNPWizard(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmNPWizard"));
    setWindowTitle(QStringLiteral("Tagwright - New Page Wizard"));
}

}  // namespace tw
