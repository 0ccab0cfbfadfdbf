#include "prefs/Unit_frmWIZZY.h"

#include <QAction>
#include <QGuiApplication>
#include <QScreen>

#include "ui_Unit_frmWIZZY.h"

namespace tw {

TfrmWizzy::TfrmWizzy(QWidget* parent)
    : QMainWindow(parent, Qt::Window), ui_(std::make_unique<Ui::TfrmWizzy>()) {
    ui_->setupUi(this);
    setObjectName(QStringLiteral("frmWizzy"));
    connect(ui_->mnuExit1, &QAction::triggered, this, &TfrmWizzy::mnuExit1Click);
}

TfrmWizzy::~TfrmWizzy() = default;

void TfrmWizzy::mnuExit1Click() {
    close();
}

void TfrmWizzy::showEvent(QShowEvent* event) {
    // Centred on the desktop when first shown, where the user left it after that.
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    QMainWindow::showEvent(event);
}

}  // namespace tw
