// The general preferences window. Its layout and captions live in Unit_frmPref.ui; what is
// stored and applied comes from GeneralSettings.
#include "prefs/Unit_frmPref.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Prompts.h"
#include "prefs/BackColorBox.h"
#include "prefs/GeneralSettings.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "ui_Unit_frmPref.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

TfrmPref::TfrmPref(QWidget* parent)
    : TPrefsWindow(parent, Qt::WindowStaysOnTopHint), ui_(std::make_unique<Ui::TfrmPref>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("frmPref"));
    QPalette silver = palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(silver);
    setAutoFillBackground(true);

    SetupButtons(ui_->rbtnOkay, ui_->rbtnCancel);
    connect(ui_->Button1, &QPushButton::clicked, this, &TfrmPref::Button1Click);
    connect(ui_->rbtnOkay, &QPushButton::clicked, this, &TfrmPref::rbtnOkayClick);
    connect(ui_->rbtnCancel, &QPushButton::clicked, this, &TfrmPref::rbtnCancelClick);
}

TfrmPref::~TfrmPref() = default;

void TfrmPref::FormShow() {
    const QString folder = ReadSetting(kSettingsSection, setting::kStartupDir);
    if (folder != kNotAvailable) {
        ui_->EditStartupdir->setText(folder);
    }
    const bool yes = ReadSetting(kSettingsSection, setting::kDrawGutter) == QLatin1String("y");
    (yes ? ui_->radioYesGutter : ui_->radioNoGutter)->setChecked(true);
    const EditorAssist assist = ReadEditorAssist();
    ui_->ckMarkFindings->setChecked(assist.markFindings);
    ui_->ckCloseTags->setChecked(assist.closeTags);
    ui_->ckCompletion->setChecked(assist.complete);
    ui_->ckMatchTag->setChecked(assist.matchTag);
    ui_->ckLowerCase->setChecked(assist.lowerCase);
    ui_->ckReopenSession->setChecked(ReadSetting(kSettingsSection, setting::kReopenSession) ==
                                     QLatin1String("y"));
    // The list starts at the background the editor has (a colour kept from the last run
    // included), so that Okay for another choice does not turn it white; after that it keeps
    // the user's last choice.
    if (!colourTaken_ && view_) {
        colourTaken_ = true;
        ui_->RzcboColor->SelectColor(view_->Color());
    }
}

void TfrmPref::Button1Click() {
    PromptsOver over(this);
    const QString folder = Prompts::get().chooseFolder(
        QStringLiteral("Select Starting Directory for Tagwright"), ui_->EditStartupdir->text());
    if (!folder.isEmpty()) {
        ui_->EditStartupdir->setText(folder);
    }
}

void TfrmPref::rbtnOkayClick() {
    const QColor colour = ui_->RzcboColor->SelectedColor();
    const bool drawGutter = ui_->radioYesGutter->isChecked();
    // The editor takes the choices at once; the settings keep them for the next start.
    if (view_) {
        const GutterLook gutter = GutterLookFor(drawGutter);
        view_->SetColor(colour);
        view_->SetGutterBrushColor(gutter.brush);
        view_->SetGutterLineColor(gutter.line);
    }
    // The writing help: stored beside the rest, applied at once.
    const EditorAssist stored = ReadEditorAssist();
    EditorAssist assist;
    assist.markFindings = ui_->ckMarkFindings->isChecked();
    assist.closeTags = ui_->ckCloseTags->isChecked();
    assist.complete = ui_->ckCompletion->isChecked();
    assist.matchTag = ui_->ckMatchTag->isChecked();
    assist.lowerCase = ui_->ckLowerCase->isChecked();
    if (applyAssist_) {
        applyAssist_(assist);
    }
    StoreAndClose(kSettingsSection, [&] {
        SettingWrites writes =
            GeneralSettingWrites(ui_->EditStartupdir->text(), colour, drawGutter);
        writes += EditorAssistChanges(stored, assist);
        // Written only when changed: with the choice left off, the settings stay as they were.
        const bool reopen = ui_->ckReopenSession->isChecked();
        if (reopen !=
            (ReadSetting(kSettingsSection, setting::kReopenSession) == QLatin1String("y"))) {
            writes << SettingWrite{setting::kReopenSession,
                                   reopen ? QStringLiteral("y") : QString()};
        }
        return writes;
    });
}

void TfrmPref::rbtnCancelClick() {
    close();
}

void TfrmPref::FormClose() {
    RepaintOwner();
}

}  // namespace tw
