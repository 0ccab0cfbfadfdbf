#pragma once
// The custom button dialog: edits the caption, hint and text of one of the fifteen custom
// buttons of the tag toolbar, and brings the buttons in line with the stored definitions.
// Created once at start-up, shown on demand and never modal; it keeps its fields while
// hidden. The slot it works on is the controller's CurrentCustomButton.

#include <QWidget>

#include <memory>

namespace Ui {
class TfrmCBtn;
}

namespace tw {

class TCustomButtons;
class TTagToolbar;

class TfrmCBtn : public QWidget {
    Q_OBJECT
  public:
    explicit TfrmCBtn(QWidget* parent = nullptr);
    ~TfrmCBtn() override;

    // Sets up the toolbar's Custom page (add, help, the fifteen slots with their clicks and
    // right presses) and its script date button, all working on the document shown in the
    // toolbar's editor view. Call once, before process_custom_buttons.
    void SetToolbar(TTagToolbar* toolbar);
    // The controller of the Custom page (nullptr before SetToolbar).
    TCustomButtons* CustomButtons() const { return buttons_; }

    // Shows every defined button with its stored caption and hint.
    void process_custom_buttons();

    // Shows the dialog, or brings it to the front when it is already shown.
    void ShowAndRaise();

    // --- handlers ---
    void FormShow();           // hidden -> shown: fills the fields from the current slot
    void EditBTNtextChange();  // every edit of the caption: stored at once
    void rbtnOkayClick();
    void btnCancelClick();
    void rbtnOkayMouseEnter();
    void rbtnOkayMouseLeave();
    void btnCancelMouseEnter();
    void btnCancelMouseLeave();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QString currentKey() const;
    std::unique_ptr<Ui::TfrmCBtn> ui_;
    TCustomButtons* buttons_ = nullptr;  // owned as a child
};

}  // namespace tw
