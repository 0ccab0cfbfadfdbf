#include "tools/Unit_frmClipbrd.h"

namespace tw {

TfrmClipbrd::TfrmClipbrd(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmClipbrd"));
    setWindowTitle(QStringLiteral("Tagwright - Clipboard History"));
}

}  // namespace tw
