// The user's say over a document's bytes: its line breaks, the encodings offered by the
// Save As dialog and the encoding menus, and what each choice writes.
#include <QByteArray>
#include <QList>
#include <QString>

#include "workspace/files/TextCodec.h"

namespace tw {

// Copies each run of bytes that lies between line breaks and writes the wanted break in place of
// every CR LF, lone CR or lone LF. For example, "a\r\nb\rc" with LF gives "a\nb\nc".
QByteArray WithLineBreaks(const QByteArray& utf8, LineBreak lineBreak) {
    const QByteArray wanted = lineBreak == LineBreak::CRLF ? QByteArray("\r\n")
                              : lineBreak == LineBreak::CR ? QByteArray("\r")
                                                           : QByteArray("\n");
    QByteArray out;
    // The extra sixteenth is only a size hint for when breaks grow, as LF to CR LF does. Appending
    // still works beyond it.
    out.reserve(utf8.size() + utf8.size() / 16);
    const char* p = utf8.constData();
    const char* const end = p + utf8.size();
    while (p < end) {
        const char* stop = p;
        while (stop < end && *stop != '\r' && *stop != '\n') {
            ++stop;
        }
        out.append(p, stop - p);
        // A last line with no break ends the loop here, so no break is added at the end.
        if (stop == end) {
            break;
        }
        out.append(wanted);
        // CR followed by LF is one break and is skipped as two bytes. A CR as the final byte is
        // checked against `end` before `stop[1]` is read.
        p = stop + (*stop == '\r' && stop + 1 < end && stop[1] == '\n' ? 2 : 1);
    }
    return out;
}

QString DescribeLineBreak(LineBreak lineBreak) {
    switch (lineBreak) {
        case LineBreak::LF:
            break;
        case LineBreak::CRLF:
            return QStringLiteral("CR LF");
        case LineBreak::CR:
            return QStringLiteral("CR");
    }
    // LF, and any value outside the listed cases, reaches this return.
    return QStringLiteral("LF");
}

// The byte-order-mark variants are folded to the kind of their family, so Utf8Bom finds the Utf8
// entry. Returns -1 when no choice matches.
int EncodingChoiceIndex(const TextEncoding& encoding) {
    const QList<EncodingChoice>& choices = EncodingChoices();
    TextEncoding::Kind kind = encoding.kind;
    switch (kind) {
        case TextEncoding::Kind::Utf8Bom:
            kind = TextEncoding::Kind::Utf8;
            break;
        case TextEncoding::Kind::Utf16LENoBom:
            kind = TextEncoding::Kind::Utf16LE;
            break;
        case TextEncoding::Kind::Utf16BENoBom:
            kind = TextEncoding::Kind::Utf16BE;
            break;
        default:
            break;
    }
    // A legacy charset by the page's name for it, else by the reading.
    for (int pass = 0; pass < 2; ++pass) {
        for (qsizetype i = 0; i < choices.size(); ++i) {
            const EncodingChoice& choice = choices[i];
            if (choice.kind != kind) {
                continue;
            }
            // A choice that is not a charset matches on its kind alone in the first pass. A
            // charset matches on `name` first, and only in the second pass on its iconv names.
            if (kind != TextEncoding::Kind::Charset ||
                (pass == 0 ? choice.name == encoding.name
                           : choice.iconvNames.contains(encoding.charset))) {
                return int(i);
            }
        }
    }
    return -1;
}

// UTF-16 writes a mark unless its kind is a NoBom variant. UTF-8 writes one only as Utf8Bom.
bool WritesByteOrderMark(const TextEncoding& encoding) {
    return encoding.kind == TextEncoding::Kind::Utf8Bom ||
           encoding.kind == TextEncoding::Kind::Utf16LE ||
           encoding.kind == TextEncoding::Kind::Utf16BE;
}

// These are the kinds that EncodingFor turns into a variant with or without a mark.
bool OffersByteOrderMark(const EncodingChoice& choice) {
    return choice.kind == TextEncoding::Kind::Utf8 || choice.kind == TextEncoding::Kind::Utf16LE ||
           choice.kind == TextEncoding::Kind::Utf16BE;
}

// This undoes the folding in EncodingChoiceIndex. For a charset, the first iconv name becomes
// `charset`, and it is an empty string when the list is empty.
TextEncoding EncodingFor(const EncodingChoice& choice, bool byteOrderMark) {
    TextEncoding encoding;
    encoding.kind = choice.kind;
    switch (choice.kind) {
        case TextEncoding::Kind::Utf8:
            encoding.kind = byteOrderMark ? TextEncoding::Kind::Utf8Bom : TextEncoding::Kind::Utf8;
            break;
        case TextEncoding::Kind::Utf16LE:
            encoding.kind =
                byteOrderMark ? TextEncoding::Kind::Utf16LE : TextEncoding::Kind::Utf16LENoBom;
            break;
        case TextEncoding::Kind::Utf16BE:
            encoding.kind =
                byteOrderMark ? TextEncoding::Kind::Utf16BE : TextEncoding::Kind::Utf16BENoBom;
            break;
        case TextEncoding::Kind::Charset:
            encoding.charset = choice.iconvNames.value(0);
            encoding.name = choice.name;
            break;
        default:
            break;
    }
    return encoding;
}

}  // namespace tw
