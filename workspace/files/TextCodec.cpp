// The text codec: file bytes to the editor's UTF-8 and back, byte for byte.
#include "workspace/files/TextCodec.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cerrno>
#include <cstring>
#include <optional>

#include <iconv.h>

namespace tw {

namespace {

// ---- UTF-8 ----

// Scans [p, end) for well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF), ASCII runs eight bytes at a time. Returns where a sequence cut off by `end`
// starts (`end` when none is), or where the scan stopped at a malformed one (`valid` false).
const unsigned char* ScanUtf8(const unsigned char* p, const unsigned char* const end,
                              Utf8Check& result) {
    while (p < end) {
        while (end - p >= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL) {
                break;
            }
            p += 8;
        }
        if (p == end) {
            break;
        }
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        result.ascii = false;
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) {
                low = 0xA0;  // overlong
            } else if (c == 0xED) {
                high = 0x9F;  // surrogates
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) {
                low = 0x90;
            } else if (c == 0xF4) {
                high = 0x8F;
            }
        } else {
            result.valid = false;
            return p;
        }
        if (end - p < length) {
            return p;  // cut off: the rest of it may follow
        }
        if (p[1] < low || p[1] > high) {
            result.valid = false;
            return p;
        }
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                result.valid = false;
                return p;
            }
        }
        p += length;
    }
    return p;
}

// One pass over the bytes: well-formed UTF-8, and only ASCII?
Utf8Check CheckUtf8(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    Utf8Check result;
    if (ScanUtf8(p, end, result) != end) {
        result.valid = false;  // the text ends inside a character
    }
    return result;
}

// The code point starting at `at` in valid UTF-8, and its length.
char32_t CodePointAt(QByteArrayView utf8, qsizetype at, int* length) {
    const auto c = static_cast<unsigned char>(utf8.at(at));
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (at + n > utf8.size()) {
        n = 1;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < n; ++i) {
        cp = (cp << 6) | (static_cast<unsigned char>(utf8.at(at + i)) & 0x3F);
    }
    *length = n;
    return cp;
}

// Where the character at byte `offset` of `utf8` stands: line and column from 0, lines split
// at CR, LF and CR LF, the column in UTF-16 units.
void LineAndColumn(QByteArrayView utf8, qsizetype offset, int* line, int* column) {
    int l = 0;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < offset; ++i) {
        const char c = utf8.at(i);
        if (c == '\n' || (c == '\r' && (i + 1 >= utf8.size() || utf8.at(i + 1) != '\n'))) {
            ++l;
            lineStart = i + 1;
        }
    }
    int units = 0;
    for (qsizetype i = lineStart; i < offset; ++i) {
        const auto b = static_cast<unsigned char>(utf8.at(i));
        if ((b & 0xC0) != 0x80) {
            units += b >= 0xF0 ? 2 : 1;  // a character beyond U+FFFF takes two
        }
    }
    *line = l;
    *column = units;
}

// Refuses the text for the character at byte `offset` of `utf8`.
[[noreturn]] void ThrowUnwritable(const QString& encoding, QByteArrayView utf8, qsizetype offset) {
    int length = 1;
    const char32_t cp = offset < utf8.size() ? CodePointAt(utf8, offset, &length) : U'\uFFFD';
    int line = 0;
    int column = 0;
    LineAndColumn(utf8, qMin(offset, utf8.size()), &line, &column);
    const QString shown = QString::fromUcs4(&cp, 1);
    EncodeError error(
        QStringLiteral("The text cannot be saved as %1: the character \"%2\" (U+%3) on line %4, "
                       "column %5 cannot be written in %1.")
            .arg(encoding, shown,
                 QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper())
            .arg(line + 1)
            .arg(column + 1)
            .toStdString());
    error.character = cp;
    error.offset = offset;
    error.line = line;
    error.column = column;
    throw error;
}

// ---- Windows-1252, every byte kept ----

// 0x80-0x9F of Windows-1252; its five undefined bytes stand for the C1 control of that value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252ToUnicode(unsigned char b) {
    return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
}

// The UTF-8 length of each byte's character.
int Cp1252Utf8Length(unsigned char b) {
    const char32_t cp = Cp1252ToUnicode(b);
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

}  // namespace

qsizetype Cp1252DecodedSize(QByteArrayView raw) {
    qsizetype size = 0;
    for (const char ch : raw) {
        size += Cp1252Utf8Length(static_cast<unsigned char>(ch));
    }
    return size;
}

QByteArray DecodeCp1252(QByteArrayView raw) {
    QByteArray out(Cp1252DecodedSize(raw), Qt::Uninitialized);
    char* dst = out.data();
    for (const char ch : raw) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            *dst++ = ch;
            continue;
        }
        const char32_t cp = Cp1252ToUnicode(b);
        if (cp < 0x800) {
            *dst++ = char(0xC0 | (cp >> 6));
        } else {
            *dst++ = char(0xE0 | (cp >> 12));
            *dst++ = char(0x80 | ((cp >> 6) & 0x3F));
        }
        *dst++ = char(0x80 | (cp & 0x3F));
    }
    return out;
}

namespace {

int UnicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return int(cp);
    }
    for (int k = 0; k < 32; ++k) {
        if (kCp1252High[k] == cp) {
            return 0x80 + k;
        }
    }
    return -1;
}

QByteArray EncodeCp1252(QByteArrayView utf8) {
    QByteArray out(utf8.size(), Qt::Uninitialized);
    char* dst = out.data();
    qsizetype i = 0;
    while (i < utf8.size()) {
        const char ch = utf8.at(i);
        if (static_cast<unsigned char>(ch) < 0x80) {
            *dst++ = ch;
            ++i;
            continue;
        }
        int length = 1;
        const char32_t cp = CodePointAt(utf8, i, &length);
        const int byte = UnicodeToCp1252(cp);
        if (byte < 0) {
            ThrowUnwritable(QStringLiteral("Windows-1252"), utf8, i);
        }
        *dst++ = char(byte);
        i += length;
    }
    out.truncate(dst - out.constData());
    return out;
}

// ---- UTF-16 ----

bool ValidUtf16(QByteArrayView body, bool bigEndian) {
    if (body.size() % 2 != 0) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    const qsizetype units = body.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        const char16_t u = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1])
                                     : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
        if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;  // a low surrogate without its high one
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 >= units) {
                return false;
            }
            const char16_t next = bigEndian ? char16_t(p[2 * i + 2] << 8 | p[2 * i + 3])
                                            : char16_t(p[2 * i + 3] << 8 | p[2 * i + 2]);
            if (next < 0xDC00 || next > 0xDFFF) {
                return false;
            }
            ++i;
        }
    }
    return true;
}

QByteArray DecodeUtf16(QByteArrayView body, bool bigEndian) {
    QString text(body.size() / 2, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    char16_t* dst = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        dst[i] = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1])
                           : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    }
    return text.toUtf8();
}

QByteArray EncodeUtf16(QByteArrayView utf8, bool bigEndian, bool byteOrderMark = true) {
    const QString text = QString::fromUtf8(utf8);
    const qsizetype mark = byteOrderMark ? 2 : 0;
    QByteArray out(mark + text.size() * 2, Qt::Uninitialized);
    char* dst = out.data();
    const auto put = [&](qsizetype at, char16_t u) {
        dst[at] = char(bigEndian ? u >> 8 : u & 0xFF);
        dst[at + 1] = char(bigEndian ? u & 0xFF : u >> 8);
    };
    if (byteOrderMark) {
        put(0, 0xFEFF);
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        put(mark + 2 * i, text.at(i).unicode());
    }
    return out;
}

// ---- Legacy charsets through iconv ----

class Iconv {
  public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    // iconv_open says it failed with (iconv_t)-1.
    bool ok() const {
        return cd_ != reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): above
    }

    // Converts all of `in`; false at the first byte sequence that cannot be converted, with
    // `failedAt` its offset in `in`.
    bool convert(QByteArrayView in, QByteArray& out, qsizetype* failedAt = nullptr) {
        out.resize(in.size() * 2 + 32);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = size_t(in.size());
        size_t written = 0;
        bool flushing = false;
        for (;;) {
            char* dst = out.data() + written;
            size_t dstLeft = size_t(out.size()) - written;
            const size_t r = flushing ? iconv(cd_, nullptr, nullptr, &dst, &dstLeft)
                                      : iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            written = size_t(out.size()) - dstLeft;
            if (r != size_t(-1)) {
                if (flushing) {
                    break;
                }
                flushing = true;  // the shift state back to its start (ISO-2022-JP ...)
                continue;
            }
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (failedAt) {
                *failedAt = qsizetype(src - in.data());
            }
            return false;
        }
        out.resize(qsizetype(written));
        return true;
    }

  private:
    iconv_t cd_;
};

// A charset named in a <meta> tag or an XML declaration near the start of the page, with the
// declaration's own bytes.
struct Declared {
    QByteArray name;  // lower case
    QByteArray declaration;
};

bool IsCharsetNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
           c == ':';
}

Declared FindDeclaredCharset(QByteArrayView raw) {
    constexpr qsizetype kLookAhead = 8192;
    const QByteArrayView original = raw.first(qMin(raw.size(), kLookAhead));
    const QByteArray head = original.toByteArray().toLower();
    const auto nameAfter = [&](qsizetype at, qsizetype limit) -> Declared {
        while (at < limit && (head.at(at) == ' ' || head.at(at) == '\t')) {
            ++at;
        }
        if (at >= limit || head.at(at) != '=') {
            return {};
        }
        ++at;
        while (at < limit && (head.at(at) == ' ' || head.at(at) == '"' || head.at(at) == '\'')) {
            ++at;
        }
        qsizetype end = at;
        while (end < limit && end - at < 40 && IsCharsetNameChar(head.at(end))) {
            ++end;
        }
        if (end == at) {
            return {};
        }
        return {head.mid(at, end - at), original.sliced(at, end - at).toByteArray()};
    };
    if (head.startsWith("<?xml")) {
        const qsizetype close = head.indexOf("?>");
        const qsizetype enc = head.indexOf("encoding", 0);
        if (close > 0 && enc > 0 && enc < close) {
            Declared d = nameAfter(enc + 8, close);
            if (!d.name.isEmpty()) {
                return d;
            }
        }
    }
    qsizetype at = 0;
    while ((at = head.indexOf("<meta", at)) >= 0) {
        qsizetype close = head.indexOf('>', at);
        if (close < 0) {
            close = head.size();
        }
        qsizetype cs = head.indexOf("charset", at);
        if (cs >= 0 && cs < close) {
            Declared d = nameAfter(cs + 7, close);
            if (!d.name.isEmpty()) {
                return d;
            }
        }
        at = close;
    }
    return {};
}

// The charset labels of web pages and what browsers read them as (the WHATWG Encoding
// Standard's table), with the iconv readings that give that text. Where the standard's
// charset is a superset of the one a label names (Windows-31J for Shift_JIS, windows-949 for
// EUC-KR, GBK for GB2312), the superset is what browsers show, so it is what is read here.
struct LabelRow {
    CharsetLabel::Meaning meaning;
    const char* name;
    const char* iconv;   // readings to try, space-separated
    const char* labels;  // space-separated, lower case
};

using Meaning = CharsetLabel::Meaning;

constexpr LabelRow kLabels[] = {
#include "workspace/files/CharsetLabels.inc"
};

// The page decoded in `charset` when its bytes decode and encode back to exactly themselves,
// and the tag that declared it reads as itself.
bool DecodeCharset(QByteArrayView raw, const QByteArray& charset, const QByteArray& declaration,
                   QByteArray& utf8) {
    Iconv in("UTF-8", charset.constData());
    Iconv out(charset.constData(), "UTF-8");
    if (!in.ok() || !out.ok()) {
        return false;
    }
    QByteArray decoded;
    QByteArray again;
    if (!in.convert(raw, decoded) || !decoded.contains(declaration) ||
        !out.convert(decoded, again) || again != raw) {
        return false;
    }
    utf8 = decoded;
    return true;
}

}  // namespace

CharsetLabel LookUpCharsetLabel(QByteArrayView label) {
    const QByteArray key = label.trimmed().toByteArray().toLower();
    CharsetLabel result;
    if (key.isEmpty()) {
        return result;
    }
    for (const LabelRow& row : kLabels) {
        const QList<QByteArray> labels = QByteArray(row.labels).split(' ');
        if (!labels.contains(key)) {
            continue;
        }
        result.meaning = row.meaning;
        result.name = QString::fromLatin1(row.name);
        if (row.meaning == Meaning::Legacy) {
            result.iconvNames = QByteArray(row.iconv).split(' ');
        }
        return result;
    }
    return result;
}

QString TextEncoding::Describe() const {
    switch (kind) {
        case Kind::Utf8:
            return QStringLiteral("UTF-8");
        case Kind::Utf8Bom:
            return QStringLiteral("UTF-8 with BOM");
        case Kind::Utf16LE:
            return QStringLiteral("UTF-16LE");
        case Kind::Utf16BE:
            return QStringLiteral("UTF-16BE");
        case Kind::Utf16LENoBom:
            return QStringLiteral("UTF-16LE without BOM");
        case Kind::Utf16BENoBom:
            return QStringLiteral("UTF-16BE without BOM");
        case Kind::Charset:
            return name.isEmpty() ? QString::fromLatin1(charset) : name;
        case Kind::Windows1252:
            return QStringLiteral("Windows-1252");
    }
    return QString();
}

LineBreak FirstLineBreak(const QByteArray& text) {
    const char* data = text.constData();
    const size_t size = size_t(text.size());
    const void* lf = std::memchr(data, '\n', size);
    const size_t lfAt = lf ? size_t(static_cast<const char*>(lf) - data) : size;
    const void* cr = std::memchr(data, '\r', lfAt);
    if (cr) {
        const size_t crAt = size_t(static_cast<const char*>(cr) - data);
        return lf && crAt + 1 == lfAt ? LineBreak::CRLF : LineBreak::CR;
    }
    return LineBreak::LF;
}

namespace {

constexpr qsizetype kHeadBytes = 8192;  // where a byte-order mark or a declaration is looked for

// How a file whose bytes go to the editor as they are is read: from its first bytes and the
// UTF-8 check of all of them (a UTF-8 byte-order mark is itself valid UTF-8). Nothing when
// the file needs converting (UTF-16, a legacy charset, bytes that are not UTF-8) or may need
// it (plain ASCII that declares a legacy charset).
std::optional<TextEncoding::Kind> AsIsKind(QByteArrayView head, const Utf8Check& check) {
    if (head.startsWith("\xEF\xBB\xBF")) {
        return check.valid ? std::optional(TextEncoding::Kind::Utf8Bom) : std::nullopt;
    }
    if (head.startsWith("\xFF\xFE") || head.startsWith("\xFE\xFF") || !check.valid) {
        return std::nullopt;
    }
    // Text with any non-ASCII character that is valid UTF-8 is UTF-8 whatever the page says.
    // Pure ASCII may still be a 7-bit charset (ISO-2022-JP) or be meant for a declared legacy
    // charset that new text must be saved in.
    if (!check.ascii) {
        return TextEncoding::Kind::Utf8;
    }
    const CharsetLabel label = LookUpCharsetLabel(FindDeclaredCharset(head).name);
    switch (label.meaning) {
        case CharsetLabel::Meaning::Legacy:
            return std::nullopt;
        case CharsetLabel::Meaning::Western:
            return TextEncoding::Kind::Windows1252;
        case CharsetLabel::Meaning::Unicode:
        case CharsetLabel::Meaning::Unknown:
            break;
    }
    return TextEncoding::Kind::Utf8;
}

}  // namespace

void FileSniffer::Feed(QByteArrayView bytes) {
    if (head_.size() < kHeadBytes) {
        head_.append(bytes.first(qMin(bytes.size(), kHeadBytes - head_.size())));
    }
    size_ += bytes.size();
    feedBreaks(bytes);
    longLines_.Feed(bytes);
    if (!check_.valid) {
        return;
    }
    auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    if (cutSize_ > 0) {
        // The character cut off at the end of the last piece, completed from this one.
        const int taken = static_cast<int>(qMin<qsizetype>(4 - cutSize_, bytes.size()));
        unsigned char joined[8];
        std::memcpy(joined, cut_, size_t(cutSize_));
        std::memcpy(joined + cutSize_, p, size_t(taken));
        const int joinedSize = cutSize_ + taken;
        const auto* stop = ScanUtf8(joined, joined + joinedSize, check_);
        const int scanned = static_cast<int>(stop - joined);
        if (!check_.valid) {
            return;
        }
        if (scanned < cutSize_) {
            // Still cut off: this piece was too short to complete it.
            std::memmove(cut_, joined + scanned, size_t(joinedSize - scanned));
            cutSize_ = joinedSize - scanned;
            return;
        }
        p += scanned - cutSize_;
        cutSize_ = 0;
    }
    const auto* stop = ScanUtf8(p, end, check_);
    if (check_.valid && stop != end) {
        cutSize_ = static_cast<int>(end - stop);
        std::memcpy(cut_, stop, size_t(cutSize_));
    }
}

void FileSniffer::feedBreaks(QByteArrayView bytes) {
    if (breakFound_ || bytes.isEmpty()) {
        return;
    }
    if (crPending_) {
        newBreaks_ = bytes.front() == '\n' ? LineBreak::CRLF : LineBreak::CR;
        breakFound_ = true;
        return;
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\n') {
            newBreaks_ = LineBreak::LF;
            breakFound_ = true;
            return;
        }
        if (c == '\r') {
            if (i + 1 == bytes.size()) {
                crPending_ = true;  // the next piece tells CR from CR LF
                return;
            }
            newBreaks_ = bytes.at(i + 1) == '\n' ? LineBreak::CRLF : LineBreak::CR;
            breakFound_ = true;
            return;
        }
    }
}

void LongLineFinder::Feed(QByteArrayView bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (!found_ && p < end) {
        // The line goes on past the limit unless a break stands in the next `room` bytes: the
        // last one there starts the next look.
        const qsizetype room = limit_ - lineSoFar_ + 1;
        const qsizetype window = qMin<qsizetype>(room, end - p);
        const auto* lf = static_cast<const char*>(memrchr(p, '\n', size_t(window)));
        const char* from = lf ? lf + 1 : p;
        const auto* cr = static_cast<const char*>(memrchr(from, '\r', size_t(p + window - from)));
        const char* last = cr ? cr : lf;
        if (last) {
            lineSoFar_ = 0;
            p = last + 1;
        } else if (window == room) {
            found_ = true;
        } else {
            lineSoFar_ += window;
            p += window;
        }
    }
}

std::optional<AsIsReading> FileSniffer::Finish() const {
    Utf8Check check = check_;
    if (cutSize_ > 0) {
        check.valid = false;  // the file ends inside a character
    }
    const std::optional<TextEncoding::Kind> kind = AsIsKind(head_, check);
    if (!kind) {
        return std::nullopt;
    }
    AsIsReading reading;
    reading.encoding.kind = *kind;
    reading.skip = *kind == TextEncoding::Kind::Utf8Bom ? 3 : 0;
    reading.size = size_ - reading.skip;
    reading.newBreaks = FirstBreak();
    reading.longLines = longLines_.Found();
    return reading;
}

bool FileSniffer::ReadsAsWindows1252() const {
    if (head_.startsWith("\xFF\xFE") || head_.startsWith("\xFE\xFF")) {
        return false;
    }
    const bool valid = check_.valid && cutSize_ == 0;
    if (valid) {
        return false;  // ASCII or UTF-8: as it is, or in a declared legacy charset
    }
    if (head_.startsWith("\xEF\xBB\xBF")) {
        return true;
    }
    return LookUpCharsetLabel(FindDeclaredCharset(head_).name).meaning !=
           CharsetLabel::Meaning::Legacy;
}

LineBreak FileSniffer::FirstBreak() const {
    return breakFound_ || !crPending_ ? newBreaks_ : LineBreak::CR;
}

DecodedText DecodeFileBytes(const QByteArray& raw) {
    DecodedText result;
    const QByteArrayView bytes(raw);
    const auto done = [&](QByteArray utf8, TextEncoding::Kind kind, QByteArray charset = {}) {
        result.utf8 = std::move(utf8);
        result.encoding.kind = kind;
        result.encoding.charset = std::move(charset);
        result.newBreaks = FirstLineBreak(result.utf8);
        return result;
    };

    const Utf8Check check = CheckUtf8(bytes);
    if (const auto kind = AsIsKind(bytes.first(qMin(bytes.size(), kHeadBytes)), check)) {
        return done(*kind == TextEncoding::Kind::Utf8Bom ? bytes.sliced(3).toByteArray() : raw,
                    *kind);
    }
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool bigEndian = bytes.at(0) == '\xFE';
        const QByteArrayView body = bytes.sliced(2);
        if (ValidUtf16(body, bigEndian)) {
            return done(DecodeUtf16(body, bigEndian),
                        bigEndian ? TextEncoding::Kind::Utf16BE : TextEncoding::Kind::Utf16LE);
        }
    } else if (!bytes.startsWith("\xEF\xBB\xBF")) {
        const Declared declared = FindDeclaredCharset(bytes);
        const CharsetLabel label = LookUpCharsetLabel(declared.name);
        if (label.meaning == CharsetLabel::Meaning::Legacy) {
            for (const QByteArray& name : label.iconvNames) {
                QByteArray utf8;
                if (DecodeCharset(bytes, name, declared.declaration, utf8)) {
                    if (check.valid && utf8 == raw) {
                        utf8 = raw;  // ASCII: share the bytes
                    }
                    done(utf8, TextEncoding::Kind::Charset, name);
                    result.encoding.name = label.name;
                    return result;
                }
            }
        }
        if (check.valid) {
            // ASCII that no reading of its declared legacy charset gives back.
            return done(raw, TextEncoding::Kind::Utf8);
        }
    }
    return done(DecodeCp1252(bytes), TextEncoding::Kind::Windows1252);
}

QByteArray EncodeFileBytes(const QByteArray& utf8, const TextEncoding& encoding) {
    switch (encoding.kind) {
        case TextEncoding::Kind::Utf8:
            return utf8;
        case TextEncoding::Kind::Utf8Bom:
            return QByteArray("\xEF\xBB\xBF") + utf8;
        case TextEncoding::Kind::Utf16LE:
            return EncodeUtf16(utf8, false);
        case TextEncoding::Kind::Utf16BE:
            return EncodeUtf16(utf8, true);
        case TextEncoding::Kind::Utf16LENoBom:
            return EncodeUtf16(utf8, false, false);
        case TextEncoding::Kind::Utf16BENoBom:
            return EncodeUtf16(utf8, true, false);
        case TextEncoding::Kind::Windows1252:
            return EncodeCp1252(utf8);
        case TextEncoding::Kind::Charset: {
            Iconv out(encoding.charset.constData(), "UTF-8");
            if (!out.ok()) {
                throw EncodeError(
                    QStringLiteral("The text cannot be saved as %1: this system cannot write %1.")
                        .arg(encoding.Describe())
                        .toStdString());
            }
            QByteArray bytes;
            qsizetype failedAt = 0;
            if (!out.convert(utf8, bytes, &failedAt)) {
                ThrowUnwritable(encoding.Describe(), utf8, failedAt);
            }
            // Some encoders write a character they have no place for as a look-alike (the yen
            // sign as a backslash in EUC-JP, the em dash as a horizontal bar in CP932): read
            // the bytes back, and refuse the first character that does not come back itself.
            Iconv in("UTF-8", encoding.charset.constData());
            QByteArray again;
            qsizetype unreadable = 0;
            if (!in.ok() || !in.convert(bytes, again, &unreadable)) {
                throw EncodeError(
                    QStringLiteral("The text cannot be saved as %1: the bytes written in %1 do "
                                   "not read back as the text.")
                        .arg(encoding.Describe())
                        .toStdString());
            }
            if (again != utf8) {
                qsizetype at = 0;
                const qsizetype common = qMin(again.size(), utf8.size());
                while (at < common && again.at(at) == utf8.at(at)) {
                    ++at;
                }
                while (at > 0 && at < utf8.size() &&
                       (static_cast<unsigned char>(utf8.at(at)) & 0xC0) == 0x80) {
                    --at;  // back to the start of the character that changed
                }
                ThrowUnwritable(encoding.Describe(), utf8, at);
            }
            return bytes;
        }
    }
    return utf8;
}

const QList<EncodingChoice>& EncodingChoices() {
    static const QList<EncodingChoice> choices = [] {
        QList<EncodingChoice> list = {
            {QStringLiteral("UTF-8"), TextEncoding::Kind::Utf8, {}},
            {QStringLiteral("UTF-16LE"), TextEncoding::Kind::Utf16LE, {}},
            {QStringLiteral("UTF-16BE"), TextEncoding::Kind::Utf16BE, {}},
            {QStringLiteral("Windows-1252"), TextEncoding::Kind::Windows1252, {}},
            {QStringLiteral("ISO-8859-1"), TextEncoding::Kind::Charset, {"ISO-8859-1"}},
        };
        // Every legacy charset a page may declare, once for each way of reading it.
        QList<QByteArray> seen;
        for (const LabelRow& row : kLabels) {
            if (row.meaning != Meaning::Legacy || seen.contains(QByteArray(row.iconv))) {
                continue;
            }
            seen << QByteArray(row.iconv);
            list.append({QString::fromLatin1(row.name), TextEncoding::Kind::Charset,
                         QByteArray(row.iconv).split(' ')});
        }
        return list;
    }();
    return choices;
}

std::optional<DecodedText> DecodeFileBytesAs(const QByteArray& raw, const EncodingChoice& choice) {
    DecodedText result;
    const QByteArrayView bytes(raw);
    switch (choice.kind) {
        case TextEncoding::Kind::Utf8:
        case TextEncoding::Kind::Utf8Bom: {
            const bool mark = bytes.startsWith("\xEF\xBB\xBF");
            const QByteArrayView body = mark ? bytes.sliced(3) : bytes;
            if (!CheckUtf8(body).valid) {
                return std::nullopt;
            }
            result.utf8 = body.toByteArray();
            result.encoding.kind = mark ? TextEncoding::Kind::Utf8Bom : TextEncoding::Kind::Utf8;
            break;
        }
        case TextEncoding::Kind::Utf16LE:
        case TextEncoding::Kind::Utf16BE:
        case TextEncoding::Kind::Utf16LENoBom:
        case TextEncoding::Kind::Utf16BENoBom: {
            const bool bigEndian = choice.kind == TextEncoding::Kind::Utf16BE ||
                                   choice.kind == TextEncoding::Kind::Utf16BENoBom;
            const bool mark = bytes.startsWith(bigEndian ? "\xFE\xFF" : "\xFF\xFE");
            const QByteArrayView body = mark ? bytes.sliced(2) : bytes;
            if (!ValidUtf16(body, bigEndian)) {
                return std::nullopt;
            }
            result.utf8 = DecodeUtf16(body, bigEndian);
            result.encoding.kind =
                bigEndian ? (mark ? TextEncoding::Kind::Utf16BE : TextEncoding::Kind::Utf16BENoBom)
                          : (mark ? TextEncoding::Kind::Utf16LE : TextEncoding::Kind::Utf16LENoBom);
            break;
        }
        case TextEncoding::Kind::Windows1252:
            result.utf8 = DecodeCp1252(bytes);
            result.encoding.kind = TextEncoding::Kind::Windows1252;
            break;
        case TextEncoding::Kind::Charset: {
            bool read = false;
            for (const QByteArray& name : choice.iconvNames) {
                Iconv in("UTF-8", name.constData());
                Iconv out(name.constData(), "UTF-8");
                QByteArray decoded;
                QByteArray again;
                if (in.ok() && out.ok() && in.convert(bytes, decoded) &&
                    out.convert(decoded, again) && again == raw) {
                    result.utf8 = decoded;
                    result.encoding.kind = TextEncoding::Kind::Charset;
                    result.encoding.charset = name;
                    result.encoding.name = choice.name;
                    read = true;
                    break;
                }
            }
            if (!read) {
                return std::nullopt;
            }
            break;
        }
    }
    result.newBreaks = FirstLineBreak(result.utf8);
    return result;
}

}  // namespace tw
