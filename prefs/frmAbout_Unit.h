#pragma once
// The about box: the program's version, the credits, and the computer's physical memory
// (a pie gauge of the share free, the free and the total amount), refreshed each time the box
// is shown. Its two links open the product's web site and a mail to its maker. Created once at
// start-up, shown on demand and never modal.

#include <QString>

#include <functional>
#include <memory>

#include "prefs/MemoryStatus.h"
#include "prefs/PrefsWindow.h"

namespace Ui {
class TfrmAbout;
}

namespace tw {

class TfrmAbout : public TPrefsWindow {
    Q_OBJECT
  public:
    explicit TfrmAbout(QWidget* parent = nullptr);
    ~TfrmAbout() override;

    // The program's version text, the caption of lblCurrVs (kProgramVersion).
    QString VersionText() const;

    // Where the memory figures come from (this computer's unless a test says otherwise).
    void SetMemorySource(std::function<MemoryStatus()> source) { memory_ = std::move(source); }

    // --- handlers ---
    void lblURLClick();    // the product's web site
    void lblEmailClick();  // a mail to the maker

  protected:
    // Refreshes the memory figures.
    void FormShow() override;
    // Repaints the main window.
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::unique_ptr<Ui::TfrmAbout> ui_;
    std::function<MemoryStatus()> memory_ = ReadMemoryStatus;
};

}  // namespace tw
