// The Custom page of the tag toolbar and the script date button.
#include "markup/CustomButtons.h"

#include <QToolButton>

#include "base/PlainText.h"
#include "base/Prompts.h"
#include "markup/InsertMarkup.h"
#include "markup/ScriptDate.h"
#include "markup/TagToolbar.h"
#include "markup/Unit_frmCBtn.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {}  // namespace

// Shown by the "+" button when no hidden slot is left.
const QString kCustomButtonsMaximum =
    QStringLiteral("Sorry, 15 custom functions is the current maximum.");
const QString kCustomButtonsHelp =
    QStringLiteral("To add a new button, click the green \"+\" button.") + QStringLiteral("\n\r") +
    QStringLiteral("To edit a button, right-click the button.");

// For n = 3 the name is "tbtnCustom1_3", the hint key is "tbtnCustom1_3h" and the text key is
// "tbtnCustom1_3t".
QString CustomButtonName(int n) {
    return QStringLiteral("tbtnCustom1_%1").arg(n);
}
QString CustomButtonHintKey(const QString& name) {
    return name + QLatin1Char('h');
}
QString CustomButtonTextKey(const QString& name) {
    return name + QLatin1Char('t');
}

// kNotAvailable counts as empty, so the order is the hint, then the caption, then the numbered
// fallback.
QString CustomButtonAccessibleName(int n, const QString& caption, const QString& hint) {
    if (!hint.isEmpty() && hint != kNotAvailable) {
        return hint;
    }
    if (!caption.isEmpty() && caption != kNotAvailable) {
        return caption;
    }
    return QStringLiteral("Custom Button %1").arg(n);
}

TCustomButtons::TCustomButtons(TTagToolbar& toolbar, TfrmCBtn& dialog, TDCMemo& view,
                               QObject* parent)
    : QObject(parent), toolbar_(toolbar), dialog_(dialog), view_(view) {
    // The toolbar may return null for any of these buttons; only the buttons that exist are
    // connected.
    if (QToolButton* add = toolbar_.AddButton()) {
        connect(add, &QToolButton::clicked, this, &TCustomButtons::ToolbarButton972Click);
    }
    if (QToolButton* help = toolbar_.CustomHelpButton()) {
        connect(help, &QToolButton::clicked, this, &TCustomButtons::tbtnC1helpClick);
    }
    if (QToolButton* date = toolbar_.JSDateButton()) {
        connect(date, &QToolButton::clicked, this, &TCustomButtons::tbtnJSdateClick);
    }
    for (int n = 1; n <= kCustomButtonCount; ++n) {
        if (QToolButton* button = slot(n)) {
            // n is captured by value, so each slot's click reports its own number.
            connect(button, &QToolButton::clicked, this, [this, n] { tbtnCustom1_NClick(n); });
        }
    }
    // Right presses arrive from the toolbar as a signal carrying the slot number, not as a
    // QToolButton signal.
    connect(&toolbar_, &TTagToolbar::customButtonRightPressed, this,
            [this](int n) { tbtnCustom1_NMouseDown(n, Qt::RightButton); });
}

QToolButton* TCustomButtons::slot(int n) const {
    return toolbar_.CustomButton(n);
}

void TCustomButtons::process_custom_buttons() {
    for (int n = 1; n <= kCustomButtonCount; ++n) {
        QToolButton* button = slot(n);
        const QString name = CustomButtonName(n);
        const QString caption = ReadSetting(kSettingsSection, name);
        // A slot with no stored caption is skipped, so its visibility and text stay as they were.
        if (!button || caption == kNotAvailable) {
            continue;
        }
        button->setText(caption);
        button->setVisible(true);
        // A missing hint shows as "n/a", like any other stored value.
        const QString hint = ReadSetting(kSettingsSection, CustomButtonHintKey(name));
        // A hint of "n/a" is shown as that text, not suppressed.
        SetPlainToolTip(*button, hint);  // a settings value, shown as written
        button->setAccessibleName(CustomButtonAccessibleName(n, caption, hint));
    }
}

void TCustomButtons::ToolbarButton972Click() {
    for (int n = 1; n <= kCustomButtonCount; ++n) {
        QToolButton* button = slot(n);
        // Visible slots are skipped; the first hidden slot from 1 up is taken, and reaching the
        // end of the loop means all fifteen are visible.
        if (!button || !button->isHidden()) {
            continue;
        }
        // Nothing is stored until the caption is edited or Okay is pressed.
        button->setText(QStringLiteral("?"));
        button->setVisible(true);
        // Keeps an accessible name already set by process_custom_buttons.
        if (button->accessibleName().isEmpty()) {
            button->setAccessibleName(CustomButtonAccessibleName(n, QString(), QString()));
        }
        // The dialog learns which slot it edits through CurrentCustomButton.
        current_ = CustomButtonName(n);
        // For slots 2 to 15 the slot only becomes current; the dialog is not opened.
        if (n == 1) {
            dialog_.ShowAndRaise();
        }
        return;
    }
    Prompts::get().message(kCustomButtonsMaximum);
}

void TCustomButtons::tbtnC1helpClick() {
    Prompts::get().message(kCustomButtonsHelp);
}

void TCustomButtons::tbtnCustom1_NClick(int n) {
    // Numbers outside 1 to 15 do nothing.
    if (n < 1 || n > kCustomButtonCount) {
        return;
    }
    const QString text = ReadSetting(kSettingsSection, CustomButtonTextKey(CustomButtonName(n)));
    // A missing text reads as "n/a", which means nothing is stored and nothing is inserted.
    if (text == kNotAvailable) {
        return;
    }
    // The stored text goes into whatever source is active at click time, as written.
    InsertStepAsWritten(ActiveSourceOf(view_), text);
}

void TCustomButtons::tbtnCustom1_NMouseDown(int n, Qt::MouseButton button) {
    if (button != Qt::RightButton || n < 1 || n > kCustomButtonCount) {
        return;
    }
    // Retargets a dialog that is already shown without refilling its fields.
    current_ = CustomButtonName(n);
    dialog_.ShowAndRaise();
}

void TCustomButtons::tbtnJSdateClick() {
    // With no document shown the button does nothing.
    TMemoSource* doc = view_.MemoSource();
    if (!doc) {
        return;
    }
    // The editor's search errors (a marked-block scope with no block marked) are answers of
    // the search, shown where "not found" is shown; nothing is thrown.
    InsertScriptDate(*doc);
}

}  // namespace tw
