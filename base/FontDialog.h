#pragma once
// The editor's font dialog: Qt's own font dialog with an Apply button and, among its effects,
// the colour of the font - the sixteen named colours, as the program stores it ("fontcolor").
// The prompts layer shows it modally; tests drive it without blocking.

#include <QColor>
#include <QFont>

#include <functional>
#include <memory>

#include "base/Prompts.h"

class QComboBox;
class QFontDialog;
class QWidget;

namespace tw {

// A font dialog starting at `initial` and `initialColor` (a colour that has no name of the
// sixteen stands in the list as "Custom"); `onApply` runs with the dialog's current font on
// every press of Apply.
std::unique_ptr<QFontDialog> NewFontDialog(const QFont& initial, const QColor& initialColor,
                                           const std::function<void(const QFont&)>& onApply,
                                           QWidget* parent);

// The colour list of a dialog made by NewFontDialog (object name "FontColor").
QComboBox* FontColorBox(const QFontDialog& dialog);

// What the dialog ended with, once closed: `accepted`, the font (the one chosen, or the current
// one when cancelled) and the colour chosen in the list.
FontChoice FontDialogChoice(const QFontDialog& dialog, bool accepted);

}  // namespace tw
