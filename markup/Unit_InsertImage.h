#pragma once
// The image dialog: builds an IMG tag from a typed or picked picture and writes it at the
// caret of the active document. Browse shows the picked picture's top-left 90 x 90 pixels,
// unscaled, in a lime frame over a grey fill, and fills in its width and height. Made when
// first needed, shown on demand without blocking; fields and preview keep what the last use
// left.

#include <QString>

#include <memory>

#include "markup/TagDialog.h"

namespace Ui {
class TfrmInsertImage;
}

namespace tw {

struct FileDialogSpec;

class TfrmInsertImage : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmInsertImage(QWidget* parent = nullptr);
    ~TfrmInsertImage() override;

    // OpenPictureDialog1: the file dialog behind Browse.
    static FileDialogSpec OpenPictureDialog1();

    // Computes RelativeValue() for ChosenPath() from the active document's file name.
    void process_relative_path();
    QString ChosenPath() const { return chosenPath_; }  // the picture last picked
    QString RelativeValue() const { return relativeValue_; }

    // --- handlers ---
    void btnBrowseClick();
    void rbtnOkayClick() override;

  private:
    std::unique_ptr<Ui::TfrmInsertImage> ui_;
    QString chosenPath_;
    QString relativeValue_;
};

}  // namespace tw
