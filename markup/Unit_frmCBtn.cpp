// The custom button dialog. Its layout, captions, tab order and field limits live in
// Unit_frmCBtn.ui; this class moves values between the fields and the settings store.
#include "markup/Unit_frmCBtn.h"

#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>

#include <exception>

#include "base/DialogFrame.h"
#include "base/Prompts.h"
#include "markup/CustomButtons.h"
#include "markup/TagToolbar.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "ui_Unit_frmCBtn.h"

namespace tw {

namespace {

// Runs a handler that writes settings; a failed write is shown in the error box and ends
// the handler there, so the dialog never hides as if the definition had been stored.
template <typename Fn>
void reportingErrors(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Prompts::get().error(QString::fromUtf8(e.what()));
    }
}

// A stored text keeps CR LF between its lines; the text field works with LF.
QString toFieldText(QString stored) {
    stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    stored.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return stored;
}

QString toStoredText(QString field) {
    return field.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

TfrmCBtn::TfrmCBtn(QWidget* parent) : QWidget(parent), ui_(std::make_unique<Ui::TfrmCBtn>()) {
    ui_->setupUi(this);
    // A window of its own even with a parent: caption, system menu and minimise box.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    CentreOnDesktop(*this);

    connect(ui_->EditBTNtext, &QLineEdit::textEdited, this, &TfrmCBtn::EditBTNtextChange);
    connect(ui_->rbtnOkay, &QPushButton::clicked, this, &TfrmCBtn::rbtnOkayClick);
    connect(ui_->btnCancel, &QPushButton::clicked, this, &TfrmCBtn::btnCancelClick);
    ui_->rbtnOkay->installEventFilter(this);
    ui_->btnCancel->installEventFilter(this);
}

TfrmCBtn::~TfrmCBtn() = default;

void TfrmCBtn::SetToolbar(TTagToolbar* toolbar) {
    if (!toolbar || buttons_) {
        return;
    }
    buttons_ = new TCustomButtons(*toolbar, *this, toolbar->View(), this);
}

void TfrmCBtn::process_custom_buttons() {
    if (buttons_) {
        buttons_->process_custom_buttons();
    }
}

void TfrmCBtn::ShowAndRaise() {
    tw::ShowAndRaise(*this);
}

QString TfrmCBtn::currentKey() const {
    return buttons_ ? buttons_->CurrentCustomButton() : QString();
}

void TfrmCBtn::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A restore from the taskbar is spontaneous; only our own show fills the fields.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TfrmCBtn::FormShow() {
    const QString key = currentKey();
    if (key.isEmpty()) {
        return;
    }
    // A missing key leaves its field as it was when the dialog was last closed.
    const QString caption = ReadSetting(kSettingsSection, key);
    if (caption != kNotAvailable) {
        ui_->EditBTNtext->setText(caption);
    }
    const QString hint = ReadSetting(kSettingsSection, CustomButtonHintKey(key));
    if (hint != kNotAvailable) {
        ui_->EditBTNhint->setText(hint);
    }
    const QString text = ReadSetting(kSettingsSection, CustomButtonTextKey(key));
    if (text != kNotAvailable) {
        ui_->Memo1->setPlainText(toFieldText(text));
    }
}

void TfrmCBtn::EditBTNtextChange() {
    const QString key = currentKey();
    if (key.isEmpty()) {
        return;
    }
    reportingErrors([&] {
        WriteSetting(kSettingsSection, key, ui_->EditBTNtext->text());
        process_custom_buttons();
    });
}

void TfrmCBtn::rbtnOkayClick() {
    const QString key = currentKey();
    if (key.isEmpty()) {
        hide();
        return;
    }
    reportingErrors([&] {
        WriteSetting(kSettingsSection, key, ui_->EditBTNtext->text());
        WriteSetting(kSettingsSection, CustomButtonHintKey(key), ui_->EditBTNhint->text());
        WriteSetting(kSettingsSection, CustomButtonTextKey(key),
                     toStoredText(ui_->Memo1->toPlainText()));
        process_custom_buttons();
        hide();
    });
}

void TfrmCBtn::btnCancelClick() {
    hide();
}

void TfrmCBtn::rbtnOkayMouseEnter() {
    SetFace(ui_->rbtnOkay, Face::Okay);
}
void TfrmCBtn::rbtnOkayMouseLeave() {
    SetFace(ui_->rbtnOkay, Face::Plain);
}
void TfrmCBtn::btnCancelMouseEnter() {
    SetFace(ui_->btnCancel, Face::Cancel);
}
void TfrmCBtn::btnCancelMouseLeave() {
    SetFace(ui_->btnCancel, Face::Plain);
}

bool TfrmCBtn::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::Enter;
    const bool leave = event->type() == QEvent::Leave;
    if (watched == ui_->rbtnOkay) {
        if (enter) {
            rbtnOkayMouseEnter();
        } else if (leave) {
            rbtnOkayMouseLeave();
        }
    } else if (watched == ui_->btnCancel) {
        if (enter) {
            btnCancelMouseEnter();
        } else if (leave) {
            btnCancelMouseLeave();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
