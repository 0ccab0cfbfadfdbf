#pragma once
// How a file's bytes become the editor's text and back. Opening a file and saving it without
// an edit gives back the same bytes, for every file: byte identity always wins over
// readability.
//
// Order of choice: a UTF-16 or UTF-8 byte-order mark; valid UTF-8; a legacy charset declared
// in the page's meta tag, when its bytes decode and re-encode to exactly the same bytes; else
// every byte read as Windows-1252 (the five bytes it leaves undefined as the C1 controls of
// Latin-1), which always gives the same bytes back.
//
// Plain ASCII that declares a legacy charset is read in that charset, so that characters typed
// later are saved the way the page says (or refused with EncodeError when it cannot hold
// them); plain ASCII that declares ISO-8859-1 or Windows-1252 gets Windows-1252. Non-ASCII
// text that is valid UTF-8 is UTF-8 whatever the page declares.

#include <QByteArray>
#include <QString>

#include <stdexcept>

#include "workspace/LineBreak.h"

namespace tw {

struct TextEncoding {
    enum class Kind { Utf8, Utf8Bom, Utf16LE, Utf16BE, Charset, Windows1252 };
    Kind kind = Kind::Utf8;
    QByteArray charset;        // for Kind::Charset: the iconv name ("EUC-KR", "SHIFT_JIS", ...)
    QString Describe() const;  // "UTF-8", "UTF-16LE", "EUC-KR", "Windows-1252", ...
};

struct DecodedText {
    QByteArray utf8;                      // the text as UTF-8, every line break as it was
    TextEncoding encoding;                // how to write it back
    LineBreak newBreaks = LineBreak::LF;  // the file's first line break (LF when none)
};

// Thrown when the text holds characters the file's encoding cannot write.
class EncodeError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

DecodedText DecodeFileBytes(const QByteArray& raw);
QByteArray EncodeFileBytes(const QByteArray& utf8, const TextEncoding& encoding);

// The first line break in `utf8` (LF when there is none).
LineBreak FirstLineBreak(const QByteArray& text);

}  // namespace tw
