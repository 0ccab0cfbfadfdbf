#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <optional>

#include "workspace/TextCodec.h"

namespace tw {
namespace {

using Kind = TextEncoding::Kind;

QByteArray Fixture(const QString& name) {
    QFile f(QStringLiteral(TW_SOURCE_DIR "/tests/fixtures/encoding/") + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

QByteArray U8(const char* text) {
    return QByteArray(text);
}

const QByteArray kReplacement = "\xEF\xBF\xBD";

bool HasHangul(const QByteArray& utf8) {
    for (const char32_t cp : QString::fromUtf8(utf8).toUcs4()) {
        if (cp >= 0xAC00 && cp <= 0xD7A3) {
            return true;
        }
    }
    return false;
}

struct FixtureCase {
    const char* file;
    Kind kind;
    const char* described;
    LineBreak breaks;
    const char* readable;  // UTF-8 the decoded text must contain ("" for no check)
};

// Every kind of file opens as readable text where its encoding allows, and saving it without an
// edit writes back exactly the bytes it had.
TEST(TextCodec, FixturesDecodeReadablyAndRoundTripByteForByte) {
    const FixtureCase cases[] = {
        {"utf8.html", Kind::Utf8, "UTF-8", LineBreak::LF,
         "caf\xC3\xA9 \xE2\x80\x93 \xE2\x80\x9Cquotes\xE2\x80\x9D \xED\x95\x9C"},
        {"utf8_bom.txt", Kind::Utf8Bom, "UTF-8 with BOM", LineBreak::CRLF,
         "\xC3\xBC"
         "ber\r\n"},
        {"utf16le_bom.txt", Kind::Utf16LE, "UTF-16LE", LineBreak::CRLF,
         "Gr\xC3\xBC\xC3\x9F"
         "e\r\n\xED\x95\x9C \xF0\x9F\x98\x80"},
        {"utf16be_bom.txt", Kind::Utf16BE, "UTF-16BE", LineBreak::CR,
         "Gr\xC3\xBC\xC3\x9F"
         "e\r"},
        {"cp1252_quotes.html", Kind::Windows1252, "Windows-1252", LineBreak::CRLF,
         "\xE2\x80\x9Csmart\xE2\x80\x9D \xE2\x80\x93 \xE2\x80\x98quotes\xE2\x80\x99 \xE2\x82\xAC"
         "5 \xE2\x84\xA2</p>\r\n\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D\r\n"},
        {"latin1.txt", Kind::Windows1252, "Windows-1252", LineBreak::LF,
         "na\xC3\xAFve caf\xC3\xA9 \xC2\xBD\n"},
        {"breaks_mixed_crlf_first.txt", Kind::Utf8, "UTF-8", LineBreak::CRLF,
         "one\r\ntwo\nthree\rfour\n"},
        {"breaks_cr.txt", Kind::Utf8, "UTF-8", LineBreak::CR, "one\rtwo\r\nthree\n"},
        {"breaks_none.txt", Kind::Utf8, "UTF-8", LineBreak::LF, "no break at all"},
        {"nul_ascii.bin", Kind::Utf8, "UTF-8", LineBreak::CRLF, ""},
        {"nul_binary.bin", Kind::Windows1252, "Windows-1252", LineBreak::LF, "\xC3\xBF"},
        {"overlong_and_surrogate.txt", Kind::Windows1252, "Windows-1252", LineBreak::LF,
         "slash \xC3\x80\xC2\xAF surrogate \xC3\xAD\xC2\xA0\xE2\x82\xAC\n"},
        {"euc_kr.html", Kind::Charset, "EUC-KR", LineBreak::CRLF,
         "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xED\x8E\x98\xEC\x9D\xB4\xEC\xA7\x80"},
        {"shift_jis.html", Kind::Charset, "SHIFT_JIS", LineBreak::CRLF,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9"
         "\xE3\x83\x88 \xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A"},
        {"koi8r.html", Kind::Charset, "KOI8-R", LineBreak::CRLF,
         "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
        {"iso2022jp.html", Kind::Charset, "ISO-2022-JP", LineBreak::CRLF,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
        {"euc_kr_declared_wrongly.html", Kind::Windows1252, "Windows-1252", LineBreak::CRLF,
         "caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D"},
        {"ascii_declared_euc_kr.html", Kind::Charset, "EUC-KR", LineBreak::CRLF, "plain ASCII"},
        {"ascii_declared_latin1.html", Kind::Windows1252, "Windows-1252", LineBreak::CRLF,
         "plain ASCII"},
        {"ascii_declared_utf16.html", Kind::Utf8, "UTF-8", LineBreak::CRLF, "plain ASCII!"},
        {"utf8_declared_latin1.html", Kind::Utf8, "UTF-8", LineBreak::CRLF, "caf\xC3\xA9"},
        {"utf16le_odd_length.bin", Kind::Windows1252, "Windows-1252", LineBreak::LF,
         "\xC3\xBF\xC3\xBE"
         "A"},
        {"utf16le_lone_surrogate.bin", Kind::Windows1252, "Windows-1252", LineBreak::LF, ""},
        {"utf8_bom_then_invalid.txt", Kind::Windows1252, "Windows-1252", LineBreak::LF,
         "\xC3\xAF\xC2\xBB\xC2\xBF"
         "caf\xC3\xA9"},
    };
    for (const FixtureCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray raw = Fixture(c.file);
        ASSERT_FALSE(raw.isEmpty());
        const DecodedText decoded = DecodeFileBytes(raw);
        EXPECT_EQ(decoded.encoding.kind, c.kind);
        EXPECT_EQ(decoded.encoding.Describe(), QString::fromLatin1(c.described));
        EXPECT_EQ(decoded.newBreaks, c.breaks);
        EXPECT_TRUE(decoded.utf8.contains(c.readable)) << decoded.utf8.toStdString();
        EXPECT_FALSE(decoded.utf8.contains(kReplacement));
        EXPECT_TRUE(QString::fromUtf8(decoded.utf8).toUtf8() == decoded.utf8)
            << "the editor's text must be valid UTF-8";
        EXPECT_EQ(EncodeFileBytes(decoded.utf8, decoded.encoding), raw);
    }
}

// Every byte value survives in a legacy page, whatever its neighbours.
TEST(TextCodec, EveryByteValueRoundTrips) {
    QByteArray raw;
    for (int pass = 0; pass < 3; ++pass) {
        for (int b = 0; b < 256; ++b) {
            raw += char((b * (pass * 2 + 1)) & 0xFF);
        }
    }
    const DecodedText decoded = DecodeFileBytes(raw);
    EXPECT_EQ(decoded.encoding.kind, Kind::Windows1252);
    EXPECT_EQ(EncodeFileBytes(decoded.utf8, decoded.encoding), raw);
}

// A 5 MB page on one line (minified) decodes and saves back whole, in UTF-8 and in a legacy
// page alike.
TEST(TextCodec, LongSingleLineRoundTrips) {
    QByteArray utf8Line;
    while (utf8Line.size() < 5 * 1024 * 1024) {
        utf8Line += "<td class=\"x\">caf\xC3\xA9</td>";
    }
    DecodedText decoded = DecodeFileBytes(utf8Line);
    EXPECT_EQ(decoded.encoding.kind, Kind::Utf8);
    EXPECT_EQ(decoded.newBreaks, LineBreak::LF);
    EXPECT_EQ(EncodeFileBytes(decoded.utf8, decoded.encoding), utf8Line);

    QByteArray legacyLine = utf8Line;
    legacyLine.replace("caf\xC3\xA9", "caf\xE9");
    decoded = DecodeFileBytes(legacyLine);
    EXPECT_EQ(decoded.encoding.kind, Kind::Windows1252);
    EXPECT_EQ(decoded.utf8.size(), utf8Line.size());
    EXPECT_EQ(EncodeFileBytes(decoded.utf8, decoded.encoding), legacyLine);
}

// Opening a UTF-8 file and saving it hand the very same bytes through: no copy of a large
// file is made on either side.
TEST(TextCodec, Utf8PassesThroughWithoutCopying) {
    const QByteArray raw = QByteArray(1 << 20, 'a') + "caf\xC3\xA9\n";
    const DecodedText decoded = DecodeFileBytes(raw);
    EXPECT_EQ(decoded.utf8.constData(), raw.constData());
    EXPECT_EQ(EncodeFileBytes(decoded.utf8, decoded.encoding).constData(), raw.constData());
}

// Text edited after opening is written in the file's own encoding: new characters in the
// right bytes, including characters that need a surrogate pair in UTF-16.
TEST(TextCodec, EditedTextEncodesInTheFilesEncoding) {
    const struct {
        Kind kind;
        const char* charset;
        QByteArray utf8;
        QByteArray bytes;
    } cases[] = {
        {Kind::Windows1252, "", U8("\xE2\x82\xAC \xE2\x80\x9C\xC2\x81\xC3\xBF\r\n"),
         U8("\x80 \x93\x81\xFF\r\n")},
        {Kind::Utf8Bom, "", U8("x\xF0\x9F\x98\x80"), U8("\xEF\xBB\xBFx\xF0\x9F\x98\x80")},
        {Kind::Utf16LE, "", U8("A\xF0\x9F\x98\x80"),
         QByteArray("\xFF\xFE"
                    "A\0\x3D\xD8\x00\xDE",
                    8)},
        {Kind::Utf16BE, "", U8("A\xED\x95\x9C"), QByteArray("\xFE\xFF\0A\xD5\x5C", 6)},
        {Kind::Charset, "EUC-KR", U8("\xED\x95\x9C"), U8("\xC7\xD1")},
        {Kind::Charset, "SHIFT_JIS", U8("\xE3\x82\xAB"), U8("\x83\x4A")},
    };
    for (const auto& c : cases) {
        TextEncoding encoding;
        encoding.kind = c.kind;
        encoding.charset = c.charset;
        SCOPED_TRACE(encoding.Describe().toStdString());
        EXPECT_EQ(EncodeFileBytes(c.utf8, encoding), c.bytes);
        if (c.kind != Kind::Charset) {  // a charset is only chosen by the page's own tag
            EXPECT_EQ(DecodeFileBytes(c.bytes).utf8, c.utf8);
        }
    }
}

// Characters the file's encoding has no place for (Hangul typed into a Windows-1252 page) are
// refused with a message naming the encoding and the character, so the caller keeps the
// document unsaved instead of writing question marks.
TEST(TextCodec, UnwritableCharacterIsRefusedWithAClearMessage) {
    const struct {
        Kind kind;
        const char* charset;
        QByteArray utf8;
        const char* message;
    } cases[] = {
        {Kind::Windows1252, "", U8("ok \xE2\x80\x9C then \xED\x95\x9C\xEA\xB5\xAD"),
         "The text cannot be saved as Windows-1252: the character \"\xED\x95\x9C\" (U+D55C) "
         "cannot be written in Windows-1252."},
        {Kind::Charset, "EUC-KR", U8("\xED\x95\x9C smile \xF0\x9F\x98\x80"),
         "The text cannot be saved as EUC-KR: the character \"\xF0\x9F\x98\x80\" (U+1F600) "
         "cannot be written in EUC-KR."},
        {Kind::Charset, "KOI8-R", U8("\xD0\xA0 \xC3\xA9"),
         "The text cannot be saved as KOI8-R: the character \"\xC3\xA9\" (U+00E9) cannot be "
         "written in KOI8-R."},
    };
    for (const auto& c : cases) {
        TextEncoding encoding;
        encoding.kind = c.kind;
        encoding.charset = c.charset;
        try {
            EncodeFileBytes(c.utf8, encoding);
            ADD_FAILURE() << "saved without complaint as " << c.charset;
        } catch (const EncodeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// FirstLineBreak: the first break decides, LF when there is none.
TEST(TextCodec, FirstLineBreak) {
    const std::pair<QByteArray, LineBreak> cases[] = {
        {"", LineBreak::LF},           {"abc", LineBreak::LF},      {"a\nb\r\n", LineBreak::LF},
        {"a\r\nb\n", LineBreak::CRLF}, {"a\rb\r\n", LineBreak::CR}, {"a\r", LineBreak::CR},
        {"\r\n", LineBreak::CRLF},     {"a\n\r", LineBreak::LF},    {"a\r\rb\n", LineBreak::CR},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(FirstLineBreak(text), expected) << text.toStdString();
    }
}

// The Apache HTTP Server manual (twelve languages, Korean pages in EUC-KR): every page opens
// and saves back byte for byte, and the EUC-KR pages read as Hangul.
TEST(TextCodec, ApacheManualPagesRoundTrip) {
    const QString root = QStringLiteral("/usr/share/doc/apache2-doc/manual");
    if (!QFileInfo(root).isDir()) {
        GTEST_SKIP() << "apache2-doc is not installed";
    }
    int pages = 0;
    int eucKrPages = 0;
    QDirIterator it(root, {QStringLiteral("*.html*")}, QDir::Files | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray raw = f.readAll();
        const DecodedText decoded = DecodeFileBytes(raw);
        ++pages;
        ASSERT_EQ(EncodeFileBytes(decoded.utf8, decoded.encoding), raw) << path.toStdString();
        if (raw.contains("charset=EUC-KR") && !raw.contains(kReplacement)) {
            EXPECT_EQ(decoded.encoding.Describe(), "EUC-KR") << path.toStdString();
            EXPECT_TRUE(HasHangul(decoded.utf8)) << path.toStdString();
            EXPECT_FALSE(decoded.utf8.contains(kReplacement)) << path.toStdString();
            ++eucKrPages;
        }
    }
    EXPECT_GT(pages, 0);
    EXPECT_GT(eucKrPages, 0) << "no EUC-KR page found: the Korean pages were not checked";
}

}  // namespace
}  // namespace tw
