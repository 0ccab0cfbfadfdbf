// The INI notation of the settings file, compatible with QSettings::IniFormat both ways.
#include "settings/IniNotation.h"

#include <QList>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>
#include <vector>

namespace tw::ini {

namespace {

bool IsHexDigit(char16_t ch) {
    return (ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F');
}

// Key and group names: letters, digits, '_', '-', '.' as they are, '/' as '\', anything else
// as %XX or %UXXXX.
void EscapeKey(QStringView key, QByteArray& out) {
    static const char kHex[] = "0123456789ABCDEF";
    for (QChar qc : key) {
        char16_t ch = qc.unicode();
        // A '\' in the output always stands for '/', because a real backslash (0x5C) falls to the
        // %XX branch below and comes out as "%5C".
        if (ch == '/') {
            out += '\\';
        } else if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                   (ch >= '0' && ch <= '9') || ch == '_' || ch == '-' || ch == '.') {
            out += char(ch);
        } else if (ch <= 0xFF) {
            out += '%';
            out += kHex[ch / 16];
            out += kHex[ch % 16];
        } else {
            out += "%U";
            // Four nibbles from the highest down, e.g. U+4E2D becomes "%U4E2D".
            for (int shift = 12; shift >= 0; shift -= 4) {
                out += kHex[(ch >> shift) & 0xF];
            }
        }
    }
}

QString UnescapeKey(QByteArrayView raw) {
    // The raw bytes are decoded as UTF-8 first, so a non-ASCII key name written unescaped still
    // reads back.
    const QString decoded = QString::fromUtf8(raw);
    QString result;
    result.reserve(decoded.size());
    qsizetype i = 0;
    while (i < decoded.size()) {
        const QChar ch = decoded.at(i);
        if (ch == u'\\') {
            result += u'/';
            ++i;
            continue;
        }
        // A '%' as the very last character has nothing after it and is kept as written.
        if (ch != u'%' || i == decoded.size() - 1) {
            result += ch;
            ++i;
            continue;
        }
        qsizetype first = i + 1;
        int digits = 2;
        if (decoded.at(first) == u'U') {
            ++first;
            digits = 4;
        }
        bool ok = false;
        // If too few characters remain or they are not hex, the '%' alone is kept and scanning
        // resumes after it, so "%zz" stays "%zz" and "%Uq" stays "%Uq".
        const ushort code = first + digits <= decoded.size()
                                ? QStringView(decoded).sliced(first, digits).toUShort(&ok, 16)
                                : 0;
        if (!ok) {
            result += u'%';
            ++i;
            continue;
        }
        result += QChar(code);
        i = first + digits;
    }
    return result;
}

// A string value: C-style escapes for controls, quotes and backslashes; quoted when it holds
// ';' ',' '=' or begins or ends with a blank; a leading '@' doubled.
void EscapeValue(const QString& text, QByteArray& out) {
    // A leading '@' is doubled so text such as "@Invalid()" is not read back as a marker;
    // UnescapeValue strips one '@' from "@@".
    const QString str = text.startsWith(u'@') ? u'@' + text : text;
    // Where this value starts in `out`, which may already hold "key=", so the quotes added at the
    // end wrap the value only.
    const qsizetype startPos = out.size();
    bool needsQuotes = false;
    // After "\0" or "\xNN" a following hex digit would be read as more digits of that escape, so
    // it is escaped too and the flag stays set: NUL then "12" becomes "\0\x31\x32".
    bool escapeNextIfDigit = false;
    qsizetype i = 0;
    while (i < str.size()) {
        const char16_t ch = str.at(i).unicode();
        if (ch == ';' || ch == ',' || ch == '=') {
            needsQuotes = true;
        }
        if (escapeNextIfDigit && IsHexDigit(ch)) {
            out += "\\x" + QByteArray::number(uint(ch), 16);
            ++i;
            continue;
        }
        escapeNextIfDigit = false;
        switch (ch) {
            case 0:
                out += "\\0";
                escapeNextIfDigit = true;
                break;
            case '\a':
                out += "\\a";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\v':
                out += "\\v";
                break;
            case '"':
            case '\\':
                out += '\\';
                out += char(ch);
                break;
            default:
                // Other controls go out as lower-case "\x" hex, e.g. ESC (0x1B) as "\x1b".
                if (ch <= 0x1F) {
                    out += "\\x" + QByteArray::number(uint(ch), 16);
                    escapeNextIfDigit = true;
                } else if (ch < 0x7F) {
                    out += char(ch);
                } else {
                    // A run of non-ASCII text goes out as UTF-8 in one piece, so surrogate
                    // pairs stay together.
                    qsizetype j = i + 1;
                    while (j < str.size() && str.at(j).unicode() >= 0x7F) {
                        ++j;
                    }
                    out += QStringView(str).sliced(i, j - i).toUtf8();
                    i = j;
                    continue;
                }
        }
        ++i;
    }
    // Only a literal space can sit at either end, since tabs were escaped; an empty value adds
    // nothing and is never quoted. Example: " x" is written as "\" x\"".
    if (needsQuotes || (startPos < out.size() && (out.at(startPos) == ' ' || out.back() == ' '))) {
        out.insert(startPos, '"');
        out += '"';
    }
}

int HexValue(char d) {
    // The caller has checked that `d` is a hex digit; OR-ing 0x20 lower-cases a letter, so 'F'
    // gives 15.
    return d <= '9' ? d - '0' : (d | 0x20) - 'a' + 10;
}

void ChopTrailingBlanks(QString& s, qsizetype limit) {
    // Blanks at or before `limit` are kept: they came from escapes such as "\t" or "\x20", or from
    // quoted text.
    while (s.size() > limit && (s.back() == u' ' || s.back() == u'\t')) {
        s.chop(1);
    }
}

// The inverse of EscapeValue, and lenient with hand-written values the way QSettings is. A
// value that QSettings would read as a list (unquoted commas) is read as its text.
std::optional<QString> UnescapeValue(QByteArrayView str) {
    // Each named escape letter and the character it stands for; any other letter after a backslash
    // that is not octal, 'x' or a line break is dropped with the backslash.
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                       {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                       {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString result;
    QStringList parts;
    bool isList = false;
    bool inQuotes = false;
    bool quoted = false;
    // The length of `result` below which trailing blanks may not be chopped; moved up after every
    // escape and at the start of each item.
    qsizetype chopLimit = 0;
    qsizetype i = 0;
    // Leading blanks of the value and of each list item never enter `result`.
    const auto skipBlanks = [&] {
        while (i < str.size() && (str.at(i) == ' ' || str.at(i) == '\t')) {
            ++i;
        }
        chopLimit = result.size();
    };
    skipBlanks();
    while (i < str.size()) {
        const char ch = str.at(i);
        if (ch == '\\') {
            ++i;
            // A backslash as the last byte is dropped.
            if (i >= str.size()) {
                break;
            }
            const char esc = str.at(i++);
            bool named = false;
            for (const auto& e : kEscapes) {
                if (esc == e[0]) {
                    result += QLatin1Char(e[1]);
                    named = true;
                    break;
                }
            }
            if (named) {
                chopLimit = result.size();
                continue;
            }
            // Octal takes the escape letter as its first digit, e.g. "\101" gives 'A'; both forms
            // read digits for as long as they last, and an oversized code wraps in char16_t.
            if (esc == 'x' || (esc >= '0' && esc <= '7')) {
                const bool hex = esc == 'x';
                char16_t code = hex ? 0 : char16_t(esc - '0');
                if (hex && (i >= str.size() || !IsHexDigit(uchar(str.at(i))))) {
                    chopLimit = result.size();
                    continue;  // "\x" without digits is dropped
                }
                while (i < str.size()) {
                    const char d = str.at(i);
                    if (hex && IsHexDigit(uchar(d))) {
                        code = char16_t(code * 16 + HexValue(d));
                    } else if (!hex && d >= '0' && d <= '7') {
                        code = char16_t(code * 8 + (d - '0'));
                    } else {
                        break;
                    }
                    ++i;
                }
                result += QChar(code);
            } else if (esc == '\n' || esc == '\r') {
                // A line continued on the next line.
                if (i < str.size() && (str.at(i) == '\n' || str.at(i) == '\r') &&
                    str.at(i) != esc) {
                    ++i;
                }
            }
            chopLimit = result.size();
        } else if (ch == '"') {
            ++i;
            quoted = true;
            inQuotes = !inQuotes;
            if (!inQuotes) {
                skipBlanks();
            }
        } else if (ch == ',' && !inQuotes) {
            if (!quoted) {
                ChopTrailingBlanks(result, chopLimit);
            }
            isList = true;
            parts.append(result);
            result.clear();
            quoted = false;
            ++i;
            skipBlanks();
        } else {
            // Plain bytes up to the next backslash, quote or comma are decoded as UTF-8 in one
            // piece, so multi-byte characters are not split; ';' and '=' here are ordinary text.
            qsizetype j = i + 1;
            while (j < str.size() && str.at(j) != '\\' && str.at(j) != '"' && str.at(j) != ',') {
                ++j;
            }
            result += QString::fromUtf8(str.sliced(i, j - i));
            i = j;
        }
    }
    if (!quoted) {
        ChopTrailingBlanks(result, chopLimit);
    }
    if (isList) {
        parts.append(result);
        return parts.join(u',');
    }
    // Markers are looked at only for non-list values: "@@x" gives "@x", "@Invalid()" gives no
    // value, and "@ByteArray(abc)" or "@String(abc)" give "abc". Any other '@' text is returned as
    // written.
    if (result.startsWith(u'@')) {
        if (result.startsWith(QLatin1String("@@"))) {
            return result.mid(1);
        }
        if (result == QLatin1String("@Invalid()")) {
            return std::nullopt;
        }
        for (const auto prefix : {QLatin1String("@ByteArray("), QLatin1String("@String(")}) {
            if (result.startsWith(prefix) && result.endsWith(u')')) {
                return result.mid(prefix.size(), result.size() - prefix.size() - 1);
            }
        }
    }
    return result;
}

bool IsIniSpace(char ch) {
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}

// Finds the next logical line from `pos`: a line ends at a line break outside quotes (a
// backslash carries it over) or at a ';' comment. Comment lines are skipped.
bool NextIniLine(QByteArrayView data, qsizetype& pos, qsizetype& lineStart, qsizetype& lineLen,
                 qsizetype& equalsPos) {
    // `pos` is both input and output; `equalsPos` is an offset into the whole data, not into the
    // line.
    const qsizetype size = data.size();
    bool inQuotes = false;
    equalsPos = -1;
    lineStart = pos;
    while (lineStart < size && IsIniSpace(data.at(lineStart))) {
        ++lineStart;
    }
    qsizetype i = lineStart;
    while (i < size) {
        const char ch = data.at(i++);
        if (ch == '=') {
            // Only the first '=' outside quotes splits key from value, so "a=b=c" has the key "a"
            // and the value "b=c".
            if (!inQuotes && equalsPos == -1) {
                equalsPos = i - 1;
            }
        } else if (ch == '\n' || ch == '\r') {
            // A break as the line's very first character moves the start past it instead of ending
            // an empty line; a break inside quotes stays part of the line.
            if (i == lineStart + 1) {
                ++lineStart;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (ch == '\\') {
            if (i < size) {
                const char next = data.at(i++);
                if (i < size) {
                    const char after = data.at(i);
                    if ((next == '\n' && after == '\r') || (next == '\r' && after == '\n')) {
                        ++i;
                    }
                }
            }
        } else if (ch == '"') {
            inQuotes = !inQuotes;
        } else if (ch == ';') {
            // A ';' at the start of a line skips that comment and the whitespace after it, and the
            // scan goes on with the next line; a ';' later on ends this line, and the next call
            // starts at it and skips it as a comment line.
            if (i == lineStart + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r') {
                    ++i;
                }
                while (i < size && IsIniSpace(data.at(i))) {
                    ++i;
                }
                lineStart = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    // `pos` is left on the break or ';' that ended the line. The length is zero only once the data
    // is used up, which is what stops ParseIni's loop.
    pos = i;
    lineLen = i - lineStart;
    return lineLen > 0;
}

// One readable line of the file.
struct IniLine {
    // Header lines are kept so PatchIni can find a group's header; `value` is empty for
    // "@Invalid()".
    bool header = false;
    QString group;    // the group this line opens or belongs to ("" before any header)
    QString fullKey;  // "group/key", or "key" outside any group
    qsizetype start = 0;
    qsizetype end = 0;  // the logical line, without its line break
    std::optional<QString> value;
};

}  // namespace

QString FullKey(const QString& group, const QString& key) {
    // An empty group gives the bare key, the way keys before any header or under [General] are
    // stored.
    return group.isEmpty() ? key : group + u'/' + key;
}

namespace {

std::vector<IniLine> ParseIni(QByteArrayView data) {
    std::vector<IniLine> lines;
    QString group;
    qsizetype pos = 0;
    qsizetype start = 0;
    qsizetype len = 0;
    qsizetype equals = -1;
    while (NextIniLine(data, pos, start, len, equals)) {
        const QByteArrayView line = data.sliced(start, len);
        IniLine entry;
        entry.start = start;
        entry.end = start + len;
        // A line starting with '[' is a header even if it holds '='; its name runs to the first
        // ']' or to the end of the line.
        if (line.startsWith('[')) {
            qsizetype close = line.indexOf(']');
            if (close < 0) {
                close = len;
            }
            const QByteArrayView name = line.sliced(1, close - 1).trimmed();
            // "[General]" in any case means the top level, while "[%General]" is a real group
            // named "General" with the case as written; GroupHeader writes that form.
            if (name.compare("general", Qt::CaseInsensitive) == 0) {
                group.clear();
            } else if (name.compare("%general", Qt::CaseInsensitive) == 0) {
                group = QString::fromLatin1(name.sliced(1));
            } else {
                group = UnescapeKey(name);
            }
            entry.header = true;
            entry.group = group;
            lines.push_back(entry);
            continue;
        }
        // Lines without '=' are skipped, along with any text after a header's ']'.
        if (equals < 0) {
            continue;  // not a key=value line: left alone
        }
        // The key is the trimmed bytes before '='; the value is everything after it up to the end
        // of the logical line, blanks and quotes handled by UnescapeValue.
        const QByteArrayView key = data.sliced(start, equals - start).trimmed();
        if (key.isEmpty()) {
            continue;
        }
        entry.group = group;
        entry.fullKey = FullKey(group, UnescapeKey(key));
        entry.value = UnescapeValue(data.sliced(equals + 1, start + len - equals - 1));
        lines.push_back(entry);
    }
    return lines;
}

}  // namespace

IniMap ReadIniMap(QByteArrayView data) {
    IniMap map;
    for (const IniLine& line : ParseIni(data)) {
        // Headers only set the group of the lines that follow, and that is already folded into
        // each full key.
        if (line.header) {
            continue;
        }
        if (line.value) {
            map.insert(line.fullKey, *line.value);
        } else {
            // "@Invalid()" removes any earlier value of the key rather than storing one.
            map.remove(line.fullKey);
        }
    }
    return map;
}

namespace {

QByteArray GroupHeader(const QString& group) {
    QByteArray out = "[";
    // A group literally named "general" in any case gets a '%' so it does not read back as the top
    // level.
    if (group.compare(QLatin1String("general"), Qt::CaseInsensitive) == 0) {
        out += '%';
    }
    EscapeKey(group, out);
    out += ']';
    return out;
}

QByteArray KeyLine(const QString& key, const QString& value) {
    // The "key=value" text without a line break, e.g. key "a b" and value "x;y" give a%20b="x;y".
    QByteArray out;
    EscapeKey(key, out);
    out += '=';
    EscapeValue(value, out);
    return out;
}

}  // namespace

QByteArray PatchIni(const QByteArray& data, const QString& group, const QString& key,
                    const QString& value) {
    // New lines use CR LF if the file already holds any, LF otherwise.
    const QByteArray lineBreak = data.contains("\r\n") ? "\r\n" : "\n";
    const QByteArray newLine = KeyLine(key, value);
    const QString fullKey = FullKey(group, key);
    const std::vector<IniLine> lines = ParseIni(data);
    const IniLine* lastValue = nullptr;
    const IniLine* lastHeader = nullptr;
    // Compares full keys, so a line counts only under the same group; the last matching key line
    // and the last header of the group are kept.
    for (const IniLine& line : lines) {
        if (!line.header && line.fullKey == fullKey) {
            lastValue = &line;
        } else if (line.header && line.group == group) {
            lastHeader = &line;
        }
    }
    QByteArray out = data;
    if (lastValue) {
        // The last line for a key is the one that counts: replace it.
        out.replace(lastValue->start, lastValue->end - lastValue->start, newLine);
        return out;
    }
    if (group.isEmpty()) {
        // A new top-level key goes at the very start of the file, ahead of any header.
        return newLine + lineBreak + out;
    }
    if (lastHeader) {
        // Right under the group's header, after whatever shares its physical line.
        qsizetype at = lastHeader->end;
        // Moves past anything after the header's logical line up to the break, such as a trailing
        // "; comment". Example: "[g]\na=1" with g/b=2 becomes "[g]\nb=2\na=1".
        while (at < out.size() && out.at(at) != '\n' && out.at(at) != '\r') {
            ++at;
        }
        out.insert(at, lineBreak + newLine);
        // When the header was the last line with no break after it, one is added so the file ends
        // with a break.
        if (at == data.size()) {
            out += lineBreak;
        }
        return out;
    }
    // A new group is split from the existing text by one blank line; an empty file gets just the
    // header, the key line and a break.
    if (!out.isEmpty()) {
        if (!out.endsWith('\n') && !out.endsWith('\r')) {
            out += lineBreak;
        }
        out += lineBreak;
    }
    out += GroupHeader(group) + lineBreak + newLine + lineBreak;
    return out;
}

QByteArray WriteIniMap(const IniMap& map) {
    QMap<QString, QList<std::pair<QString, QString>>> groups;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        // Split at the first '/': any further '/' stays in the key and is written as '\', e.g.
        // "g/a/b" gives key "a\b" under [g].
        const qsizetype slash = it.key().indexOf(u'/');
        const QString group = slash < 0 ? QString() : it.key().left(slash);
        const QString key = slash < 0 ? it.key() : it.key().mid(slash + 1);
        groups[group].append({key, it.value()});
    }
    QByteArray out;
    // QMap orders groups by name, so the top level, keyed by an empty name, comes first as
    // "[General]". A blank line separates groups, breaks are always LF, and an empty map gives
    // empty output.
    for (auto it = groups.cbegin(); it != groups.cend(); ++it) {
        if (!out.isEmpty()) {
            out += '\n';
        }
        out += it.key().isEmpty() ? QByteArray("[General]") : GroupHeader(it.key());
        out += '\n';
        for (const auto& [key, value] : it.value()) {
            out += KeyLine(key, value) + '\n';
        }
    }
    return out;
}

}  // namespace tw::ini
