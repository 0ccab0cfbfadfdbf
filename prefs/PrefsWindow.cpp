#include "prefs/PrefsWindow.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "base/Prompts.h"

namespace tw {

namespace {

const char* const kFaceProperty = "tagwrightHoverFace";

void SetFace(QAbstractButton* button, const char* colour) {
    if (!button) {
        return;
    }
    button->setProperty(kFaceProperty, colour ? QString::fromLatin1(colour) : QString());
    // A frame of its own keeps the style from shading the plain colour.
    button->setStyleSheet(colour ? QStringLiteral("QAbstractButton { background-color: %1; "
                                                  "color: black; border: 1px solid #7A7A7A; "
                                                  "border-radius: 2px; padding: 3px 8px; }")
                                       .arg(QLatin1String(colour))
                                 : QString());
}

}  // namespace

TPrefsWindow::TPrefsWindow(QWidget* parent, Qt::WindowFlags extraFlags)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint | extraFlags) {}

TPrefsWindow::PromptsOver::PromptsOver(QWidget* window) : previous_(Prompts::dialogParent()) {
    Prompts::setDialogParent(window);
}

TPrefsWindow::PromptsOver::~PromptsOver() {
    Prompts::setDialogParent(previous_);
}

void TPrefsWindow::ShowAndRaise() {
    show();
    raise();
    activateWindow();
}

void TPrefsWindow::rbtnOkayMouseEnter() {
    SetFace(okay_, "lime");
}
void TPrefsWindow::rbtnOkayMouseLeave() {
    SetFace(okay_, nullptr);
}
void TPrefsWindow::rbtnCancelMouseEnter() {
    SetFace(cancel_, "red");
}
void TPrefsWindow::rbtnCancelMouseLeave() {
    SetFace(cancel_, nullptr);
}

QString TPrefsWindow::HoverFace(const QAbstractButton& button) {
    return button.property(kFaceProperty).toString();
}

void TPrefsWindow::RepaintOwner() {
    if (QWidget* owner = parentWidget()) {
        owner->update();
    }
}

void TPrefsWindow::SetupButtons(QAbstractButton* okay, QAbstractButton* cancel) {
    okay_ = okay;
    cancel_ = cancel;
    for (QAbstractButton* button : {okay, cancel}) {
        button->setCursor(Qt::PointingHandCursor);
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            push->setAutoDefault(false);
            push->setDefault(false);
        }
        button->installEventFilter(this);
    }
}

void TPrefsWindow::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TPrefsWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    FormClose();
}

bool TPrefsWindow::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::Enter;
    const bool leave = event->type() == QEvent::Leave;
    if (enter || leave) {
        if (watched == okay_) {
            enter ? rbtnOkayMouseEnter() : rbtnOkayMouseLeave();
        } else if (watched == cancel_) {
            enter ? rbtnCancelMouseEnter() : rbtnCancelMouseLeave();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
