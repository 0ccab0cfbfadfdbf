#pragma once
// Colour values as the program writes them into markup: one of the sixteen named colours by
// its name, any other colour as "#RRGGBB" in upper-case hexadecimal.

#include <QColor>
#include <QString>

#include <array>

namespace tw {

// One of the sixteen colours that markup names by word.
struct NamedColor {
    const char* name;  // "Black" .. "White", as written into markup
    QRgb rgb;          // 0xRRGGBB (alpha ignored)
};

// The sixteen named colours, in the order the colour box lists them.
const std::array<NamedColor, 16>& NamedColors();

// "Red" for pure red, "#12AB05" for red 0x12, green 0xAB, blue 0x05. Only the red, green
// and blue bytes count; an invalid colour counts as black.
QString ColorToHtmlText(const QColor& colour);

}  // namespace tw
