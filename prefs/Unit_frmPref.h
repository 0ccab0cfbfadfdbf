#pragma once
// The general preferences: the folder the file pane opens at start-up, the editor's
// background colour and whether its gutter is drawn silver. Okay stores all three and applies
// the colour and the gutter to the editor view at once. Made when first needed, shown on
// demand and never modal; it stays above other windows and keeps its fields while hidden.

#include <functional>
#include <memory>

#include "settings/EditorAssist.h"

#include "prefs/PrefsWindow.h"

namespace Ui {
class TfrmPref;
}

namespace tw {

class TDCMemo;

class TfrmPref : public TPrefsWindow {
    Q_OBJECT
  public:
    explicit TfrmPref(QWidget* parent = nullptr);
    ~TfrmPref() override;

    // The editor view that Okay applies the colour and the gutter to.
    void SetEditor(TDCMemo* view) { view_ = view; }
    // What Okay calls with the writing help chosen (after storing it).
    void SetAssistApplier(std::function<void(const EditorAssist&)> apply) {
        applyAssist_ = std::move(apply);
    }

    // --- handlers ---
    void Button1Click();     // folder chooser for the start-up folder
    void rbtnOkayClick();    // store, apply, close
    void rbtnCancelClick();  // close, nothing stored

  protected:
    // Fills the folder and the gutter choice from the settings.
    void FormShow() override;
    // Repaints the main window.
    void FormClose() override;

  private:
    std::unique_ptr<Ui::TfrmPref> ui_;
    TDCMemo* view_ = nullptr;
    std::function<void(const EditorAssist&)> applyAssist_;
    bool colourTaken_ = false;  // the colour list has been set from the editor once
};

}  // namespace tw
