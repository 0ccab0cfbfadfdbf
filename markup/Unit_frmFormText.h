#pragma once
// The text box dialog: writes an INPUT of TYPE "TEXT", or "HIDDEN" when Hidden is ticked. The
// "Text Box" and "Hidden Text" buttons both open it, each setting the tick and leaving the
// other fields as they were. A tag dialog; its layout is Unit_frmFormText.ui.

#include <memory>

#include "markup/FormMarkup.h"
#include "markup/TagDialog.h"

namespace Ui {
class TfrmFormText;
}

namespace tw {

class TfrmFormText : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmFormText(QWidget* parent = nullptr);
    ~TfrmFormText() override;

    // The openers: "Text Box" clears Hidden, "Hidden Text" ticks it.
    void tbtnTextboxClick();
    void tbtnHiddenTextClick();
    // A tag toolbar button is about to open `windowClass`; prepares this dialog when it is
    // the one (`control` is the button's name).
    void OpenedFrom(const QString& windowClass, const QString& control);

    TextBoxFields Fields() const;
    void rBtnOkayClick();
    void rbtnOkayClick() override { rBtnOkayClick(); }

  private:
    std::unique_ptr<Ui::TfrmFormText> ui_;
};

}  // namespace tw
