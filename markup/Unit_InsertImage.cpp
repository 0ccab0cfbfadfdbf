// The image dialog. Its layout, captions, the preview frame and tab order live in
// Unit_InsertImage.ui.
#include "markup/Unit_InsertImage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>

#include "base/LazyIcon.h"
#include "base/Prompts.h"
#include "markup/FileDialogPreview.h"
#include "markup/InsertMarkup.h"
#include "markup/RelativePath.h"
#include "markup/TagMarkup.h"
#include "markup/UpDown.h"
#include "pictures/PictureLoader.h"
#include "ui_Unit_InsertImage.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// Where the preview sits once a picture is shown: just inside the frame's lime outline.
constexpr QPoint kPreviewSpot(329, 57);
constexpr QSize kPreviewClip(90, 90);

}  // namespace

TfrmInsertImage::TfrmInsertImage(QWidget* parent)
    : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmInsertImage>()) {
    ui_->setupUi(this);
    ui_->btnBrowse->setIcon(LazyIcon(QStringLiteral(":/icons/main/open.svg")));
    ui_->UpDown1->SetAssociate(ui_->EditImgBorder);
    connect(ui_->btnBrowse, &QPushButton::clicked, this, &TfrmInsertImage::btnBrowseClick);
    SetupFrame(ui_->rbtnOkay, ui_->rbtnCancel);
}

TfrmInsertImage::~TfrmInsertImage() = default;

FileDialogSpec TfrmInsertImage::OpenPictureDialog1() {
    FileDialogSpec spec;
    spec.title = QStringLiteral("Insert Image");
    spec.filter = QStringLiteral(
        "All (*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf)|*.gif;*.jpg;*.jpeg;*.bmp;*.ico;*.emf;*.wmf|"
        "JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg|Bitmaps (*.bmp)|*.bmp|"
        "Icons (*.ico)|*.ico|Enhanced Metafiles (*.emf)|*.emf|Metafiles (*.wmf)|*.wmf|"
        "GIF Image File (*.gif)|*.gif");
    spec.defaultSuffix = QStringLiteral("jpg");
    spec.extend = AddPicturePreview;  // a file-open dialog with picture preview
    return spec;
}

void TfrmInsertImage::process_relative_path() {
    relativeValue_ = RelativeLinkPath(ActiveFileName(), chosenPath_);
}

void TfrmInsertImage::btnBrowseClick() {
    ui_->Shape1->lower();
    ui_->EditImgSource->clear();
    const QString picked = OpenFileOverThis(OpenPictureDialog1());
    if (picked.isEmpty()) {
        return;
    }
    chosenPath_ = picked;
    process_relative_path();

    ui_->Image1->setVisible(true);
    ui_->Image1->move(kPreviewSpot);
    const LoadedPicture picture = LoadPicture(picked, kPreviewClip);
    if (!picture.ok()) {
        // The source stays empty; width, height and the last preview keep what they held.
        PromptsOverThis over(this);
        Prompts::get().error(picture.error);
        return;
    }
    // Unscaled from the frame's top-left corner; the grey fill shows where it is smaller.
    ui_->Image1->setPixmap(QPixmap::fromImage(picture.preview));
    ui_->Image1->raise();

    ui_->EditImgWidth->setText(QString::number(picture.size.width()));
    ui_->EditImgHeight->setText(QString::number(picture.size.height()));
    ui_->EditImgSource->setText(relativeValue_);
}

void TfrmInsertImage::rbtnOkayClick() {
    if (TMemoSource* document = ActiveDocument()) {
        UndoGroup group(*document);
        InsertTerm(*document, ImageTag({ui_->EditImgSource->text(), ui_->EditImgWidth->text(),
                                        ui_->EditImgHeight->text(), ui_->EditImgAlt->text(),
                                        ui_->EditImgBorder->text()}));
    }
    hide();
}

}  // namespace tw
