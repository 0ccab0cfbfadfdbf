#pragma once
// Colour values as the program writes them into markup: one of the sixteen named colours by
// its name, any other colour as "#RRGGBB" in upper-case hexadecimal.

#include <QColor>
#include <QString>

#include "base/NamedColors.h"

namespace tw {

// "Red" for pure red, "#12AB05" for red 0x12, green 0xAB, blue 0x05. Only the red, green
// and blue bytes count; an invalid colour counts as black.
QString ColorToHtmlText(const QColor& colour);

}  // namespace tw
