/*
 * Gathers the name, the two masked number fields stepped by their arrows, the wrap choice and the
 * memo text into TextAreaFields; Okay runs the TEXTAREA markup against the target's source and
 * hides.
 */
#include "markup/Unit_frmTextArea.h"

#include "ui_Unit_frmTextArea.h"

namespace tw {

TfrmTextArea::TfrmTextArea(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmTextArea>()) {
    ui_->setupUi(this);
    ui_->UpDown1->SetAssociate(ui_->mEditColumns);
    ui_->UpDown2->SetAssociate(ui_->mEditRows);
    SetupFrame(ui_->RbtnOkay, ui_->rbtnCancel);
}

TfrmTextArea::~TfrmTextArea() = default;

TextAreaFields TfrmTextArea::Fields() const {
    return {ui_->EditName->text(), ui_->mEditColumns->MaskText(), ui_->mEditRows->MaskText(),
            ui_->cboWrap->currentText(), ui_->Memo1->toPlainText()};
}

void TfrmTextArea::RbtnOkayClick() {
    RunEditScript(Target().source, TextAreaMarkup(Fields()));
    hide();
}

}  // namespace tw
