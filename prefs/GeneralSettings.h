#pragma once
// What the general preferences store and apply, as plain functions: the start-up folder rule,
// the background colour in page notation ("Navy", "#12AB05") and the gutter colours.

#include <QColor>
#include <QString>

#include "prefs/ConnectionSettings.h"

namespace tw {

// Everything a save writes, in order: `startupdir` when the folder text has two characters or
// more (a shorter text keeps the stored folder), `backcolorCW` as page notation, and
// `drawgutter` ("y" for a silver gutter, the empty text for a white one).
SettingWrites GeneralSettingWrites(const QString& startupDir, const QColor& background,
                                   bool drawGutter);

// The gutter's brush and line colours for the "Draw gutter" choice.
struct GutterLook {
    QColor brush;
    QColor line;
};
GutterLook GutterLookFor(bool drawGutter);

// A stored `backcolorCW`: one of the sixteen colour names in any letter case ("Navy",
// "navy") or "#" and six hexadecimal digits red, green, blue ("#12ab05"). Throws
// ConversionError for anything else.
QColor HtmlTextToColor(const QString& text);

}  // namespace tw
