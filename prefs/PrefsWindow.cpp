/*
 * Gives preference windows their shared behaviour. showEvent centres the window on its first
 * showing and calls FormShow for showings the program asks for. closeEvent calls FormClose after
 * Qt's own handling. StoreAndClose writes the settings before it closes the window. Subclasses
 * override FormShow and FormClose rather than the events.
 */
#include "prefs/PrefsWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QShowEvent>

#include <exception>

#include "base/Prompts.h"
#include "settings/ini_proc.h"

namespace tw {

TPrefsWindow::TPrefsWindow(QWidget* parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | extraFlags),
      TOkayCancelHover(this, FaceText::Black) {}

void TPrefsWindow::RepaintOwner() {
    if (QWidget* owner = parentWidget()) {
        owner->update();
    }
}

void TPrefsWindow::StoreAndClose(const QString& section,
                                 const std::function<SettingWrites()>& writes) {
    try {
        // writes() runs inside the try, so a throw while the list is built comes before any
        // WriteSetting. A throw from WriteSetting partway through leaves the earlier writes
        // stored.
        for (const SettingWrite& write : writes()) {
            WriteSetting(section, write.first, write.second);
        }
    } catch (const std::exception& e) {
        PromptsOver over(this);
        Prompts::get().error(QString::fromUtf8(e.what()));
        // Returning skips close(), so the window stays open with the user's entries intact.
        return;
    }
    close();
}

void TPrefsWindow::SetupButtons(QAbstractButton* okay, QAbstractButton* cancel) {
    Faces().Watch(okay, cancel);
}

void TPrefsWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        // Set before centring, so later showings keep any place the user moved the window to.
        placed_ = true;
        CentreOnDesktop(*this);
    }
    QWidget::showEvent(event);
    // FormShow runs after QWidget::showEvent, so the window is already visible when its fields are
    // filled.
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TPrefsWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    FormClose();
}

}  // namespace tw
