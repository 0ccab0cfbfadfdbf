#include "markup/Unit_InsertImage.h"

namespace tw {

TfrmInsertImage::TfrmInsertImage(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmInsertImage"));
    setWindowTitle(QStringLiteral("Tagwright - Insert Image"));
}

}  // namespace tw
