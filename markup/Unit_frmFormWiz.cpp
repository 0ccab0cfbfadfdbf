/*
 * Reads the action, method and target fields into FormFields; Okay runs the FORM markup built from
 * them against the target's source, then hides the dialog.
 */
#include "markup/Unit_frmFormWiz.h"

#include "ui_Unit_frmFormWiz.h"

namespace tw {

TfrmFormWiz::TfrmFormWiz(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmFormWiz>()) {
    ui_->setupUi(this);
    SetupFrame(ui_->rbtnOkay, ui_->rbtnCancel);
}

TfrmFormWiz::~TfrmFormWiz() = default;

FormFields TfrmFormWiz::Fields() const {
    return {ui_->EditAction->text(), ui_->cboMethod->currentText(), ui_->EditTarget->text()};
}

void TfrmFormWiz::rbtnOkayClick() {
    RunEditScript(Target().source, FormMarkup(Fields()));
    hide();
}

}  // namespace tw
