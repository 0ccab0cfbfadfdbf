/*
 * Text box dialog: both openers only set the Hidden tick, which Fields passes to TextBoxMarkup
 * along with the other fields as they stand. Okay checks the MaxLength mask first; a refused mask
 * leaves the dialog open and writes nothing, otherwise the edit script runs on the target's source
 * and the dialog hides.
 */
#include "markup/Unit_frmFormText.h"

#include "ui_Unit_frmFormText.h"

namespace tw {

TfrmFormText::TfrmFormText(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmFormText>()) {
    ui_->setupUi(this);
    ui_->UpDown1->SetAssociate(ui_->EditSize);
    SetupFrame(ui_->rBtnOkay, ui_->rbtnCancel);
}

TfrmFormText::~TfrmFormText() = default;

void TfrmFormText::tbtnTextboxClick() {
    ui_->ckHidden->setChecked(false);
}

void TfrmFormText::tbtnHiddenTextClick() {
    ui_->ckHidden->setChecked(true);
}

void TfrmFormText::OpenedFrom(const QString& windowClass, const QString& control) {
    if (windowClass != QLatin1String("TfrmFormText")) {
        return;
    }
    // Any control name other than tbtnHiddenText clears Hidden.
    if (control == QLatin1String("tbtnHiddenText")) {
        tbtnHiddenTextClick();
    } else {
        tbtnTextboxClick();
    }
}

TextBoxFields TfrmFormText::Fields() const {
    return {ui_->ckHidden->isChecked(),   ui_->EditName->text(), ui_->EditValue->text(),
            ui_->cboAlign->currentText(), ui_->EditSize->text(), ui_->MEditMaxLen->MaskText()};
}

void TfrmFormText::rBtnOkayClick() {
    // An incomplete MaxLength is refused by the field before anything is written.
    if (!ui_->MEditMaxLen->ValidateEdit()) {
        return;
    }
    RunEditScript(Target().source, TextBoxMarkup(Fields()));
    hide();
}

}  // namespace tw
