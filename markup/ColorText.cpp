#include "markup/ColorText.h"

namespace tw {

const std::array<NamedColor, 16>& NamedColors() {
    static const std::array<NamedColor, 16> colours{{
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
    return colours;
}

QString ColorToHtmlText(const QColor& colour) {
    const QRgb rgb = colour.isValid() ? (colour.rgb() & 0xFFFFFFu) : 0u;
    for (const NamedColor& named : NamedColors()) {
        if (named.rgb == rgb)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace tw
