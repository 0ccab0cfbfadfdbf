/*
 * Keeps a QLineEdit to a fixed number of digit places, described in the program's own mask
 * notation and turned into a Qt input mask. MaskText and setMaskText convert between the shown
 * text, with its placeholder, and the program's form, with spaces for blank places; SetValue,
 * IsComplete and tidyUp build on that pair. Completeness is checked through ValidateEdit and,
 * after a focus change within the window, by a deferred call. reported_ keeps the same incomplete
 * text from being reported twice.
 */
#include "markup/MaskEdit.h"

#include <QFocusEvent>
#include <QPointer>
#include <QTimer>

#include "base/Prompts.h"

namespace tw {

TMaskEdit::TMaskEdit(QWidget* parent) : QLineEdit(parent) {
    // When editing finishes, a right-aligned field's digits are moved to the right.
    connect(this, &QLineEdit::editingFinished, this, &TMaskEdit::tidyUp);
}

void TMaskEdit::setEditMask(const QString& mask) {
    mask_ = mask;
    // Example "!99999;1;_": places "99999" once the "!" is removed, right-aligned, blank "_", five
    // places, not required, giving the Qt mask "00000;_". "00000;1;_" gives "99999;_" and a
    // required field.
    const QStringList parts = mask.split(QLatin1Char(';'));
    QString places = parts.value(0);
    rightAligned_ = places.startsWith(QLatin1Char('!'));
    if (rightAligned_) {
        places.remove(0, 1);
    }
    const QString blank = parts.size() >= 3 ? parts.last() : QString();
    // Fewer than three parts, or an empty last part, leave "_" as the placeholder.
    blank_ = blank.isEmpty() ? QLatin1Char('_') : blank.at(0);
    places_ = static_cast<int>(places.size());
    required_ = places.contains(QLatin1Char('0'));
    // Qt's notation: "9" a digit that must be given, "0" one that may be left out.
    QString qtMask;
    for (QChar c : places) {
        qtMask += c == QLatin1Char('0') ? QLatin1Char('9') : QLatin1Char('0');
    }
    setInputMask(qtMask + QLatin1Char(';') + blank_);
}

QString TMaskEdit::MaskText() const {
    QString shown = displayText();
    shown.replace(blank_, QLatin1Char(' '));
    // Pads to the frame and cuts anything beyond it, so the result has places_ characters.
    shown = shown.leftJustified(places_, QLatin1Char(' '), true);
    if (!rightAligned_) {
        return shown;
    }
    // Right-aligned: the digits are packed to the right, so "12   " reads as "   12".
    const QString digits = QString(shown).remove(QLatin1Char(' '));
    return digits.rightJustified(places_, QLatin1Char(' '));
}

void TMaskEdit::setMaskText(const QString& text) {
    QString places = text.leftJustified(places_, QLatin1Char(' '), true);
    places.replace(QLatin1Char(' '), blank_);
    setText(places);
}

void TMaskEdit::SetValue(int value) {
    const QString number = QString::number(value);
    // 42 in five right-aligned places is "   42", shown as "___42". setMaskText keeps only the
    // first places_ characters of a longer number.
    setMaskText(rightAligned_ ? number.rightJustified(places_, QLatin1Char(' '))
                              : number.leftJustified(places_, QLatin1Char(' ')));
}

bool TMaskEdit::IsComplete() const {
    if (!required_) {
        return true;
    }
    const QString text = MaskText();
    // Both "12345" and "     " count as complete; "12 45" does not.
    return !text.contains(QLatin1Char(' ')) || text.trimmed().isEmpty();
}

bool TMaskEdit::ValidateEdit() {
    if (IsComplete()) {
        reported_.clear();
        return true;
    }
    // Stored before the box opens, so the focus-out check that may follow sees this text as
    // already reported.
    reported_ = MaskText();
    // Over this field's window: a tag dialog stays on top of the main window.
    Prompts::over(this)->error(QStringLiteral("'%1' is not a complete value: fill all %2 places "
                                              "with digits, or leave the field empty.")
                                   .arg(MaskText().replace(QLatin1Char(' '), blank_))
                                   .arg(places_));
    setFocus();
    return false;
}

void TMaskEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving for another control of the window, not for another window or a menu.
    const bool withinWindow =
        event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason ||
        event->reason() == Qt::MouseFocusReason || event->reason() == Qt::ShortcutFocusReason;
    // Other reasons, such as another window or a menu, and text already reported leave the field
    // quiet.
    if (!withinWindow || IsComplete() || MaskText() == reported_) {
        return;
    }
    // After the focus change is done; a press of Okay may have reported it meanwhile.
    QPointer<TMaskEdit> self(this);
    // QPointer guards against the field being deleted before the timer runs. The conditions are
    // checked again because the text or the visibility may have changed in the meantime.
    QTimer::singleShot(0, this, [self] {
        if (self && self->isVisible() && !self->IsComplete() &&
            self->MaskText() != self->reported_) {
            self->ValidateEdit();
        }
    });
}

void TMaskEdit::tidyUp() {
    if (rightAligned_) {
        const QString text = MaskText();
        // Rewrites only when packing changes something, e.g. "12___" becomes "___12".
        if (text != displayText().replace(blank_, QLatin1Char(' '))) {
            setMaskText(text);
        }
    }
}

}  // namespace tw
