#pragma once
// The drop-down list dialog: writes a SELECT element with its NAME and SIZE and a number of
// empty OPTION lines. An OPTION count that is no number is reported and nothing is written;
// the dialog stays open. A tag dialog; its layout is Unit_frmFCombo.ui.

#include <memory>

#include "markup/FormMarkup.h"
#include "markup/TagDialog.h"

namespace Ui {
class TfrmFCombo;
}

namespace tw {

class TfrmFCombo : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmFCombo(QWidget* parent = nullptr);
    ~TfrmFCombo() override;

    ComboFields Fields() const;
    void rbtnOkayClick() override;
    void FormShow();  // the focus goes to the name field

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TfrmFCombo> ui_;
};

}  // namespace tw
