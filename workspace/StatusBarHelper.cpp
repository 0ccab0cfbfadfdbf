// Placeholder: the panels land with the editor adapter.
#include "workspace/StatusBarHelper.h"

#include <QLabel>

namespace tw {

// Creates one label for each entry of panels_, each owned by the bar and added in index order.
TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    for (auto*& panel : panels_) {
        panel = new QLabel(this);
        addWidget(panel);
    }
}
QString TStatusBar::PanelText(int panel) const { return panels_[panel]->text(); }
// Setting only a changed text leaves an unchanged label untouched.
void TStatusBar::SetPanelText(int panel, const QString& text) {
    if (panels_[panel]->text() != text) {
        panels_[panel]->setText(text);
    }
}
// Does nothing with its arguments.
void StatusBarHelper(TStatusBar&, TDCMemo&, int) {}

}  // namespace tw
