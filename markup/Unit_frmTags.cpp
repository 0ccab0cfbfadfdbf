/*
 * Builds a tree widget from TagTree(), whose nodes nest to any depth, and collapses it so only the
 * top level shows. Mouse presses on the tree's viewport pass through eventFilter. A right-button
 * press or double press is swallowed before the tree sees it, so the selection stays as it was,
 * and goes to RzTreeView1MouseDown. That method inserts the first selected item's text through
 * InsertStep into the target's source. Presses of other buttons reach the tree as usual.
 */
#include "markup/Unit_frmTags.h"

#include <QMouseEvent>
#include <QPalette>
#include <QTreeWidget>

#include "markup/InsertMarkup.h"
#include "markup/TagTreeData.h"
#include "ui_Unit_frmTags.h"

namespace tw {

namespace {

// Recurses, so nodes nest to any depth; each item is owned by its parent item.
void AddNodes(QTreeWidgetItem* parent, const std::vector<TagTreeNode>& nodes) {
    for (const TagTreeNode& node : nodes) {
        auto* item = new QTreeWidgetItem(parent, QStringList(node.text));
        AddNodes(item, node.children);
    }
}

}  // namespace

TfrmTags::TfrmTags(QWidget* parent) : TTagDialog(parent), ui_(std::make_unique<Ui::TfrmTags>()) {
    ui_->setupUi(this);
    // Stays on top; the system menu is its only border icon.
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    QTreeWidget* tree = ui_->RzTreeView1;
    for (const TagTreeNode& node : TagTree()) {
        auto* item = new QTreeWidgetItem(tree, QStringList(node.text));
        AddNodes(item, node.children);
    }
    tree->collapseAll();
    // The selection is framed in the button-shadow colour.
    tree->setStyleSheet(QStringLiteral("QTreeView::item:selected { border: 1px solid %1; }")
                            .arg(palette().color(QPalette::Dark).name()));
    // Mouse presses reach the viewport, not the tree widget itself, so the filter sits there.
    tree->viewport()->installEventFilter(this);
}

TfrmTags::~TfrmTags() = default;

QTreeWidget* TfrmTags::Tree() const {
    return ui_->RzTreeView1;
}

void TfrmTags::RzTreeView1MouseDown(Qt::MouseButton button) {
    if (button != Qt::RightButton) {
        return;
    }
    // The inserted text comes from the selection, not from the item under the pointer.
    const QList<QTreeWidgetItem*> selected = ui_->RzTreeView1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    InsertStep(Target().source, selected.first()->text(0));
}

bool TfrmTags::eventFilter(QObject* watched, QEvent* event) {
    if ((event->type() == QEvent::MouseButtonPress ||
         event->type() == QEvent::MouseButtonDblClick) &&
        watched == ui_->RzTreeView1->viewport()) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // The right button inserts (each press of a quick double press too) and leaves
            // the selection as it was.
            RzTreeView1MouseDown(mouse->button());
            return true;
        }
    }
    return TTagDialog::eventFilter(watched, event);
}

}  // namespace tw
