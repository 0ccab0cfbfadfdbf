#pragma once
// The New Page wizard: a title and five page colours, shown on four sample labels as they
// change; Okay writes a page skeleton whose BODY tag carries the colours at the caret of the
// active document, then gives the editor the focus. A tag dialog; its layout is
// Unit_frmNPWizard.ui.

#include <memory>

#include "markup/PageTemplate.h"
#include "markup/TagDialog.h"

class QLabel;

namespace Ui {
class TfrmNPWizard;
}

namespace tw {

class TColorEdit;

class TfrmNPWizard : public TTagDialog {
    Q_OBJECT
  public:
    explicit TfrmNPWizard(QWidget* parent = nullptr);
    ~TfrmNPWizard() override;

    QString Title() const;
    // The five edits' texts with the colours their samples show.
    PageColors Colors() const;

    // Each colour edit's change: a text that names a colour recolours its samples at once;
    // any other text leaves them as they were (the edit itself reports it when left), and Okay
    // then writes the colour the samples still show.
    void DCEditBackChange();
    void DCEditTextChange();
    void DCEditLinkChange();
    void DCEditVLinkChange();
    void DCEditALinkChange();

    void FormShow();  // Basics page, focus on the title, samples in the current colours
    void rbtnOkayClick() override;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void setSampleText(QLabel* sample, const TColorEdit* edit, QColor& shown);
    std::unique_ptr<Ui::TfrmNPWizard> ui_;
    PageColors shown_;  // the colours the samples show; only their `shown` parts are used
};

}  // namespace tw
