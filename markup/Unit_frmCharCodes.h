#pragma once
// The character code window: a list of character codes; Okay writes the one last clicked
// as a numeric character reference ("&#65;") followed by a space. It shares the tag dialogs'
// target but not their frame: it does not stay on top, and only Cancel changes colour under
// the mouse. Its layout is Unit_frmCharCodes.ui.

#include <QString>

#include <memory>

#include "markup/TagDialog.h"

namespace Ui {
class TfrmCharMap;
}

namespace tw {

class TfrmCharMap : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmCharMap(QWidget* parent = nullptr);
    ~TfrmCharMap() override;

    // The list entry in `row`, its control character included ("9: [tab]" and a tab).
    QString Entry(int row) const;

    void FormCreate();  // fills the list
    void ListBox1Click();
    void rbtnOkayClick() override;

  private:
    std::unique_ptr<Ui::TfrmCharMap> ui_;
    QString chosen_;
};

}  // namespace tw
