// The text codec: file bytes to the editor's UTF-8 and back, byte for byte.
#include "workspace/TextCodec.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <cerrno>
#include <cstring>

#include <iconv.h>

namespace tw {

namespace {

// ---- UTF-8 ----

struct Utf8Check {
    // Cleared at the first malformed sequence, and the scan stops there. Stays true only while
    // every byte scanned so far is below 0x80. An invalid result therefore always has ascii false
    // too.
    bool valid = true;
    bool ascii = true;
};

// One pass over the bytes: well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF)? ASCII runs are skipped eight bytes at a time.
Utf8Check CheckUtf8(QByteArrayView bytes) {
    // Reads through unsigned bytes so that lead bytes compare as 0x80-0xFF rather than as negative
    // chars.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    Utf8Check result;
    while (p < end) {
        while (end - p >= 8) {
            quint64 word;
            // memcpy loads eight bytes without an aligned read. The mask tests the top bit of all
            // eight at once, so one non-ASCII byte anywhere ends the fast path with p still at the
            // start of that word.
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
        // An ASCII byte left over after the fast path stopped; the outer loop then goes back to
        // eight-byte steps.
        if (c < 0x80) {
            ++p;
            continue;
        }
        result.ascii = false;
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only start overlong two-byte forms. Lone
        // continuation bytes (0x80-0xBF) and 0xF5 and above fall to the invalid branch.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0) {
                // E0 80..9F would encode a value below U+0800 that fits in two bytes, so E0 needs
                // a second byte of A0..BF.
                low = 0xA0;  // overlong
            } else if (c == 0xED) {
                high = 0x9F;  // surrogates
            }
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0) {
                // F0 needs at least 90 to reach U+10000, and F4 allows at most 8F so the value
                // stays at or below U+10FFFF.
                low = 0x90;
            } else if (c == 0xF4) {
                high = 0x8F;
            }
        } else {
            result.valid = false;
            return result;
        }
        // The length test comes first, so p[1] is read only when the whole sequence fits. Only the
        // second byte has a narrowed range; later bytes just need the 10xxxxxx pattern.
        if (end - p < length || p[1] < low || p[1] > high) {
            result.valid = false;
            return result;
        }
        for (int i = 2; i < length; ++i) {
            if ((p[i] & 0xC0) != 0x80) {
                result.valid = false;
                return result;
            }
        }
        p += length;
    }
    return result;
}

// The code point starting at `at` in valid UTF-8, and its length.
char32_t CodePointAt(QByteArrayView utf8, qsizetype at, int* length) {
    const auto c = static_cast<unsigned char>(utf8.at(at));
    // The length comes from the lead byte alone, so this trusts its input to be valid UTF-8.
    int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    // A sequence that would run past the end is read as one byte, and the code point is then the
    // raw lead byte.
    if (at + n > utf8.size()) {
        n = 1;
    }
    char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
    for (int i = 1; i < n; ++i) {
        // Worked example: E2 82 AC gives 0x2, then (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) |
        // 0x2C = 0x20AC.
        cp = (cp << 6) | (static_cast<unsigned char>(utf8.at(at + i)) & 0x3F);
    }
    *length = n;
    return cp;
}

[[noreturn]] void ThrowUnwritable(const QString& encoding, char32_t cp) {
    // The message shows the character itself and its hex value, upper case and padded to at least
    // four digits. So 0xE9 is shown as U+00E9 and 0x1F600 as U+1F600.
    const QString shown = QString::fromUcs4(&cp, 1);
    throw EncodeError(
        QStringLiteral("The text cannot be saved as %1: the character \"%2\" "
                       "(U+%3) cannot be written in %1.")
            .arg(encoding, shown,
                 QStringLiteral("%1").arg(uint(cp), 4, 16, QLatin1Char('0')).toUpper())
            .toStdString());
}

// ---- Windows-1252, every byte kept ----

// 0x80-0x9F of Windows-1252; its five undefined bytes stand for the C1 control of that value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Cp1252ToUnicode(unsigned char b) {
    // Only 0x80-0x9F go through the table; every other byte is the Latin-1 code point of the same
    // value. So 0xE9 gives U+00E9, and 0x80 gives kCp1252High[0] = U+20AC.
    return b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : b;
}

// The UTF-8 length of each byte's character.
int Cp1252Utf8Length(unsigned char b) {
    const char32_t cp = Cp1252ToUnicode(b);
    // Every table value is below 0x10000, so three bytes is the most any byte needs. For example,
    // 0xE9 needs 2 and 0x80 (U+20AC) needs 3.
    return cp < 0x80 ? 1 : cp < 0x800 ? 2 : 3;
}

QByteArray DecodeCp1252(QByteArrayView raw) {
    // The first pass sums the exact output size, so the buffer is allocated once and left
    // uninitialized. The second pass uses the same mapping, so it fills exactly that many bytes.
    qsizetype size = 0;
    for (const char ch : raw) {
        size += Cp1252Utf8Length(static_cast<unsigned char>(ch));
    }
    QByteArray out(size, Qt::Uninitialized);
    char* dst = out.data();
    for (const char ch : raw) {
        const auto b = static_cast<unsigned char>(ch);
        if (b < 0x80) {
            *dst++ = ch;
            continue;
        }
        const char32_t cp = Cp1252ToUnicode(b);
        // Two-byte form for U+0080..U+07FF, which covers all of 0xA0-0xFF and the C1 entries.
        // Three bytes for the rest of the table.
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

int UnicodeToCp1252(char32_t cp) {
    // Identity for ASCII and U+00A0-U+00FF, the inverse of Cp1252ToUnicode outside the 0x80-0x9F
    // band.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return int(cp);
    }
    // A linear search of the 32 entries. It also finds the five C1 controls stored there, so a
    // byte like 0x81 survives decode and encode. Any other code point gives -1.
    for (int k = 0; k < 32; ++k) {
        if (kCp1252High[k] == cp) {
            return 0x80 + k;
        }
    }
    return -1;
}

QByteArray EncodeCp1252(QByteArrayView utf8) {
    // Every character becomes one output byte, and each takes at least one UTF-8 byte, so the
    // input length is enough. The buffer is cut down to what was written at the end.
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
            // Throws at the first character with no Windows-1252 byte, and the partly filled
            // buffer is dropped.
            ThrowUnwritable(QStringLiteral("Windows-1252"), cp);
        }
        *dst++ = char(byte);
        i += length;
    }
    out.truncate(dst - out.constData());
    return out;
}

// ---- UTF-16 ----

bool ValidUtf16(QByteArrayView body, bool bigEndian) {
    // An odd length leaves a trailing byte that cannot form a code unit.
    if (body.size() % 2 != 0) {
        return false;
    }
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    const qsizetype units = body.size() / 2;
    for (qsizetype i = 0; i < units; ++i) {
        // Builds the code unit from its two bytes in the order the byte-order mark named.
        const char16_t u = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1])
                                     : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
        // Only surrogate pairing is checked; every other 16-bit value is accepted.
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
            // Skips the low surrogate that was just checked as the partner.
            ++i;
        }
    }
    return true;
}

QByteArray DecodeUtf16(QByteArrayView body, bool bigEndian) {
    // Callers in this file use it only after ValidUtf16, so the length is even and surrogates are
    // paired. The pairs then become four-byte UTF-8 in toUtf8.
    QString text(body.size() / 2, Qt::Uninitialized);
    const auto* p = reinterpret_cast<const unsigned char*>(body.data());
    char16_t* dst = reinterpret_cast<char16_t*>(text.data());
    for (qsizetype i = 0; i < text.size(); ++i) {
        dst[i] = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1])
                           : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    }
    return text.toUtf8();
}

QByteArray EncodeUtf16(QByteArrayView utf8, bool bigEndian) {
    const QString text = QString::fromUtf8(utf8);
    // The size is 2 bytes for the byte-order mark plus 2 per UTF-16 unit of text. The mark is
    // always written because DecodeFileBytes recognises UTF-16 only by it.
    QByteArray out(2 + text.size() * 2, Qt::Uninitialized);
    char* dst = out.data();
    const auto put = [&](qsizetype at, char16_t u) {
        dst[at] = char(bigEndian ? u >> 8 : u & 0xFF);
        dst[at + 1] = char(bigEndian ? u & 0xFF : u >> 8);
    };
    put(0, 0xFEFF);
    for (qsizetype i = 0; i < text.size(); ++i) {
        put(2 + 2 * i, text.at(i).unicode());
    }
    return out;
}

// ---- Legacy charsets through iconv ----

class Iconv {
  public:
    // iconv_open signals failure with (iconv_t)-1, which ok() tests. The destructor closes only a
    // descriptor that opened, and copying is deleted so it is closed once.
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) {
            iconv_close(cd_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts all of `in`; false at the first byte sequence that cannot be converted, with
    // `failedAt` its offset in `in`.
    bool convert(QByteArrayView in, QByteArray& out, qsizetype* failedAt = nullptr) {
        // A first guess at the output size. It grows by doubling whenever iconv reports the buffer
        // full.
        out.resize(in.size() * 2 + 32);
        // iconv's signature takes non-const char**; the input is only read and advanced.
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = size_t(in.size());
        size_t written = 0;
        bool flushing = false;
        for (;;) {
            // dst is derived again from out.data() on each pass because resize may move the
            // buffer. iconv has already advanced src and srcLeft, so the conversion resumes where
            // it stopped.
            char* dst = out.data() + written;
            size_t dstLeft = size_t(out.size()) - written;
            // Once all input is consumed, a call with null input only writes the bytes that return
            // a stateful encoding to its initial state.
            const size_t r = flushing ? iconv(cd_, nullptr, nullptr, &dst, &dstLeft)
                                      : iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
            // Counted before the error check, so output already produced survives the E2BIG retry.
            written = size_t(out.size()) - dstLeft;
            if (r != size_t(-1)) {
                if (flushing) {
                    break;
                }
                flushing = true;  // the shift state back to its start (ISO-2022-JP ...)
                continue;
            }
            // If flushing hits E2BIG, flushing stays true and only the flush is retried after the
            // buffer grows.
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            // On any other error iconv leaves src at the start of the sequence it could not
            // convert, so the offset points there.
            if (failedAt) {
                *failedAt = qsizetype(src - in.data());
            }
            return false;
        }
        // Trims the spare capacity left by the size guesses.
        out.resize(qsizetype(written));
        return true;
    }

  private:
    iconv_t cd_;
};

// A charset named in a <meta> tag or an XML declaration near the start of the page, with the
// declaration's own bytes.
struct Declared {
    // Lower case so it can be compared with Classify's lists.
    QByteArray name;  // lower case
    // The same span in its original case. DecodeCharset checks that the decoded text contains it
    // verbatim.
    QByteArray declaration;
};

bool IsCharsetNameChar(char c) {
    // Letters are lower case only, because the name is read from the lower-cased copy.
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' ||
           c == ':';
}

Declared FindDeclaredCharset(QByteArrayView raw) {
    // Only the first 8192 bytes are searched. The lower-cased copy keeps the same length, so its
    // offsets index the original too.
    constexpr qsizetype kLookAhead = 8192;
    const QByteArrayView original = raw.first(qMin(raw.size(), kLookAhead));
    const QByteArray head = original.toByteArray().toLower();
    // Skips blanks, requires '=', skips blanks and quotes, then takes up to 40 name characters
    // before `limit`. For `<meta charset="EUC-KR">` it returns name "euc-kr" and declaration
    // "EUC-KR".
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
    // Only a file starting exactly with "<?xml" counts, and "encoding" must come before the first
    // "?>".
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
    // Looks for "charset" inside each <meta tag up to its '>' or, with no '>', to the end of the
    // scanned text. This matches both charset= and a content="...; charset=..." attribute, and the
    // first tag giving a name wins.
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

// None means no declaration. Unicode means any utf/ucs/unicode label, and Western means the
// Latin-1, ASCII and Windows-1252 labels. Legacy covers everything else and fills the iconv names.
enum class DeclaredKind { None, Unicode, Western, Legacy };

// What a declared name means: the iconv names to try, in order, for a legacy charset. Pages
// labelled with a standard's name often use its Windows superset, so that is tried next.
DeclaredKind Classify(const QByteArray& name, QList<QByteArray>* iconvNames) {
    static const QList<QByteArray> western = {"iso-8859-1", "iso8859-1", "latin1",       "l1",
                                              "us-ascii",   "ascii",     "windows-1252", "cp1252",
                                              "x-cp1252",   "iso_8859-1"};
    if (name.isEmpty()) {
        return DeclaredKind::None;
    }
    // Unicode labels get no iconv attempt. A page declaring UTF-8 whose bytes are invalid ends up
    // read as Windows-1252.
    if (name.startsWith("utf") || name.startsWith("ucs") || name.startsWith("unicode")) {
        return DeclaredKind::Unicode;
    }
    if (western.contains(name)) {
        return DeclaredKind::Western;
    }
    struct Family {
        QList<QByteArray> labels;
        QList<QByteArray> names;
    };
    static const QList<Family> families = {
        {{"shift_jis", "shift-jis", "sjis", "x-sjis", "ms_kanji", "csshiftjis", "windows-31j",
          "cp932"},
         {"SHIFT_JIS", "CP932"}},
        {{"euc-kr", "ks_c_5601-1987", "ksc5601", "cp949", "windows-949", "x-windows-949", "uhc"},
         {"EUC-KR", "CP949"}},
        {{"gb2312", "csgb2312", "chinese", "x-gbk", "gbk", "cp936", "gb18030"},
         {"GB2312", "GBK", "GB18030"}},
        {{"big5", "cn-big5", "x-x-big5", "csbig5", "big5-hkscs", "cp950"},
         {"BIG5", "CP950", "BIG5-HKSCS"}},
        {{"euc-jp", "x-euc-jp", "cseucpkdfmtjapanese"}, {"EUC-JP", "EUC-JP-MS"}},
    };
    // For example "sjis" yields SHIFT_JIS then CP932, tried in that order.
    for (const Family& family : families) {
        if (family.labels.contains(name)) {
            *iconvNames = family.names;
            return DeclaredKind::Legacy;
        }
    }
    // An unknown label is passed to iconv upper-cased as it stands, so "koi8-r" becomes "KOI8-R".
    // If iconv does not know it, the page falls back to Windows-1252.
    iconvNames->append(name.toUpper());
    return DeclaredKind::Legacy;
}

// The page decoded in `charset` when its bytes decode and encode back to exactly themselves,
// and the tag that declared it reads as itself.
bool DecodeCharset(QByteArrayView raw, const QByteArray& charset, const QByteArray& declaration,
                   QByteArray& utf8) {
    // Both directions are needed for the round-trip test. A name iconv cannot open rejects this
    // candidate.
    Iconv in("UTF-8", charset.constData());
    Iconv out(charset.constData(), "UTF-8");
    if (!in.ok() || !out.ok()) {
        return false;
    }
    QByteArray decoded;
    QByteArray again;
    // Short-circuits in order: decode all, find the declaration, encode back, compare with the
    // original. utf8 is assigned only when all four hold.
    if (!in.convert(raw, decoded) || !decoded.contains(declaration) ||
        !out.convert(decoded, again) || again != raw) {
        return false;
    }
    utf8 = decoded;
    return true;
}

}  // namespace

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
        case Kind::Charset:
            // The iconv name as stored, such as "CP932" when that candidate won.
            return QString::fromLatin1(charset);
        case Kind::Windows1252:
            return QStringLiteral("Windows-1252");
    }
    // Reached only for a value outside the enum.
    return QString();
}

LineBreak FirstLineBreak(const QByteArray& text) {
    const char* data = text.constData();
    const size_t size = size_t(text.size());
    // The search for CR is limited to the bytes before the first LF. So "a\r\nb" gives CRLF (CR at
    // 1, LF at 2), and "a\rb\n" gives CR.
    const void* lf = std::memchr(data, '\n', size);
    const size_t lfAt = lf ? size_t(static_cast<const char*>(lf) - data) : size;
    const void* cr = std::memchr(data, '\r', lfAt);
    if (cr) {
        const size_t crAt = size_t(static_cast<const char*>(cr) - data);
        return lf && crAt + 1 == lfAt ? LineBreak::CRLF : LineBreak::CR;
    }
    // No CR before the first LF, or no break at all (including empty text), gives LF.
    return LineBreak::LF;
}

DecodedText DecodeFileBytes(const QByteArray& raw) {
    DecodedText result;
    const QByteArrayView bytes(raw);
    // newBreaks is taken from the decoded UTF-8, so breaks in UTF-16 files are found too.
    const auto done = [&](QByteArray utf8, TextEncoding::Kind kind, QByteArray charset = {}) {
        result.utf8 = std::move(utf8);
        result.encoding.kind = kind;
        result.encoding.charset = std::move(charset);
        result.newBreaks = FirstLineBreak(result.utf8);
        return result;
    };

    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // A BOM with an invalid body falls through to Windows-1252 for the whole file, BOM bytes
        // included, without trying a declared charset.
        const QByteArrayView body = bytes.sliced(3);
        if (CheckUtf8(body).valid) {
            return done(body.toByteArray(), TextEncoding::Kind::Utf8Bom);
        }
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // FF FE marks little-endian and FE FF big-endian. An invalid UTF-16 body also ends in
        // Windows-1252.
        const bool bigEndian = bytes.at(0) == '\xFE';
        const QByteArrayView body = bytes.sliced(2);
        if (ValidUtf16(body, bigEndian)) {
            return done(DecodeUtf16(body, bigEndian),
                        bigEndian ? TextEncoding::Kind::Utf16BE : TextEncoding::Kind::Utf16LE);
        }
    } else {
        const Utf8Check check = CheckUtf8(bytes);
        // Text with any non-ASCII character that is valid UTF-8 is UTF-8 whatever the page
        // says. Pure ASCII may still be a 7-bit charset (ISO-2022-JP) or be meant for a
        // declared legacy charset that new text must be saved in.
        if (check.valid && !check.ascii) {
            // The raw array is handed back unchanged.
            return done(raw, TextEncoding::Kind::Utf8);
        }
        const Declared declared = FindDeclaredCharset(bytes);
        QList<QByteArray> names;
        const DeclaredKind kind = Classify(declared.name, &names);
        if (kind == DeclaredKind::Legacy) {
            // The first candidate that round-trips wins, and its iconv name is kept for saving.
            for (const QByteArray& name : names) {
                QByteArray utf8;
                if (DecodeCharset(bytes, name, declared.declaration, utf8)) {
                    // check.valid here means pure ASCII, since non-ASCII valid UTF-8 returned
                    // above. An identical result reuses raw's buffer instead of keeping a second
                    // copy.
                    if (check.valid && utf8 == raw) {
                        utf8 = raw;  // ASCII: share the bytes
                    }
                    return done(utf8, TextEncoding::Kind::Charset, name);
                }
            }
        }
        // Pure ASCII: a Western label gives Windows-1252, so typed characters are saved that way.
        // Anything else gives UTF-8, including an empty file and a legacy charset that failed.
        if (check.valid) {
            return done(raw, kind == DeclaredKind::Western ? TextEncoding::Kind::Windows1252
                                                           : TextEncoding::Kind::Utf8);
        }
    }
    // Every byte maps to one character and back, so EncodeFileBytes returns these exact bytes.
    return done(DecodeCp1252(bytes), TextEncoding::Kind::Windows1252);
}

QByteArray EncodeFileBytes(const QByteArray& utf8, const TextEncoding& encoding) {
    switch (encoding.kind) {
        case TextEncoding::Kind::Utf8:
            // Returned without validation.
            return utf8;
        case TextEncoding::Kind::Utf8Bom:
            return QByteArray("\xEF\xBB\xBF") + utf8;
        case TextEncoding::Kind::Utf16LE:
            return EncodeUtf16(utf8, false);
        case TextEncoding::Kind::Utf16BE:
            return EncodeUtf16(utf8, true);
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
                int length = 1;
                // The character at the failing offset is shown. When the offset is at or past the
                // end, for example when the final flush fails, U+FFFD is shown instead.
                ThrowUnwritable(encoding.Describe(), failedAt < utf8.size()
                                                         ? CodePointAt(utf8, failedAt, &length)
                                                         : U'\uFFFD');
            }
            return bytes;
        }
    }
    // Reached only for a kind outside the enum; the text is then written unchanged.
    return utf8;
}

}  // namespace tw
