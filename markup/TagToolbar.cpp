// Placeholder: the pages and their buttons land with the tag toolbar.
#include "markup/TagToolbar.h"

#include <QTabWidget>

namespace tw {

TTagToolbar::TTagToolbar(TDCMemo& view, QWidget* parent)
    : QToolBar(parent), view_(view), pages_(new QTabWidget(this)) {
    setObjectName("Toolbar972");
    pages_->setObjectName("Page95Control2");
    addWidget(pages_);
}
void TTagToolbar::ShowPage(const QString&) {}

}  // namespace tw
