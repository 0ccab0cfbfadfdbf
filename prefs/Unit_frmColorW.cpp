#include "prefs/Unit_frmColorW.h"

namespace tw {

TfrmColorW::TfrmColorW(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmColorW"));
    setWindowTitle(QStringLiteral("Tagwright - Color Wheel"));
}

}  // namespace tw
