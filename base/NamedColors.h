#pragma once
// The sixteen colours that have names of their own. Markup writes them by name ("Red"), the
// colour box lists them, and the settings read them as colour constants ("clRed").

#include <QRgb>

#include <array>

class QColor;
class QComboBox;
class QIcon;

namespace tw {

// One of the sixteen named colours.
struct NamedColor {
    const char* name;  // "Black" .. "White", as written into markup
    QRgb rgb;          // 0xRRGGBB (alpha ignored)
};

// The sixteen named colours, in the order the colour box lists them.
inline constexpr std::array<NamedColor, 16> kNamedColors{{
    {"Black", 0x000000},
    {"Maroon", 0x800000},
    {"Green", 0x008000},
    {"Olive", 0x808000},
    {"Navy", 0x000080},
    {"Purple", 0x800080},
    {"Teal", 0x008080},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0xFF0000},
    {"Lime", 0x00FF00},
    {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0x00FFFF},
    {"White", 0xFFFFFF},
}};

inline const std::array<NamedColor, 16>& NamedColors() {
    return kNamedColors;
}

// The small framed square that stands for `colour` in a colour list.
QIcon ColorSwatch(const QColor& colour);

// Adds the sixteen named colours to `box` in the table's order: each by name, with its swatch
// and its colour as the entry's data.
void AddNamedColors(QComboBox& box);

}  // namespace tw
