#pragma once
// The Custom page of the tag toolbar: up to fifteen buttons of the user's own, each with a
// caption of at most four characters, a hint and a stored text it inserts when clicked. The
// "+" button uncovers the next free slot, a right-click on a slot opens the custom button
// dialog (TfrmCBtn) for it, and the definitions live in the settings store, so they come back
// at every start. The same controller wires the script date button of the Javascript page.

#include <QObject>
#include <QString>

class QToolButton;

namespace tw {

class TDCMemo;
class TTagToolbar;
class TfrmCBtn;

// Number of custom button slots on the Custom page.
inline constexpr int kCustomButtonCount = 15;

// The control name of slot n (1 to 15), "tbtnCustom1_" + n; it is also the caption's key.
QString CustomButtonName(int n);
// The keys of a slot's hint and text, from its control name.
QString CustomButtonHintKey(const QString& name);
QString CustomButtonTextKey(const QString& name);

// The name a screen reader gives slot n: its hint, or its caption when the hint is empty or
// absent ("n/a"), or "Custom Button n" when both are empty.
QString CustomButtonAccessibleName(int n, const QString& caption, const QString& hint);

// The message when all fifteen slots are in use.
extern const QString kCustomButtonsMaximum;
// The message of the help button on the Custom page.
extern const QString kCustomButtonsHelp;

class TCustomButtons : public QObject {
    Q_OBJECT
  public:
    // Connects the Custom page and the script date button of `toolbar` to `dialog` and to the
    // document shown in `view`. The toolbar, dialog and view outlive this object.
    TCustomButtons(TTagToolbar& toolbar, TfrmCBtn& dialog, TDCMemo& view,
                   QObject* parent = nullptr);

    // The control name of the slot the dialog works on ("tbtnCustom1_3"); empty at start.
    const QString& CurrentCustomButton() const { return current_; }

    // Shows every slot with a stored caption, with that caption and its stored hint (as tool
    // tip and, see CustomButtonAccessibleName, as accessible name). It never hides a slot and
    // never clears a caption. Runs at start and whenever a definition is stored.
    void process_custom_buttons();

    // "+": uncovers the first hidden slot as "?" and makes it the current one; the dialog
    // opens for slot 1 only. With all fifteen in use: the maximum message.
    void ToolbarButton972Click();
    // The help button of the Custom page.
    void tbtnC1helpClick();
    // A left click on slot n inserts its stored text (nothing when it has none).
    void tbtnCustom1_NClick(int n);
    // A right press on slot n opens the dialog for it, or retargets the shown dialog.
    void tbtnCustom1_NMouseDown(int n, Qt::MouseButton button);
    // The script date block, on the document shown in the view.
    void tbtnJSdateClick();

  private:
    QToolButton* slot(int n) const;
    TTagToolbar& toolbar_;
    TfrmCBtn& dialog_;
    TDCMemo& view_;
    QString current_;  // CurrentCustomButton
};

}  // namespace tw
