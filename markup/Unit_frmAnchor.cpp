// The anchor dialog. Its layout, captions and tab order live in Unit_frmAnchor.ui.
#include "markup/Unit_frmAnchor.h"

#include <QLineEdit>
#include <QPushButton>

#include "base/LazyIcon.h"
#include "base/Prompts.h"
#include "markup/InsertMarkup.h"
#include "markup/RelativePath.h"
#include "markup/TagMarkup.h"
#include "ui_Unit_frmAnchor.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

// Built once per dialog: the form from the .ui file first, then the Browse icon and its click,
// then the Okay and Cancel frame, so every widget named here already exists.
TfrmAnchor::TfrmAnchor(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmAnchor>()) {
    ui_->setupUi(this);
    ui_->btnHREFb->setIcon(LazyIcon(QStringLiteral(":/icons/main/open.svg")));
    connect(ui_->btnHREFb, &QPushButton::clicked, this, &TfrmAnchor::btnHREFbClick);
    SetupFrame(ui_->rbtnOkay, ui_->rbtnCancel);
}

TfrmAnchor::~TfrmAnchor() = default;

// Built fresh on each call, so nothing of the last browse carries over into the file dialog.
FileDialogSpec TfrmAnchor::OpenDialog1() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Select Page to Anchor");
    spec.filter =
        QStringLiteral("HTML Files|*.htm;*.html|Text Files|*.txt|ASP Files|*.asp|All Files|*.*");
    spec.defaultSuffix = QStringLiteral("html");
    return spec;
}

void TfrmAnchor::process_relative_path() {
    relativeValue_ = RelativeLinkPath(ActiveFileName(), chosenPath_);
}

void TfrmAnchor::btnHREFbClick() {
    // Cleared before the file dialog opens, so a cancelled browse leaves HREF empty while
    // ChosenPath and RelativeValue keep the last pick.
    ui_->EditHREF->clear();
    const QString picked = OpenFileOverThis(OpenDialog1());
    if (picked.isEmpty()) {
        return;
    }
    // ChosenPath must be set first, because process_relative_path reads it together with the
    // active document's file name.
    chosenPath_ = picked;
    process_relative_path();
    ui_->EditHREF->setText(relativeValue_);
}

void TfrmAnchor::rbtnOkayClick() {
    // Without an active document nothing is written, yet the dialog still hides.
    if (TMemoSource* document = ActiveDocument()) {
        // The opening and closing tags go in as one undo step.
        UndoGroup group(*document);
        // HREF and TARGET go in as the fields hold them, so a path filled in by Browse can still
        // be edited by hand.
        InsertPair(*document, AnchorOpenTag(ui_->EditHREF->text(), ui_->EditTarget->text()),
                   kAnchorClose);
    }
    hide();
}

}  // namespace tw
