#pragma once
// The form wizard: writes a FORM element with its ACTION, METHOD and TARGET, an empty line
// for the form's fields between the tags. A tag dialog; its layout is Unit_frmFormWiz.ui.

#include <memory>

#include "markup/FormMarkup.h"
#include "markup/TagDialog.h"

namespace Ui {
class TfrmFormWiz;
}

namespace tw {

class TfrmFormWiz : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmFormWiz(QWidget* parent = nullptr);
    ~TfrmFormWiz() override;

    FormFields Fields() const;
    void rbtnOkayClick() override;
    void FormShow() {}  // nothing to refresh: the fields are kept as they are

  private:
    std::unique_ptr<Ui::TfrmFormWiz> ui_;
};

}  // namespace tw
