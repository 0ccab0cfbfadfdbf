#include "prefs/Unit_frmPref.h"

namespace tw {

TfrmPref::TfrmPref(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmPref"));
    setWindowTitle(QStringLiteral("Tagwright - Preferences"));
}

}  // namespace tw
