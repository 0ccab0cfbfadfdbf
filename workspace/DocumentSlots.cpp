// Placeholder: the slots land with the document commands.
#include "workspace/DocumentSlots.h"

#include <QTabBar>

#include "workspace/EditorAdapter.h"

namespace tw {

// Each of the four tab hints starts as a single space, the hint the first tab has at start; the
// view, the buffers, the tab bar and the status bar are only referred to, never owned.
TDocumentSlots::TDocumentSlots(TDCMemo& view, std::array<TMemoSource*, kSlots> sources,
                               QTabBar& tabs, TStatusBar& statusBar, QObject* parent)
    : QObject(parent), view_(view), sources_(sources), tabs_(tabs), statusBar_(statusBar),
      tabHints_{" ", " ", " ", " "} {}
int TDocumentSlots::TabCount() const { return tabs_.count(); }
int TDocumentSlots::ActiveTab() const { return tabs_.currentIndex(); }
QString TDocumentSlots::TabCaption(int i) const { return tabs_.tabText(i); }
void TDocumentSlots::SetTabCaption(int i, const QString& caption) { tabs_.setTabText(i, caption); }
int TDocumentSlots::AppendTab(const QString& caption) { return tabs_.addTab(caption); }
void TDocumentSlots::DeleteTab(int i) { tabs_.removeTab(i); }
// This is the buffer the view last attached, so after SetActiveTab without SelectSlot it can
// belong to a different slot than ActiveTab.
TMemoSource* TDocumentSlots::ActiveSource() const { return view_.MemoSource(); }
void TDocumentSlots::SelectSlot(int i) {
    view_.AttachSource(Source(i));
    activeFileName_ = tabHints_[i];
}

}  // namespace tw
