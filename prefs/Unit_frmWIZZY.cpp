#include "prefs/Unit_frmWIZZY.h"

namespace tw {

TfrmWizzy::TfrmWizzy(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmWizzy"));
    setWindowTitle(QStringLiteral("Tagwright - Visual Editor (WYSIWYG)"));
}

}  // namespace tw
