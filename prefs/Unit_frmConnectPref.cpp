// The connection preferences window. Its layout and captions live in Unit_frmConnectPref.ui;
// the time-out list, the look of the fields and what a save writes come from
// ConnectionSettings.
#include "prefs/Unit_frmConnectPref.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>

#include "prefs/ConnectionSettings.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "ui_Unit_frmConnectPref.h"

namespace tw {

namespace {

// A stored value into an edit; an absent key leaves the edit as it was.
void fill(QLineEdit* edit, const QString& key) {
    const QString value = ReadSetting(kSettingsSection, key);
    if (value != kNotAvailable) {
        edit->setText(value);
    }
}

// The look of the style in use, with "*" standing for each character of a password.
class StarPasswordStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_LineEdit_PasswordCharacter) {
            return '*';
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

TfrmConnectPref::TfrmConnectPref(QWidget* parent)
    : TPrefsWindow(parent), ui_(std::make_unique<Ui::TfrmConnectPref>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("frmConnectPref"));

    // Navy window, white label and group texts.
    QPalette navy = palette();
    navy.setColor(QPalette::Window, QColor(0x00, 0x00, 0x80));
    navy.setColor(QPalette::WindowText, Qt::white);
    setPalette(navy);
    setAutoFillBackground(true);
    for (QCheckBox* box : {ui_->CheckBox1, ui_->ckauthentication}) {
        QPalette white = box->palette();
        white.setColor(QPalette::WindowText, Qt::white);
        white.setColor(QPalette::ButtonText, Qt::white);
        box->setPalette(white);
    }
    // Passwords show a "*" for each character.
    auto* stars = new StarPasswordStyle();
    stars->setParent(this);
    for (QLineEdit* edit : {ui_->txtProxyPass, ui_->txtPass}) {
        edit->setStyle(stars);
    }

    SetupButtons(ui_->rbtnOkay, ui_->rbtnCancel);
    connect(ui_->CheckBox1, &QCheckBox::toggled, this, &TfrmConnectPref::CheckBox1Click);
    connect(ui_->ckauthentication, &QCheckBox::toggled, this,
            &TfrmConnectPref::ckauthenticationClick);
    connect(ui_->rbtnOkay, &QPushButton::clicked, this, &TfrmConnectPref::rbtnOkayClick);
    connect(ui_->rbtnCancel, &QPushButton::clicked, this, &TfrmConnectPref::rbtnCancelClick);

    // Before the first showing: the default time-out, both groups off.
    ui_->cboTimeout->addItems(TimeoutItems());
    ui_->cboTimeout->setCurrentText(TimeoutItemText(kNotAvailable));
    setGroupLook(proxyEdits(), false);
    setGroupLook(authEdits(), false);
}

TfrmConnectPref::~TfrmConnectPref() = default;

QList<QLineEdit*> TfrmConnectPref::proxyEdits() const {
    return {ui_->EditProxy, ui_->EditProxyPort, ui_->txtProxyUserid, ui_->txtProxyPass};
}

QList<QLineEdit*> TfrmConnectPref::authEdits() const {
    return {ui_->txtPort, ui_->txtUserid, ui_->txtPass};
}

void TfrmConnectPref::setGroupLook(const QList<QLineEdit*>& edits, bool checked) {
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    const FieldLook look = GroupFieldLook(checked, window);
    for (QLineEdit* edit : edits) {
        edit->setEnabled(look.enabled);
        QPalette colours = edit->palette();
        colours.setColor(QPalette::Base, look.base);  // every colour group
        edit->setPalette(colours);
    }
}

void TfrmConnectPref::CheckBox1Click() {
    setGroupLook(proxyEdits(), ui_->CheckBox1->isChecked());
}

void TfrmConnectPref::ckauthenticationClick() {
    setGroupLook(authEdits(), ui_->ckauthentication->isChecked());
}

void TfrmConnectPref::FormShow() {
    ui_->cboTimeout->clear();
    ui_->cboTimeout->addItems(TimeoutItems());
    ui_->cboTimeout->setCurrentText(
        TimeoutItemText(ReadSetting(kSettingsSection, setting::kTimeout)));

    ui_->CheckBox1->setChecked(ReadSetting(kSettingsSection, setting::kProxyUse) ==
                               QLatin1String("y"));
    CheckBox1Click();
    fill(ui_->EditProxy, setting::kProxy);
    fill(ui_->EditProxyPort, setting::kProxyPort);
    fill(ui_->txtProxyUserid, setting::kProxyUserid);
    fill(ui_->txtProxyPass, setting::kProxyPass);

    ui_->ckauthentication->setChecked(ReadSetting(kSettingsSection, setting::kAuthUse) ==
                                      QLatin1String("y"));
    ckauthenticationClick();
    fill(ui_->txtPort, setting::kAPort);
    fill(ui_->txtUserid, setting::kAUserid);
    fill(ui_->txtPass, setting::kAPass);
}

void TfrmConnectPref::rbtnOkayClick() {
    ConnectionFields fields;
    fields.timeout = ui_->cboTimeout->currentText();
    fields.proxyUse = ui_->CheckBox1->isChecked();
    fields.proxy = ui_->EditProxy->text();
    fields.proxyPort = ui_->EditProxyPort->text();
    fields.proxyUserid = ui_->txtProxyUserid->text();
    fields.proxyPass = ui_->txtProxyPass->text();
    fields.authUse = ui_->ckauthentication->isChecked();
    fields.aport = ui_->txtPort->text();
    fields.auserid = ui_->txtUserid->text();
    fields.apass = ui_->txtPass->text();

    // A port that is not a number stops the writes before anything is written.
    StoreAndClose(kSettingsSection, [&] { return ConnectionSettingWrites(fields); });
}

void TfrmConnectPref::rbtnCancelClick() {
    close();
}

}  // namespace tw
