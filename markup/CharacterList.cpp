/*
 * Builds the character code window's list and turns its entries back into markup: CharacterEntries
 * labels each code with the character Windows1252Char gives it, and CharacterReference makes a
 * numeric reference from the number before the colon.
 */
#include "markup/CharacterList.h"

namespace tw {

namespace {

// Codes 128 to 159 of Windows-1252; the rest of 0 to 255 is Latin-1.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 128 - 135
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 136 - 143
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 144 - 151
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 152 - 159
};

}  // namespace

QChar Windows1252Char(int code) {
    if (code >= 128 && code < 160) {
        return QChar(kHigh[code - 128]);
    }
    // Outside 128 to 159 only the low byte counts, so 65 gives 'A' and 300 (300 & 0xFF = 44) gives
    // ','.
    return QChar(static_cast<char16_t>(code & 0xFF));
}

QStringList CharacterEntries() {
    QStringList entries;
    // Four fixed entries plus the 167 codes from 33 to 199 make 171.
    entries.reserve(171);
    entries << QStringLiteral("9: [tab]\t") << QStringLiteral("10: [Line Feed]\n")
            << QStringLiteral("13: [Carriage Rt]\r") << QStringLiteral("32: space ");
    for (int code = 33; code <= 199; ++code) {
        entries << QString::number(code) + QStringLiteral(": ") + Windows1252Char(code);
    }
    return entries;
}

QString CharacterReference(const QString& entry) {
    const qsizetype colon = entry.indexOf(QLatin1Char(':'));
    // An entry with no colon is used whole, so "abc" gives "&#abc;".
    return QStringLiteral("&#") + (colon < 0 ? entry : entry.left(colon)) + QLatin1Char(';');
}

}  // namespace tw
