#include "markup/Unit_frmFont.h"

namespace tw {

TfrmFont::TfrmFont(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmFont"));
    setWindowTitle(QStringLiteral("Tagwright - Font Tag"));
}

}  // namespace tw
