// Placeholder: the dialog lands with the custom buttons.
#include "markup/Unit_frmCBtn.h"

namespace tw {

TfrmCBtn::TfrmCBtn(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCBtn"));
    setWindowTitle(QStringLiteral("Tagwright - Custom Buttons"));
}

void TfrmCBtn::process_custom_buttons() {}

}  // namespace tw
