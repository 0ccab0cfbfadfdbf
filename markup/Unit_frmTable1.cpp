// The table dialog. Its layout, captions, initial values, field lengths, arrow ranges and tab
// order live in Unit_frmTable1.ui.
#include "markup/Unit_frmTable1.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "base/LazyIcon.h"
#include "base/Prompts.h"
#include "markup/ColorBox.h"
#include "markup/FileDialogPreview.h"
#include "markup/RelativePath.h"
#include "markup/UpDown.h"
#include "ui_Unit_frmTable1.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// The entry a drop-down list shows; empty while none was ever chosen.
QString Chosen(const QComboBox& box) {
    return box.currentIndex() < 0 ? QString() : box.currentText();
}

}  // namespace

TfrmTable1::TfrmTable1(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmTable1>()) {
    ui_->setupUi(this);
    ui_->btnOpenFile->setIcon(LazyIcon(QStringLiteral(":/icons/main/open.svg")));
    ui_->UpDown2->SetAssociate(ui_->EditWidth);
    ui_->UpDown3->SetAssociate(ui_->EditBorder);
    ui_->UpDown1->SetAssociate(ui_->EditCPadding);
    ui_->UpDown4->SetAssociate(ui_->EditCSpacing);
    connect(ui_->btnOpenFile, &QPushButton::clicked, this, &TfrmTable1::btnOpenFileClick);
    SetupFrame(ui_->rBtnOkay, ui_->rbtnCancel);
}

TfrmTable1::~TfrmTable1() = default;

FileDialogSpec TfrmTable1::OpenPictureDialog1() {
    FileDialogSpec spec;  // the dialog's own title
    spec.filter = QStringLiteral(
        "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
        "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
        "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf");
    spec.extend = AddPicturePreview;  // a file-open dialog with picture preview
    return spec;
}

TableFields TfrmTable1::Fields() const {
    TableFields fields;
    fields.width = ui_->EditWidth->text();
    fields.cellPadding = ui_->EditCPadding->text();
    fields.cellSpacing = ui_->EditCSpacing->text();
    fields.border = ui_->EditBorder->text();
    fields.align = Chosen(*ui_->cboAlign);
    fields.vAlign = Chosen(*ui_->cboVAlign);
    fields.background = ui_->RzcboColor->SelectedColor();
    fields.backImage = ui_->EditBackImage->text();
    return fields;
}

void TfrmTable1::btnOpenFileClick() {
    ui_->EditBackImage->clear();
    const QString picked = OpenFileOverThis(OpenPictureDialog1());
    if (picked.isEmpty()) {
        return;
    }
    ui_->EditBackImage->setText(RelativeLinkPath(ActiveFileName(), picked));
}

void TfrmTable1::rbtnOkayClick() {
    if (TMemoSource* document = ActiveDocument()) {
        UndoGroup group(*document);
        // The closing tag starts a line of its own below the opening one.
        document->InsertText(TableOpenTag(Fields()));
        document->CaretRight();
        document->SplitLine();
        document->InsertText(kTableClose);
        document->CaretUp();
        document->CaretLeft();
    }
    hide();
}

}  // namespace tw
