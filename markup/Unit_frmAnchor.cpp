#include "markup/Unit_frmAnchor.h"

namespace tw {

TfrmAnchor::TfrmAnchor(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmAnchor"));
    setWindowTitle(QStringLiteral("Tagwright - Add an Anchor (HTML Link)"));
}

}  // namespace tw
