/*
 * Gives a window's Okay and Cancel buttons lime and red hover faces through style sheets, and adds
 * helpers that centre and raise windows and redirect prompts. SetFace records the face colour in a
 * dynamic property, which HoverFace reads back, and sets the matching style sheet; the plain face
 * clears both. TOkayCancelFaces installs itself as an event filter on the two buttons and turns
 * their Enter and Leave events into SetFace calls.
 */
#include "base/DialogFrame.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include "base/Prompts.h"

namespace tw {

namespace {

// The dynamic property holds the current hover colour, so HoverFace can report the face without
// reading the style sheet.
const char* const kFaceProperty = "tagwrightHoverFace";

// Hover faces in plain colours; a frame of its own keeps the style from shading the face.
QString faceStyle(const char* colour, FaceText text) {
    return QStringLiteral(
               "QAbstractButton { background-color: %1; %2border: 1px solid #7A7A7A; "
               "border-radius: 2px; padding: 3px 8px; }")
        .arg(QLatin1String(colour),
             text == FaceText::Black ? QStringLiteral("color: black; ") : QString());
}

}  // namespace

void SetFace(QAbstractButton* button, Face face, FaceText text) {
    if (!button) {
        return;
    }
    // Plain maps to no colour, which empties both the property and the style sheet so the style
    // draws the button normally again.
    const char* colour = face == Face::Okay ? "lime" : face == Face::Cancel ? "red" : nullptr;
    button->setProperty(kFaceProperty, colour ? QString::fromLatin1(colour) : QString());
    button->setStyleSheet(colour ? faceStyle(colour, text) : QString());
}

void TOkayCancelFaces::Watch(QAbstractButton* okay, QAbstractButton* cancel) {
    okay_ = okay;
    cancel_ = cancel;
    // Null buttons are skipped here and never match in eventFilter; the pointers used for matching
    // are stored before this loop.
    for (QAbstractButton* button : {okay, cancel}) {
        if (!button) {
            continue;
        }
        button->setCursor(Qt::PointingHandCursor);
        if (auto* push = qobject_cast<QPushButton*>(button)) {
            // Clearing both autoDefault and default keeps Return from pressing either button.
            push->setAutoDefault(false);
            push->setDefault(false);
        }
        button->installEventFilter(this);
    }
}

void TOkayCancelFaces::OkayEnter() {
    SetFace(okay_, Face::Okay, text_);
}
void TOkayCancelFaces::OkayLeave() {
    SetFace(okay_, Face::Plain, text_);
}
void TOkayCancelFaces::CancelEnter() {
    SetFace(cancel_, Face::Cancel, text_);
}
void TOkayCancelFaces::CancelLeave() {
    SetFace(cancel_, Face::Plain, text_);
}

QString TOkayCancelFaces::HoverFace(const QAbstractButton& button) {
    return button.property(kFaceProperty).toString();
}

bool TOkayCancelFaces::eventFilter(QObject* watched, QEvent* event) {
    const bool enter = event->type() == QEvent::Enter;
    const bool leave = event->type() == QEvent::Leave;
    if (enter || leave) {
        if (watched == okay_) {
            enter ? OkayEnter() : OkayLeave();
        } else if (watched == cancel_) {
            enter ? CancelEnter() : CancelLeave();
        }
    }
    // Events go on to the base filter, which does not consume them, so the buttons still get their
    // own Enter and Leave.
    return QObject::eventFilter(watched, event);
}

void CentreOnDesktop(QWidget& window) {
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // Subtracting the window's local centre from the free area's centre gives the top-left: a
        // 400x300 window on a 1920x1040 free area lands near (760, 370). With no primary screen
        // the window stays where it is.
        window.move(screen->availableGeometry().center() - window.rect().center());
    }
}

void ShowAndRaise(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

// Records the current dialog parent before replacing it, so nested instances restore in reverse
// order; unlike PromptsOver it sets and restores even for a null window.
TPromptsOver::TPromptsOver(QWidget* window) : previous_(Prompts::dialogParent()) {
    Prompts::setDialogParent(window);
}

TPromptsOver::~TPromptsOver() {
    Prompts::setDialogParent(previous_);
}

}  // namespace tw
