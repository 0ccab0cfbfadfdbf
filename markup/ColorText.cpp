/*
 * Matches the colour's 24-bit RGB, with alpha masked off, against the named colours before falling
 * back to padded upper-case hex.
 */
#include "markup/ColorText.h"

namespace tw {

QString ColorToHtmlText(const QColor& colour) {
    const QRgb rgb = colour.isValid() ? (colour.rgb() & 0xFFFFFFu) : 0u;
    for (const NamedColor& named : NamedColors()) {
        if (named.rgb == rgb)
            return QString::fromLatin1(named.name);
    }
    return QStringLiteral("#%1").arg(rgb, 6, 16, QLatin1Char('0')).toUpper();
}

}  // namespace tw
