#pragma once
// The radio button and check box dialog: writes an INPUT of TYPE "Radio" when its caption
// speaks of a radio button, "Checkbox" otherwise. The "Option Box" and "Check Box" buttons
// both open it, each setting the caption and leaving the fields as they were. A tag dialog;
// its layout is Unit_frmFRadioCk.ui.

#include <memory>

#include "markup/FormMarkup.h"
#include "markup/TagDialog.h"

namespace Ui {
class TfrmFRadioCk;
}

namespace tw {

class TfrmFRadioCk : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmFRadioCk(QWidget* parent = nullptr);
    ~TfrmFRadioCk() override;

    // The openers: the caption chooses what Okay writes.
    void tbtnOptionBoxClick();
    void tbtnCheckboxClick();
    // A tag toolbar button is about to open `windowClass`; prepares this dialog when it is
    // the one (`control` is the button's name).
    void OpenedFrom(const QString& windowClass, const QString& control);

    RadioCheckFields Fields() const;
    void RbtnOkayClick();
    void rbtnOkayClick() override { RbtnOkayClick(); }

  private:
    std::unique_ptr<Ui::TfrmFRadioCk> ui_;
};

}  // namespace tw
