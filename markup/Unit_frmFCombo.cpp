#include "markup/Unit_frmFCombo.h"

#include <QApplication>
#include <QCursor>
#include <QShowEvent>

#include "base/ColorConstants.h"
#include "base/Prompts.h"
#include "ui_Unit_frmFCombo.h"

namespace tw {

TfrmFCombo::TfrmFCombo(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmFCombo>()) {
    ui_->setupUi(this);
    ui_->UpDown1->SetAssociate(ui_->MeditSize);
    ui_->UpDown2->SetAssociate(ui_->mEditTags);
    SetupFrame(ui_->rbtnOkay, ui_->rbtnCancel);
}

TfrmFCombo::~TfrmFCombo() = default;

ComboFields TfrmFCombo::Fields() const {
    return {ui_->EditName->text(), ui_->MeditSize->MaskText(), ui_->mEditTags->MaskText()};
}

void TfrmFCombo::rbtnOkayClick() {
    EditScript script;
    try {
        script = ComboMarkup(Fields());
    } catch (const ConversionError& e) {
        // Nothing written yet, and nothing will be: the dialog stays open for a correction.
        Prompts::over(this)->error(QString::fromStdString(e.what()));
        ui_->mEditTags->setFocus();
        return;
    }
    // Thousands of OPTION lines take a moment.
    const bool many = script.size() > 3000;
    if (many) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    RunEditScript(Target().source, script);
    if (many) {
        QApplication::restoreOverrideCursor();
    }
    hide();
}

void TfrmFCombo::FormShow() {
    ui_->EditName->setFocus();
}

void TfrmFCombo::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!event->spontaneous()) {  // not when the window system brings it back
        FormShow();
    }
}

}  // namespace tw
