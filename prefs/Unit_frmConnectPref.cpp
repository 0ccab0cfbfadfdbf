#include "prefs/Unit_frmConnectPref.h"

namespace tw {

TfrmConnectPref::TfrmConnectPref(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmConnectPref"));
    setWindowTitle(QStringLiteral("Tagwright - Connection Preferences"));
}

}  // namespace tw
