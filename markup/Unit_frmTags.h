#pragma once
// The tag tree window: a fixed tree of HTML tags, attributes and ASP snippets. A press of the
// right mouse button anywhere in the tree inserts the text of the selected node (the press
// does not select) and moves the caret one column on; the window stays open. It shares the
// tag dialogs' target and stays on top, but has no Okay or Cancel. Its layout is
// Unit_frmTags.ui; the nodes come from TagTreeData.h.

#include <memory>

#include "markup/TagDialog.h"

class QTreeWidget;

namespace Ui {
class TfrmTags;
}

namespace tw {

class TfrmTags : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmTags(QWidget* parent = nullptr);
    ~TfrmTags() override;

    QTreeWidget* Tree() const;
    void RzTreeView1MouseDown(Qt::MouseButton button);
    void rbtnOkayClick() override {}  // no Okay: the right mouse button inserts

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<Ui::TfrmTags> ui_;
};

}  // namespace tw
