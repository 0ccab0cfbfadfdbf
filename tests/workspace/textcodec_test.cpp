#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <optional>

#include "workspace/files/TextCodec.h"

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
        {"shift_jis.html", Kind::Charset, "Shift_JIS", LineBreak::CRLF,
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9"
         "\xE3\x83\x88 \xE3\x82\xAB\xE3\x82\xBF\xE3\x82\xAB\xE3\x83\x8A"},
        {"shift_jis_paths.html", Kind::Charset, "Shift_JIS", LineBreak::CRLF,
         "C:\\web\\a.htm ~/.bashrc \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"},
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
// refused with a message naming the encoding, the character and where it stands, so the caller
// keeps the document unsaved instead of writing question marks. So are characters an encoder
// would write as a look-alike that reads back as another character: the file would change
// without a word.
TEST(TextCodec, UnwritableCharacterIsRefusedWithAClearMessage) {
    const struct {
        Kind kind;
        const char* charset;
        QByteArray utf8;
        const char* message;
        char32_t character;
        int line;
        int column;  // in UTF-16 units, from 0
    } cases[] = {
        {Kind::Windows1252, "", U8("ok \xE2\x80\x9C then \xED\x95\x9C\xEA\xB5\xAD"),
         "The text cannot be saved as Windows-1252: the character \"\xED\x95\x9C\" (U+D55C) on "
         "line 1, column 11 cannot be written in Windows-1252.",
         U'\uD55C', 0, 10},
        {Kind::Charset, "EUC-KR", U8("\xED\x95\x9C\r\nsmile\r\n\r\n\xF0\x9F\x98\x80 x"),
         "The text cannot be saved as EUC-KR: the character \"\xF0\x9F\x98\x80\" (U+1F600) on "
         "line 4, column 1 cannot be written in EUC-KR.",
         U'\U0001F600', 3, 0},
        {Kind::Charset, "KOI8-R", U8("\xD0\xA0 \xC3\xA9"),
         "The text cannot be saved as KOI8-R: the character \"\xC3\xA9\" (U+00E9) on line 1, "
         "column 3 cannot be written in KOI8-R.",
         U'\u00E9', 0, 2},
        // A character beyond U+FFFF counts two columns, as the editor counts them; lone CR
        // and LF end lines as CR LF does.
        {Kind::Charset, "BIG5-HKSCS", U8("a\rb\n\xF0\xA1\x83\x81x\xF0\x9F\x98\x80"),
         "The text cannot be saved as BIG5-HKSCS: the character \"\xF0\x9F\x98\x80\" "
         "(U+1F600) on line 3, column 4 cannot be written in BIG5-HKSCS.",
         U'\U0001F600', 2, 3},
        // Written as a look-alike that reads back as something else.
        {Kind::Charset, "EUC-JP",
         U8("\xE8\xA1\xA8 \xC2\xA5"
            "100"),
         "The text cannot be saved as EUC-JP: the character \"\xC2\xA5\" (U+00A5) on line 1, "
         "column 3 cannot be written in EUC-JP.",
         U'\u00A5', 0, 2},
        {Kind::Charset, "CP932", U8("\xE6\x97\xA5\n\xE2\x80\x94"),
         "The text cannot be saved as CP932: the character \"\xE2\x80\x94\" (U+2014) on line 2, "
         "column 1 cannot be written in CP932.",
         U'\u2014', 1, 0},
        {Kind::Charset, "SHIFT_JIS", U8("10\xEF\xBF\xA0"),
         "The text cannot be saved as SHIFT_JIS: the character \"\xEF\xBF\xA0\" (U+FFE0) on "
         "line 1, column 3 cannot be written in SHIFT_JIS.",
         U'\uFFE0', 0, 2},
        {Kind::Charset, "EUC-KR", U8("\xED\x95\x9C \xE2\x82\xA9"),
         "The text cannot be saved as EUC-KR: the character \"\xE2\x82\xA9\" (U+20A9) on line 1, "
         "column 3 cannot be written in EUC-KR.",
         U'\u20A9', 0, 2},
    };
    for (const auto& c : cases) {
        TextEncoding encoding;
        encoding.kind = c.kind;
        encoding.charset = c.charset;
        SCOPED_TRACE(c.message);
        try {
            EncodeFileBytes(c.utf8, encoding);
            ADD_FAILURE() << "saved without complaint as " << c.charset;
        } catch (const EncodeError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.character, c.character);
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.column, c.column);
        }
    }
}

// What a page's declared charset label means, as browsers read it: the Japanese, Korean and
// Chinese labels name the Windows supersets, the Latin-1 and ASCII labels Windows-1252; names
// browsers do not know are ignored.
TEST(TextCodec, CharsetLabelsMeanWhatBrowsersRead) {
    using Meaning = CharsetLabel::Meaning;
    const struct {
        const char* label;
        Meaning meaning;
        const char* name;
        const char* firstReading;
    } cases[] = {
        {"shift_jis", Meaning::Legacy, "Shift_JIS", "CP932"},
        {"sjis", Meaning::Legacy, "Shift_JIS", "CP932"},
        {" Shift-JIS ", Meaning::Legacy, "Shift_JIS", "CP932"},
        {"windows-31j", Meaning::Legacy, "Shift_JIS", "CP932"},
        {"x-sjis", Meaning::Legacy, "Shift_JIS", "CP932"},
        {"euc-kr", Meaning::Legacy, "EUC-KR", "CP949"},
        {"ks_c_5601-1987", Meaning::Legacy, "EUC-KR", "CP949"},
        {"windows-949", Meaning::Legacy, "EUC-KR", "CP949"},
        {"gb2312", Meaning::Legacy, "GBK", "GBK"},
        {"GBK", Meaning::Legacy, "GBK", "GBK"},
        {"gb18030", Meaning::Legacy, "gb18030", "GB18030"},
        {"big5", Meaning::Legacy, "Big5", "BIG5-HKSCS"},
        {"euc-jp", Meaning::Legacy, "EUC-JP", "EUC-JP"},
        {"iso-2022-jp", Meaning::Legacy, "ISO-2022-JP", "ISO-2022-JP"},
        {"koi8-r", Meaning::Legacy, "KOI8-R", "KOI8-R"},
        {"iso-8859-9", Meaning::Legacy, "windows-1254", "CP1254"},
        {"tis-620", Meaning::Legacy, "windows-874", "CP874"},
        {"iso-8859-1", Meaning::Western, "windows-1252", ""},
        {"latin1", Meaning::Western, "windows-1252", ""},
        {"ascii", Meaning::Western, "windows-1252", ""},
        {"us-ascii", Meaning::Western, "windows-1252", ""},
        {"utf-8", Meaning::Unicode, "UTF-8", ""},
        {"utf-16le", Meaning::Unicode, "UTF-16LE", ""},
        {"iso-2022-kr", Meaning::Unknown, "", ""},
        {"x-made-up", Meaning::Unknown, "", ""},
        {"", Meaning::Unknown, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const CharsetLabel label = LookUpCharsetLabel(c.label);
        EXPECT_EQ(label.meaning, c.meaning);
        EXPECT_EQ(label.name, QString::fromLatin1(c.name));
        EXPECT_EQ(label.iconvNames.value(0), QByteArray(c.firstReading));
    }
}

// Pages read through their labels as a browser shows them: a backslash and a tilde in a
// Shift_JIS page are themselves, the Windows characters of Windows-31J, windows-949 and GBK
// read in pages labelled Shift_JIS, EUC-KR and GB2312, and Windows-1252 in pages labelled
// ISO-8859-1 and ASCII. Every page still saves back byte for byte.
TEST(TextCodec, DeclaredLabelsReadAsBrowsersDo) {
    const auto page = [](const char* label, const QByteArray& body) {
        return QByteArray("<html><head><meta charset=\"") + label + "\"></head>\r\n<body>" + body +
               "</body></html>\r\n";
    };
    const struct {
        const char* label;
        QByteArray body;
        Kind kind;
        const char* described;
        const char* readable;
    } cases[] = {
        {"shift_jis", "C:\\web\\a.htm ~/.bashrc \x93\xFA\x96\x7B", Kind::Charset, "Shift_JIS",
         "C:\\web\\a.htm ~/.bashrc \xE6\x97\xA5\xE6\x9C\xAC"},
        {"sjis", "\x87\x40 \\", Kind::Charset, "Shift_JIS", "\xE2\x91\xA0 \\"},
        {"x-sjis", "~", Kind::Charset, "Shift_JIS", "~"},
        {"euc-kr", "\xC7\xD1\xB1\xB9 \x8C\x63", Kind::Charset, "EUC-KR",
         "\xED\x95\x9C\xEA\xB5\xAD \xEB\x98\xA0"},
        {"ks_c_5601-1987", "\xC7\xD1", Kind::Charset, "EUC-KR", "\xED\x95\x9C"},
        {"gb2312", "\xD6\xD0\xCE\xC4 \x81\x40", Kind::Charset, "GBK",
         "\xE4\xB8\xAD\xE6\x96\x87 \xE4\xB8\x82"},
        {"iso-8859-1",
         "\x93"
         "caf\xE9\x94 \x80",
         Kind::Windows1252, "Windows-1252",
         "\xE2\x80\x9C"
         "caf\xC3\xA9\xE2\x80\x9D \xE2\x82\xAC"},
        {"ascii", "caf\xE9 \x80", Kind::Windows1252, "Windows-1252", "caf\xC3\xA9 \xE2\x82\xAC"},
        {"ascii", "plain", Kind::Windows1252, "Windows-1252", "plain"},
        {"x-made-up", "caf\xE9", Kind::Windows1252, "Windows-1252", "caf\xC3\xA9"},
        {"x-made-up", "plain", Kind::Utf8, "UTF-8", "plain"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.label) + " " + c.body.toStdString());
        const QByteArray raw = page(c.label, c.body);
        const DecodedText decoded = DecodeFileBytes(raw);
        EXPECT_EQ(decoded.encoding.kind, c.kind);
        EXPECT_EQ(decoded.encoding.Describe(), QString::fromLatin1(c.described));
        EXPECT_TRUE(decoded.utf8.contains(c.readable)) << decoded.utf8.toStdString();
        EXPECT_EQ(EncodeFileBytes(decoded.utf8, decoded.encoding), raw);
    }
}

// In a Shift_JIS page a typed backslash and tilde are written as 0x5C and 0x7E, and a yen
// sign, which Windows-31J has no place for, is refused rather than written as a backslash.
TEST(TextCodec, ShiftJisPageWritesBackslashAndTilde) {
    const DecodedText decoded = DecodeFileBytes("<meta charset=\"shift_jis\">\x93\xFA</p>\r\n");
    ASSERT_EQ(decoded.encoding.Describe(), "Shift_JIS");
    EXPECT_EQ(EncodeFileBytes(decoded.utf8 + "\\~", decoded.encoding),
              QByteArray("<meta charset=\"shift_jis\">\x93\xFA</p>\r\n\\~"));
    EXPECT_THROW(EncodeFileBytes(decoded.utf8 + "\xC2\xA5", decoded.encoding), EncodeError);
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

// A file looked at in pieces (split anywhere, also inside a character or a CR LF) reads as
// its bytes exactly when DecodeFileBytes would give them back unchanged, and then with the
// same encoding and first line break.
TEST(TextCodec, FileLookedAtInPiecesReadsAsDecodeFileBytes) {
    QDirIterator fixtures(QStringLiteral(TW_SOURCE_DIR "/tests/fixtures/encoding"), QDir::Files);
    QList<std::pair<QByteArray, QByteArray>> cases;  // name, bytes
    while (fixtures.hasNext()) {
        const QString path = fixtures.next();
        cases.append({QFileInfo(path).fileName().toUtf8(), Fixture(QFileInfo(path).fileName())});
    }
    const QByteArray filler(300, 'x');
    cases += {
        {"empty", ""},
        {"ascii, CR LF", "<P>a</P>\r\n<P>b</P>\r\n"},
        {"ascii, CR alone", "<P>a</P>\r<P>b</P>\n"},
        {"ends in CR", "<P>a</P>\r"},
        {"UTF-8", U8("<P>Gr\xC3\xBC\xC3\x9F\xE2\x82\xAC \xF0\x9F\x98\x80</P>\n")},
        {"UTF-8 with BOM", U8("\xEF\xBB\xBF<P>\xC3\xBC</P>\r\n")},
        {"BOM alone", "\xEF\xBB\xBF"},
        {"BOM, then Latin-1", "\xEF\xBB\xBF<P>caf\xE9</P>"},
        {"Latin-1 late", filler + "caf\xE9\n"},
        {"cut off at the end", "<P>a\xE2\x82"},
        {"overlong", "<P>\xC0\xAF</P>"},
        {"surrogate", "<P>\xED\xA0\x80</P>"},
        {"past U+10FFFF", "<P>\xF4\x90\x80\x80</P>"},
        {"stray continuation", "<P>\x80</P>"},
        {"lead byte then ASCII", "<P>\xE2\x82x</P>"},
        {"ascii declaring Windows-1252", "<META charset=\"iso-8859-1\">\n<P>a</P>"},
        {"ascii declaring UTF-8", "<META charset=\"utf-8\">\n<P>a</P>"},
        {"ascii declaring Shift_JIS", "<META charset=\"Shift_JIS\">\n<P>a</P>"},
        {"ascii declaring an unknown charset", "<META charset=\"x-nothing\">\n<P>a</P>"},
        {"UTF-8 declaring EUC-KR", U8("<META charset=\"euc-kr\">\xC3\xBC")},
        {"declaration after 8 KB", QByteArray(9000, ' ') + "<META charset=\"Shift_JIS\">"},
        {"UTF-16LE", QByteArray("\xFF\xFE"
                                "a\0\n\0",
                                6)},
    };
    const struct {
        const char* name;
        bool asIs;
    } expectations[] = {
        {"empty", true},
        {"ascii, CR LF", true},
        {"UTF-8 with BOM", true},
        {"BOM alone", true},
        {"BOM, then Latin-1", false},
        {"Latin-1 late", false},
        {"cut off at the end", false},
        {"overlong", false},
        {"ascii declaring Windows-1252", true},
        {"ascii declaring Shift_JIS", false},
        {"ascii declaring an unknown charset", true},
        {"UTF-8 declaring EUC-KR", true},
        {"declaration after 8 KB", true},
        {"UTF-16LE", false},
    };
    for (const auto& [name, bytes] : cases) {
        const DecodedText decoded = DecodeFileBytes(bytes);
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5),
                                      qsizetype(301), qsizetype(8192), bytes.size() + 1}) {
            SCOPED_TRACE(name.toStdString() + ", pieces of " + std::to_string(piece));
            FileSniffer sniffer;
            for (qsizetype at = 0; at < bytes.size(); at += piece) {
                sniffer.Feed(QByteArrayView(bytes).sliced(at, qMin(piece, bytes.size() - at)));
            }
            const std::optional<AsIsReading> reading = sniffer.Finish();
            for (const auto& e : expectations) {
                if (name == e.name) {
                    EXPECT_EQ(reading.has_value(), e.asIs);
                }
            }
            if (!reading) {
                // Nothing read as it is that DecodeFileBytes reads as UTF-8 or ASCII.
                EXPECT_FALSE(decoded.encoding.kind == Kind::Utf8 && decoded.utf8 == bytes &&
                             !bytes.startsWith("\xEF\xBB\xBF") && !bytes.startsWith("\xFF\xFE"))
                    << decoded.encoding.Describe().toStdString();
                continue;
            }
            EXPECT_EQ(reading->encoding.kind, decoded.encoding.kind);
            EXPECT_EQ(reading->newBreaks, decoded.newBreaks);
            EXPECT_EQ(reading->skip + reading->size, bytes.size());
            EXPECT_TRUE(QByteArrayView(bytes).sliced(reading->skip) == decoded.utf8);
        }
    }
}

// Long lines are found wherever they stand and however the text is split, with CR, LF and
// CR LF breaks; a line of exactly the limit is not long.
TEST(TextCodec, LongLinesAreFoundInPieces) {
    const qsizetype limit = 8;
    const struct {
        QByteArray text;
        bool longLine;
    } cases[] = {
        {"", false},
        {"12345678", false},
        {"123456789", true},
        {"12345678\n12345678\r12345678\r\n12345678", false},
        {"12345678\n12345678\r123456789\r\n1", true},
        {"1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n123456789", true},
        {"1234\r\n5678\r\n", false},
        {"\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n", false},
        {"\r\r\r\r123456789\r\r", true},
        {"1234567\r\n1234567\n\r12345678", false},
    };
    for (const auto& c : cases) {
        for (const qsizetype piece :
             {qsizetype(1), qsizetype(3), qsizetype(8), qsizetype(9), c.text.size() + 1}) {
            LongLineFinder finder(limit);
            for (qsizetype at = 0; at < c.text.size(); at += piece) {
                finder.Feed(QByteArrayView(c.text).sliced(at, qMin(piece, c.text.size() - at)));
            }
            EXPECT_EQ(finder.Found(), c.longLine)
                << c.text.toStdString() << " in pieces of " << piece;
        }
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
