#include "markup/TagDialog.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include "base/Prompts.h"

namespace tw {

namespace {

// Hover faces in plain colours; a frame of its own keeps the style from shading the face.
QString FaceStyle(const char* colour) {
    return QStringLiteral(
               "QAbstractButton { background-color: %1; border: 1px solid #7A7A7A; "
               "border-radius: 2px; padding: 3px 8px; }")
        .arg(QLatin1String(colour));
}

const char* const kFaceProperty = "tagwrightHoverFace";

void SetFace(QAbstractButton* button, const char* colour) {
    if (!button) {
        return;
    }
    button->setProperty(kFaceProperty, colour ? QString::fromLatin1(colour) : QString());
    button->setStyleSheet(colour ? FaceStyle(colour) : QString());
}

}  // namespace

TTagDialog::TTagDialog(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint) {}

TTagDialog::~TTagDialog() = default;

QString TTagDialog::ActiveFileName() const {
    return target_.fileName ? target_.fileName() : QStringLiteral("Untitled");
}

TMemoSource* TTagDialog::ActiveDocument() const {
    return target_.source ? target_.source() : nullptr;
}

TTagDialog::PromptsOverThis::PromptsOverThis(QWidget* dialog) : previous_(Prompts::dialogParent()) {
    Prompts::setDialogParent(dialog);
}

TTagDialog::PromptsOverThis::~PromptsOverThis() {
    Prompts::setDialogParent(previous_);
}

void TTagDialog::ShowAndRaise() {
    show();
    raise();
    activateWindow();
}

void TTagDialog::rbtnCancelClick() {
    hide();
}

void TTagDialog::rbtnOkayMouseEnter() {
    SetFace(okay_, "lime");
}
void TTagDialog::rbtnOkayMouseLeave() {
    SetFace(okay_, nullptr);
}
void TTagDialog::rbtnCancelMouseEnter() {
    SetFace(cancel_, "red");
}
void TTagDialog::rbtnCancelMouseLeave() {
    SetFace(cancel_, nullptr);
}

QString TTagDialog::HoverFace(const QAbstractButton& button) {
    return button.property(kFaceProperty).toString();
}

void TTagDialog::SetupFrame(QAbstractButton* okay, QAbstractButton* cancel) {
    okay_ = okay;
    cancel_ = cancel;
    for (QAbstractButton* button : {okay, cancel}) {
        if (!button) {
            continue;
        }
        button->setCursor(Qt::PointingHandCursor);
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            // Enter presses no button of a tag dialog.
            push->setAutoDefault(false);
            push->setDefault(false);
        }
        button->installEventFilter(this);
    }
    if (okay) {
        connect(okay, &QAbstractButton::clicked, this, [this] { rbtnOkayClick(); });
    }
    if (cancel) {
        connect(cancel, &QAbstractButton::clicked, this, [this] { rbtnCancelClick(); });
    }
}

void TTagDialog::showEvent(QShowEvent* event) {
    if (!placed_) {
        placed_ = true;
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    QWidget::showEvent(event);
}

bool TTagDialog::eventFilter(QObject* watched, QEvent* event) {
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
