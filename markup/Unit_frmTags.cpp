#include "markup/Unit_frmTags.h"

namespace tw {

TfrmTags::TfrmTags(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmTags"));
    setWindowTitle(QStringLiteral("Tagwright - Tag Treeview"));
}

}  // namespace tw
