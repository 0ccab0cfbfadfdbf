#include "prefs/frmAbout_Unit.h"

namespace tw {

TfrmAbout::TfrmAbout(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Tagwright"));
}

}  // namespace tw
