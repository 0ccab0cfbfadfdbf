// Reading a file in the encoding the user names, and the line-break rewrite a save can make.
#include <gtest/gtest.h>

#include "workspace/files/TextCodec.h"

namespace tw {
namespace {

// Choice looks up an encoding by its exact name in EncodingChoices(). An unknown name records a
// test failure but still returns a default-built choice, so the caller can go on without a
// dangling reference.
const EncodingChoice& Choice(const char* name) {
    for (const EncodingChoice& choice : EncodingChoices()) {
        if (choice.name == QLatin1String(name)) {
            return choice;
        }
    }
    // Static so the reference handed back outlives the call.
    static const EncodingChoice none;
    ADD_FAILURE() << "no encoding " << name;
    return none;
}

// Each row: the bytes, the encoding named, the text expected (nothing: refused).
TEST(EncodingChoices, DecodeAsTheNamedEncoding) {
    // `described` defaults to empty. Rows that expect refusal leave it out, because it is only
    // compared when decoding succeeds.
    const struct {
        QByteArray bytes;
        const char* encoding;
        std::optional<QString> text;
        const char* described = "";
    } rows[] = {
        {"caf\xC3\xA9", "UTF-8", QString::fromUtf8("café"), "UTF-8"},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         "UTF-8", QString::fromUtf8("café"), "UTF-8 with BOM"},
        {"caf\xE9", "UTF-8", std::nullopt},
        {"caf\xE9 \x81", "Windows-1252", QString::fromUtf8("café \u0081"), "Windows-1252"},
        {QByteArray("\xFF\xFEh\0i\0", 6), "UTF-16LE", QStringLiteral("hi"), "UTF-16LE"},
        {QByteArray("h\0i\0", 4), "UTF-16LE", QStringLiteral("hi"), "UTF-16LE without BOM"},
        {QByteArray("\0h\0i", 4), "UTF-16BE", QStringLiteral("hi"), "UTF-16BE without BOM"},
        {QByteArray("h\0i", 3), "UTF-16LE", std::nullopt},      // half a character
        {QByteArray("\x00\xDC", 2), "UTF-16LE", std::nullopt},  // a lone low surrogate
        {"\x93\xFA\x96\x7B", "Shift_JIS", QString::fromUtf8("日本"), "Shift_JIS"},
        {"\xC6\xFC\xCB\xDC", "EUC-JP", QString::fromUtf8("日本"), "EUC-JP"},
        {"\xA4\xE9\xA5\xBB", "Big5", QString::fromUtf8("日本"), "Big5"},
        {"\xC8\xD5\xB1\xBE", "GBK", QString::fromUtf8("日本"), "GBK"},
        {"\xD0\xD2\xC9\xD7\xC5\xD4", "KOI8-R", QString::fromUtf8("привет"), "KOI8-R"},
        {"\xB3\xE7", "ISO-8859-2", QString::fromUtf8("łç"), "ISO-8859-2"},
        // Bytes Shift_JIS does not define.
        {"\x85\x40", "Shift_JIS", std::nullopt},
    };
    for (const auto& row : rows) {
        const std::optional<DecodedText> decoded =
            DecodeFileBytesAs(row.bytes, Choice(row.encoding));
        // ASSERT stops at the first row whose success or refusal differs from the expectation.
        // This keeps `*row.text` below from being read on an empty optional.
        ASSERT_EQ(decoded.has_value(), row.text.has_value()) << row.bytes.toHex().constData();
        if (!decoded) {
            continue;
        }
        EXPECT_EQ(QString::fromUtf8(decoded->utf8), *row.text) << row.encoding;
        // Describe() records what was found, not only what was named. The BOM row reads "UTF-8
        // with BOM" and the bare UTF-16 rows read "without BOM", so the encoding carried into the
        // save below decides whether a mark is written.
        EXPECT_EQ(decoded->encoding.Describe(), QLatin1String(row.described));
        // What was read is written back byte for byte.
        EXPECT_EQ(EncodeFileBytes(decoded->utf8, decoded->encoding), row.bytes) << row.encoding;
    }
}

// Every encoding offered is found again from the encoding it writes, with or without a mark.
TEST(EncodingChoices, EveryChoiceIsFoundFromItsEncoding) {
    const QList<EncodingChoice>& choices = EncodingChoices();
    // A floor on the list size, so a short or empty list cannot pass the loop trivially.
    ASSERT_GE(choices.size(), 30);
    for (int i = 0; i < choices.size(); ++i) {
        // Each choice, made into an encoding without and then with a byte order mark, must map
        // back to its own index i.
        EXPECT_EQ(EncodingChoiceIndex(EncodingFor(choices[i], false)), i)
            << choices[i].name.toStdString();
        const TextEncoding marked = EncodingFor(choices[i], true);
        EXPECT_EQ(EncodingChoiceIndex(marked), i);
        // A mark is written only for choices that offer one.
        EXPECT_EQ(WritesByteOrderMark(marked), OffersByteOrderMark(choices[i]));
    }
}

// Any LF, CRLF or lone CR becomes the target break. "a\n\r" is an LF followed by a lone CR, not
// one CRLF, so under CR it becomes "a\r\r". Text without breaks and empty input pass through
// unchanged.
TEST(EncodingChoices, WithLineBreaks) {
    const struct {
        QByteArray in;
        LineBreak to;
        QByteArray out;
    } rows[] = {
        {"a\nb\r\nc\rd", LineBreak::CRLF, "a\r\nb\r\nc\r\nd"},
        {"a\r\n\r\nb\n", LineBreak::LF, "a\n\nb\n"},
        {"a\n\r", LineBreak::CR, "a\r\r"},
        {"\r\n", LineBreak::CR, "\r"},
        {"no break", LineBreak::CRLF, "no break"},
        {"", LineBreak::CRLF, ""},
    };
    for (const auto& row : rows) {
        // Hex, because the inputs hold control bytes that would print unreadably.
        EXPECT_EQ(WithLineBreaks(row.in, row.to), row.out) << row.in.toHex().constData();
    }
}

}  // namespace
}  // namespace tw
