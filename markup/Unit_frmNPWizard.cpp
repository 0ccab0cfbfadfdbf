/*
 * Keeps five colour edits, four sample labels and shown_ in step. When an edit's text names a
 * colour, its change signal records that colour in shown_ and repaints samples. The background
 * edit paints the Window colour of all four labels, and each other edit paints the text colour of
 * its own label. FormShow replays the five changes, from the constructor and from each showing the
 * program makes, so the samples match the edits. Colors pairs the edits' texts with shown_, and
 * Okay passes them to NewPageMarkup with the title, the HTML5 box and the trimmed language.
 */
#include "markup/Unit_frmNPWizard.h"

#include <QLabel>
#include <QShowEvent>

#include "markup/ColorEdit.h"
#include "ui_Unit_frmNPWizard.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

TfrmNPWizard::TfrmNPWizard(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmNPWizard>()) {
    ui_->setupUi(this);
    SetupFrame(ui_->rbtnOkay, ui_->rbtnCancel);
    connect(ui_->DCEditBack, &TColorEdit::changed, this, &TfrmNPWizard::DCEditBackChange);
    connect(ui_->DCEditText, &TColorEdit::changed, this, &TfrmNPWizard::DCEditTextChange);
    connect(ui_->DCEditLink, &TColorEdit::changed, this, &TfrmNPWizard::DCEditLinkChange);
    connect(ui_->DCEditVLink, &TColorEdit::changed, this, &TfrmNPWizard::DCEditVLinkChange);
    connect(ui_->DCEditALink, &TColorEdit::changed, this, &TfrmNPWizard::DCEditALinkChange);
    // Fills the samples from the edits' starting texts before the first showing.
    FormShow();
}

TfrmNPWizard::~TfrmNPWizard() = default;

QString TfrmNPWizard::Title() const {
    return ui_->EditTitle->text();
}

PageColors TfrmNPWizard::Colors() const {
    // Copying shown_ carries the last colours that parsed; only the text parts are then
    // overwritten from the edits.
    PageColors colors = shown_;
    colors.background.text = ui_->DCEditBack->ColorText();
    colors.text.text = ui_->DCEditText->ColorText();
    colors.link.text = ui_->DCEditLink->ColorText();
    colors.visitedLink.text = ui_->DCEditVLink->ColorText();
    colors.activeLink.text = ui_->DCEditALink->ColorText();
    return colors;
}

void TfrmNPWizard::DCEditBackChange() {
    const std::optional<QColor> colour = ui_->DCEditBack->Color();
    if (!colour) {
        return;
    }
    shown_.background.shown = *colour;
    for (QLabel* sample :
         {ui_->lblTextColor2, ui_->lblLinkColor2, ui_->lblVLinkColor2, ui_->lblALinkColor2}) {
        QPalette look = sample->palette();
        look.setColor(QPalette::Window, *colour);
        sample->setPalette(look);
    }
}

void TfrmNPWizard::setSampleText(QLabel* sample, const TColorEdit* edit, QColor& shown) {
    if (const std::optional<QColor> colour = edit->Color()) {
        shown = *colour;
        QPalette look = sample->palette();
        look.setColor(QPalette::WindowText, *colour);
        sample->setPalette(look);
    }
}

void TfrmNPWizard::DCEditTextChange() {
    setSampleText(ui_->lblTextColor2, ui_->DCEditText, shown_.text.shown);
}
void TfrmNPWizard::DCEditLinkChange() {
    setSampleText(ui_->lblLinkColor2, ui_->DCEditLink, shown_.link.shown);
}
void TfrmNPWizard::DCEditVLinkChange() {
    setSampleText(ui_->lblVLinkColor2, ui_->DCEditVLink, shown_.visitedLink.shown);
}
void TfrmNPWizard::DCEditALinkChange() {
    setSampleText(ui_->lblALinkColor2, ui_->DCEditALink, shown_.activeLink.shown);
}

void TfrmNPWizard::FormShow() {
    ui_->Page95Control1->setCurrentWidget(ui_->TabBasics);
    ui_->EditTitle->setFocus();
    DCEditBackChange();
    DCEditTextChange();
    DCEditLinkChange();
    DCEditVLinkChange();
    DCEditALinkChange();
}

void TfrmNPWizard::showEvent(QShowEvent* event) {
    TTagDialog::showEvent(event);
    if (!event->spontaneous()) {  // not when the window system brings it back
        FormShow();
    }
}

void TfrmNPWizard::rbtnOkayClick() {
    // source is called only when it is set; with no document nothing is written, but the dialog
    // still hides.
    TMemoSource* source = Target().source ? Target().source() : nullptr;
    if (source) {
        RunEditScript(*source, NewPageMarkup(Title(), Colors(), ui_->ckHtml5->isChecked(),
                                             ui_->EditLang->text().trimmed()));
    }
    hide();
    // Focus goes back to the editor only when the source has a view.
    if (source && source->View()) {
        source->View()->setFocus();
    }
}

}  // namespace tw
