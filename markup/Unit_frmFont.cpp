// The font tag dialog. Its layout, captions, the size list and tab order live in
// Unit_frmFont.ui.
#include "markup/Unit_frmFont.h"

#include <QComboBox>
#include <QFontComboBox>

#include "markup/ColorBox.h"
#include "markup/InsertMarkup.h"
#include "markup/TagMarkup.h"
#include "ui_Unit_frmFont.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// The entry a drop-down list shows; empty while none was ever chosen.
QString Chosen(const QComboBox& box) {
    return box.currentIndex() < 0 ? QString() : box.currentText();
}

}  // namespace

TfrmFont::TfrmFont(QWidget* parent) : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmFont>()) {
    ui_->setupUi(this);
    // No face is chosen until the user picks one.
    ui_->rzcboFontName->setCurrentIndex(-1);
    ui_->cboFsize->setCurrentIndex(-1);
    SetupFrame(ui_->rBtnFOkay, ui_->rbtnCancel);
}

TfrmFont::~TfrmFont() = default;

void TfrmFont::rbtnOkayClick() {
    if (TMemoSource* document = ActiveDocument()) {
        UndoGroup group(*document);
        InsertPair(*document,
                   FontOpenTag(Chosen(*ui_->rzcboFontName), Chosen(*ui_->cboFsize),
                               ui_->RzcboColor->SelectedColor()),
                   kFontClose);
    }
    hide();
}

}  // namespace tw
