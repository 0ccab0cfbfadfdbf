#pragma once
// The connection preferences: proxy host, port, user and password, the authentication port,
// user and password, and the connection time-out, each group switched on by its check box.
// It only reads and writes settings; the main window hands the proxy to the HTTP client at the
// next start. Made when first needed, shown on demand and never modal.

#include <memory>

#include "prefs/PrefsWindow.h"

class QLineEdit;

namespace Ui {
class TfrmConnectPref;
}

namespace tw {

class TfrmConnectPref : public TPrefsWindow {
    Q_OBJECT
  public:
    explicit TfrmConnectPref(QWidget* parent = nullptr);
    ~TfrmConnectPref() override;

    // --- handlers ---
    void CheckBox1Click();         // the proxy edits follow their check box
    void ckauthenticationClick();  // the authentication edits follow theirs
    // Checks both ports, then stores every field and closes. A port that is not a number
    // shows why, stores nothing and leaves the window open.
    void rbtnOkayClick();
    void rbtnCancelClick();  // closes, nothing stored

  protected:
    // Fills every field from the settings; an absent key leaves its field as it was.
    void FormShow() override;

  private:
    QList<QLineEdit*> proxyEdits() const;
    QList<QLineEdit*> authEdits() const;
    void setGroupLook(const QList<QLineEdit*>& edits, bool checked);
    std::unique_ptr<Ui::TfrmConnectPref> ui_;
};

}  // namespace tw
