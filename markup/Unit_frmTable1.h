#pragma once
// The table dialog: writes a TABLE opening tag built from its fields, a line break and
// "</TABLE>" at the caret of the active document. Made when first needed, shown on demand
// without blocking; its fields (the align lists and the colour included) keep their values
// between showings.

#include <memory>

#include "markup/TagDialog.h"
#include "markup/TagMarkup.h"

namespace Ui {
class TfrmTable1;
}

namespace tw {

struct FileDialogSpec;

class TfrmTable1 : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmTable1(QWidget* parent = nullptr);
    ~TfrmTable1() override;

    // OpenPictureDialog1: the file dialog behind the background image button.
    static FileDialogSpec OpenPictureDialog1();

    // The field values as the tag builder takes them.
    TableFields Fields() const;

    // --- handlers ---
    void btnOpenFileClick();
    void rBtnOkayClick() { rbtnOkayClick(); }
    void rbtnOkayClick() override;

  private:
    std::unique_ptr<Ui::TfrmTable1> ui_;
};

}  // namespace tw
