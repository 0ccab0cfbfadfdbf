#pragma once
// The text area dialog: writes a TEXTAREA element with its NAME, COLS, ROWS and WRAP and the
// content typed into the dialog between the tags. A tag dialog; its layout is
// Unit_frmTextArea.ui.

#include <memory>

#include "markup/FormMarkup.h"
#include "markup/TagDialog.h"

namespace Ui {
class TfrmTextArea;
}

namespace tw {

class TfrmTextArea : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmTextArea(QWidget* parent = nullptr);
    ~TfrmTextArea() override;

    TextAreaFields Fields() const;
    void RbtnOkayClick();
    void rbtnOkayClick() override { RbtnOkayClick(); }

  private:
    std::unique_ptr<Ui::TfrmTextArea> ui_;
};

}  // namespace tw
