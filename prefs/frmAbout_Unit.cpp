// The about box. Its layout, captions and credits live in frmAbout_Unit.ui; the memory figures
// come from MemoryStatus.
#include "prefs/frmAbout_Unit.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "base/PlainText.h"
#include "prefs/PieGauge.h"
#include "tagwright/ProgramVersion.h"
#include "tools/ShellOpen.h"
#include "ui_frmAbout_Unit.h"

namespace tw {

TfrmAbout::TfrmAbout(QWidget* parent)
    : TPrefsWindow(parent), ui_(std::make_unique<Ui::TfrmAbout>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("frmAbout"));
    // The version, set once for the whole program, in the label and the credits' first line.
    const QString version = QLatin1String(kProgramVersion);
    SetPlainText(*ui_->lblCurrVs, version);
    ui_->Memo1->setPlainText(ui_->Memo1->toPlainText().arg(version));
    // A fixed size with minimise and close buttons only.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setFixedSize(size());

    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::WindowText, Qt::white);
    setPalette(black);
    setAutoFillBackground(true);

    ui_->lblURL->installEventFilter(this);
    ui_->lblEmail->installEventFilter(this);
}

TfrmAbout::~TfrmAbout() = default;

QString TfrmAbout::VersionText() const {
    return ui_->lblCurrVs->text();
}

void TfrmAbout::FormShow() {
    const MemoryFigures figures = ComputeMemoryFigures(memory_ ? memory_() : MemoryStatus{});
    ui_->Ramguage->SetProgress(figures.gauge);
    ui_->Ramguage->SetForeColor(figures.gaugeColour);
    SetPlainText(*ui_->lblFreeRAM, figures.freeText);
    SetPlainText(*ui_->lbltotalRAM, figures.totalText);
}

void TfrmAbout::FormClose() {
    RepaintOwner();
}

void TfrmAbout::lblURLClick() {
    ShellOpen(WebServerBase());
}

void TfrmAbout::lblEmailClick() {
    ShellOpen(ContactMailAddress());
}

bool TfrmAbout::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == ui_->lblURL) {
            lblURLClick();
            return true;
        }
        if (watched == ui_->lblEmail) {
            lblEmailClick();
            return true;
        }
    }
    return TPrefsWindow::eventFilter(watched, event);
}

}  // namespace tw
