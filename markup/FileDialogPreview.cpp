#include "markup/FileDialogPreview.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "pictures/PictureLoader.h"

namespace tw {

namespace {

// The part of a picture the loader reads for the preview: enough to scale down from, never
// the whole of a huge picture.
constexpr QSize kReadClip(1024, 1024);

}  // namespace

TPicturePreview::TPicturePreview(QWidget* parent)
    : QFrame(parent), picture_(new QLabel(this)), message_(new QLabel(this)) {
    setObjectName(QStringLiteral("PicturePreview"));
    setAccessibleName(tr("Picture preview"));
    picture_->setObjectName(QStringLiteral("PreviewPicture"));
    picture_->setFixedSize(kArea);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setFrameShape(QFrame::StyledPanel);
    message_->setObjectName(QStringLiteral("PreviewMessage"));
    message_->setTextFormat(Qt::PlainText);  // a loader's reason is never markup
    message_->setWordWrap(true);
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message_->setFixedWidth(kArea.width());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(picture_);
    column->addWidget(message_);
    column->addStretch();
}

void TPicturePreview::ShowPicture(const QString& path) {
    path_ = path;
    picture_->clear();
    message_->clear();
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        path_.clear();
        return;
    }
    const LoadedPicture loaded = LoadPicture(path, kReadClip);
    if (!loaded.ok()) {
        message_->setText(loaded.error);
        return;
    }
    QPixmap shown = QPixmap::fromImage(loaded.preview);
    if (shown.width() > kArea.width() || shown.height() > kArea.height()) {
        shown = shown.scaled(kArea, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    picture_->setPixmap(shown);
    message_->setText(tr("%1 x %2 pixels").arg(loaded.size.width()).arg(loaded.size.height()));
}

bool TPicturePreview::HasPicture() const {
    return !picture_->pixmap().isNull();
}

QString TPicturePreview::Message() const {
    return message_->text();
}

void AddPicturePreview(QFileDialog& dialog) {
    // Only Qt's own dialog takes a widget of ours.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    auto* preview = new TPicturePreview(&dialog);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        // Beside the file list, which stands in the grid's second row.
        grid->addWidget(preview, 1, grid->columnCount(), 1, 1, Qt::AlignTop);
    } else if (dialog.layout()) {
        dialog.layout()->addWidget(preview);
    }
    QObject::connect(&dialog, &QFileDialog::currentChanged, preview, &TPicturePreview::ShowPicture);
}

}  // namespace tw
