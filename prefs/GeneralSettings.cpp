/*
 * Turns the general window's choices into ordered setting writes, and reads a stored background
 * text back into a colour. HtmlTextToColor tries the NamedColors table by name first, then the "#"
 * form, and throws for anything else. GutterLookFor always gives a silver line; only the brush
 * follows the choice.
 */
#include "prefs/GeneralSettings.h"

#include <algorithm>

#include "base/ColorConstants.h"
#include "base/NamedColors.h"
#include "markup/ColorText.h"
#include "settings/SettingKeys.h"

namespace tw {

namespace {
const QColor kSilver(0xC0, 0xC0, 0xC0);
}  // namespace

SettingWrites GeneralSettingWrites(const QString& startupDir, const QColor& background,
                                   bool drawGutter) {
    SettingWrites writes;
    // Only the character count is checked; the text is never tested as a folder.
    if (startupDir.size() >= 2) {
        writes << SettingWrite{setting::kStartupDir, startupDir};
    }
    writes << SettingWrite{setting::kBackColorCW, ColorToHtmlText(background)};
    // Off stores the empty text, not "n"; FormShow checks only for "y".
    writes << SettingWrite{setting::kDrawGutter, drawGutter ? QStringLiteral("y") : QString()};
    return writes;
}

GutterLook GutterLookFor(bool drawGutter) {
    return {drawGutter ? kSilver : QColor(Qt::white), kSilver};
}

QColor HtmlTextToColor(const QString& text) {
    for (const NamedColor& named : NamedColors()) {
        if (text.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
            return QColor::fromRgb(named.rgb);
        }
    }
    if (text.size() == 7 && text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        // For example, "#12AB05" parses to 0x12AB05, which fromRgb reads as red 0x12, green 0xAB
        // and blue 0x05.
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        // toUInt accepts a sign or "0x"; only six plain hex digits are a colour.
        const bool plainHex = std::all_of(text.begin() + 1, text.end(), [](QChar c) {
            return c.isDigit() ||
                   (c.toLower() >= QLatin1Char('a') && c.toLower() <= QLatin1Char('f'));
        });
        if (ok && plainHex) {
            return QColor::fromRgb(rgb);
        }
    }
    // Reached for a name not in the table, a wrong length, a missing "#", or a character that is
    // not hex, such as "#12AB0G".
    throw ConversionError(
        QStringLiteral("'%1' is not a colour: use a colour name such as Navy, or # and six "
                       "hexadecimal digits (red, green, blue)")
            .arg(text)
            .toStdString());
}

}  // namespace tw
