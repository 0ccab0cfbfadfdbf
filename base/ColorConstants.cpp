/*
 * Turns settings text into colours and whole numbers, and throws ConversionError naming the text
 * for anything it cannot read. StringToColor tries these in order: the sixteen named colours
 * behind a "cl" prefix, the fixed table, the palette-backed system names, then "$" hexadecimal and
 * plain decimal numbers. Numbers are in 0x00BBGGRR order and go through FromBgr. StringToInt and
 * StringToColor both check characters with AllDigits before any QString parsing runs, so signs in
 * colours, blanks and stray letters are turned away first.
 */
#include "base/ColorConstants.h"
#include "base/NamedColors.h"

#include <QApplication>
#include <QPalette>

#include <array>
#include <limits>

namespace tw {

namespace {

struct NamedColour {
    const char* name;
    unsigned bgr;  // 0x00BBGGRR
};

// The fixed colours beside the sixteen named ones ("clRed" is the named colour "Red").
constexpr std::array kFixed = {
    NamedColour{"clMoneyGreen", 0xC0DCC0}, NamedColour{"clSkyBlue", 0xF0CAA6},
    NamedColour{"clCream", 0xF0FBFF},      NamedColour{"clMedGray", 0xA4A0A0},
    NamedColour{"clLtGray", 0xC0C0C0},     NamedColour{"clDkGray", 0x808080},
};

struct SystemColour {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop's own colours, taken from the toolkit's palette.
constexpr std::array kSystem = {
    SystemColour{"clBtnFace", QPalette::Active, QPalette::Button},
    SystemColour{"clBtnText", QPalette::Active, QPalette::ButtonText},
    SystemColour{"clBtnShadow", QPalette::Active, QPalette::Dark},
    SystemColour{"clBtnHighlight", QPalette::Active, QPalette::Light},
    SystemColour{"clWindow", QPalette::Active, QPalette::Base},
    SystemColour{"clWindowText", QPalette::Active, QPalette::Text},
    SystemColour{"clHighlight", QPalette::Active, QPalette::Highlight},
    SystemColour{"clHighlightText", QPalette::Active, QPalette::HighlightedText},
    SystemColour{"clGrayText", QPalette::Disabled, QPalette::Text},
    SystemColour{"clInfoBk", QPalette::Active, QPalette::ToolTipBase},
    SystemColour{"clInfoText", QPalette::Active, QPalette::ToolTipText},
};

// Splits 0x00BBGGRR into channels, red from the low byte: 0x0000FF gives red 255, green 0, blue 0,
// and bits above the third byte are dropped.
QColor FromBgr(unsigned bgr) {
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

// True only for a non-empty text whose every character is a decimal digit, or also a-f/A-F when
// base is 16; signs, blanks and "$" all fail.
bool AllDigits(const QString& text, int base) {
    if (text.isEmpty()) {
        return false;
    }
    for (QChar c : text) {
        const bool digit = c >= '0' && c <= '9';
        const bool hex = (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!digit && !(base == 16 && hex)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int StringToInt(const QString& text) {
    QString digits = text;
    if (digits.startsWith('+') || digits.startsWith('-')) {
        digits = digits.mid(1);
    }
    // Digits are checked on the unsigned part, but the full text, sign included, is what gets
    // parsed: "-7" checks "7" and yields -7, while "", "+", " 7" and "7x" fail here.
    bool ok = AllDigits(digits, 10);
    const long long value = ok ? text.toLongLong(&ok, 10) : 0;
    // Values beyond int's range throw instead of wrapping: "2147483648" parses as a long long but
    // exceeds int's maximum, and texts too long even for long long leave ok false.
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        throw ConversionError(
            QStringLiteral("'%1' is not a valid whole number").arg(text).toStdString());
    }
    return static_cast<int>(value);
}

QColor StringToColor(const QString& text) {
    // "cl" matches in any case and the rest is compared without case, so "CLRED" and "clred" both
    // give red; the named table holds 0xRRGGBB, unlike the numbers below.
    if (text.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        for (const NamedColor& named : NamedColors()) {
            if (text.mid(2).compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
                return QColor::fromRgb(named.rgb);
            }
        }
    }
    for (const auto& c : kFixed) {
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            return FromBgr(c.bgr);
        }
    }
    // System colours are read from the application palette at each call, so they follow the
    // palette in force at that moment.
    for (const auto& c : kSystem) {
        if (text.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            return QApplication::palette().color(c.group, c.role);
        }
    }
    long long value = -1;
    bool ok = false;
    // The length caps allow "$" plus up to eight hex digits, or up to ten decimal digits. A bare
    // "$" or a signed number matches neither branch and leaves ok false.
    if (text.startsWith('$') && AllDigits(text.mid(1), 16) && text.size() <= 9) {
        value = text.mid(1).toLongLong(&ok, 16);
    } else if (AllDigits(text, 10) && text.size() <= 10) {
        value = text.toLongLong(&ok, 10);
    }
    // "$0000FF" and "255" both give 255, which FromBgr turns into red; "$1000000" parses but
    // exceeds 0xFFFFFF and throws.
    if (!ok || value < 0 || value > 0xFFFFFF) {
        throw ConversionError(
            QStringLiteral("'%1' is not a valid colour: use a colour name such as clWhite, or a "
                           "number from 0 to $FFFFFF (blue, green, red)")
                .arg(text)
                .toStdString());
    }
    return FromBgr(static_cast<unsigned>(value));
}

}  // namespace tw
