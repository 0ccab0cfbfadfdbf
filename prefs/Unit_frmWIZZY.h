#pragma once
// The visual editor window: a placeholder that the user cannot reach (its menu item is
// hidden). A label, an empty picture box and a menu bar whose Options > Exit closes the
// window; Insert > Text and Insert > Picture do nothing yet. Made when first needed.

#include <QMainWindow>

#include <memory>

namespace Ui {
class TfrmWizzy;
}

namespace tw {

class TfrmWizzy : public QMainWindow {
    Q_OBJECT
  public:
    explicit TfrmWizzy(QWidget* parent = nullptr);
    ~TfrmWizzy() override;

    void mnuExit1Click();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    std::unique_ptr<Ui::TfrmWizzy> ui_;
    bool placed_ = false;
};

}  // namespace tw
