#pragma once
// The font tag dialog: writes a FONT pair with the chosen face, size and colour at the caret
// of the active document. Made when first needed, shown on demand without blocking; its
// fields keep their values between showings.

#include <memory>

#include "markup/TagDialog.h"

namespace Ui {
class TfrmFont;
}

namespace tw {

class TfrmFont : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmFont(QWidget* parent = nullptr);
    ~TfrmFont() override;

    // --- handlers ---
    void rBtnFOkayClick() { rbtnOkayClick(); }
    void rbtnOkayClick() override;

  private:
    std::unique_ptr<Ui::TfrmFont> ui_;
};

}  // namespace tw
