/*
 * Radio button and check box dialog: the openers only set the window title, and Fields reads that
 * title back through CaptionMeansRadio. So the caption alone decides the INPUT type that Okay
 * writes, after which Okay runs the edit script on the target's source and hides.
 */
#include "markup/Unit_frmFRadioCk.h"

#include "ui_Unit_frmFRadioCk.h"

namespace tw {

TfrmFRadioCk::TfrmFRadioCk(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmFRadioCk>()) {
    ui_->setupUi(this);
    SetupFrame(ui_->RbtnOkay, ui_->rbtnCancel);
}

TfrmFRadioCk::~TfrmFRadioCk() = default;

void TfrmFRadioCk::tbtnOptionBoxClick() {
    setWindowTitle(QStringLiteral("Tagwright - Define Radio Button"));
}

void TfrmFRadioCk::tbtnCheckboxClick() {
    setWindowTitle(QStringLiteral("Tagwright - Define Checkbox"));
}

void TfrmFRadioCk::OpenedFrom(const QString& windowClass, const QString& control) {
    // Calls meant for other dialogs leave the caption alone; any other control, even an empty
    // name, picks the radio caption.
    if (windowClass != QLatin1String("TfrmFRadioCk")) {
        return;
    }
    if (control == QLatin1String("tbtnCheckbox")) {
        tbtnCheckboxClick();
    } else {
        tbtnOptionBoxClick();
    }
}

RadioCheckFields TfrmFRadioCk::Fields() const {
    return {CaptionMeansRadio(windowTitle()), ui_->EditName->text(), ui_->EditValue->text(),
            ui_->cboAlign->currentText(), ui_->ckChecked->isChecked()};
}

void TfrmFRadioCk::RbtnOkayClick() {
    RunEditScript(Target().source, RadioCheckMarkup(Fields()));
    hide();
}

}  // namespace tw
