#pragma once
// The anchor dialog: builds a link (an A tag with its HREF and TARGET) from a typed or picked
// target and writes it at the caret of the active document. Made when first needed, shown
// on demand without blocking; its fields keep their values between showings.

#include <QString>

#include <memory>

#include "markup/TagDialog.h"

namespace Ui {
class TfrmAnchor;
}

namespace tw {

struct FileDialogSpec;

class TfrmAnchor : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmAnchor(QWidget* parent = nullptr);
    ~TfrmAnchor() override;

    // OpenDialog1: the file dialog behind Browse.
    static FileDialogSpec OpenDialog1();

    // Computes RelativeValue() for ChosenPath() from the active document's file name.
    void process_relative_path();
    QString ChosenPath() const { return chosenPath_; }  // the file last picked
    QString RelativeValue() const { return relativeValue_; }

    // --- handlers ---
    void btnHREFbClick();  // Browse
    void rbtnOkayClick() override;

  private:
    std::unique_ptr<Ui::TfrmAnchor> ui_;
    QString chosenPath_;
    QString relativeValue_;
};

}  // namespace tw
