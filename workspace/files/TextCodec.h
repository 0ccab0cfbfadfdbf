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
// A declared label means what it means to a web browser: "shift_jis" and "sjis" are read as
// Windows-31J (0x5C a backslash, 0x7E a tilde), "euc-kr" as windows-949, "gb2312" as GBK,
// "iso-8859-1" and "ascii" as Windows-1252. Labels browsers do not know are ignored.
//
// Saving in a legacy charset reads the written bytes back: a character that the charset would
// store as another one (the yen sign U+00A5 becomes a backslash in EUC-JP) is refused like
// one it cannot store at all.
//
// Plain ASCII that declares a legacy charset is read in that charset, so that characters typed
// later are saved the way the page says (or refused with EncodeError when it cannot hold
// them); plain ASCII that declares ISO-8859-1 or Windows-1252 gets Windows-1252. Non-ASCII
// text that is valid UTF-8 is UTF-8 whatever the page declares.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

#include "workspace/files/LineBreak.h"

namespace tw {

struct TextEncoding {
    // Utf16LE and Utf16BE begin with a byte-order mark; the NoBom kinds do not (a file the
    // user chose to read or write as UTF-16 without one).
    enum class Kind {
        Utf8,
        Utf8Bom,
        Utf16LE,
        Utf16BE,
        Charset,
        Windows1252,
        Utf16LENoBom,
        Utf16BENoBom
    };
    Kind kind = Kind::Utf8;
    QByteArray charset;        // for Kind::Charset: the iconv name ("CP949", "CP932", ...)
    QString name;              // for Kind::Charset: the page's name for it ("EUC-KR", ...)
    QString Describe() const;  // "UTF-8", "UTF-16LE", "Shift_JIS", "Windows-1252", ...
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
    // The first character that cannot be written, when the error is about one: its code
    // point, its byte offset in the UTF-8 text, and its line and column from 0 (lines split
    // at CR, LF and CR LF; the column in UTF-16 units, as the editor counts it).
    char32_t character = 0;
    qsizetype offset = -1;
    int line = -1;
    int column = -1;
};

// What a charset label in a page means, as web browsers read it.
struct CharsetLabel {
    enum class Meaning { Unknown, Unicode, Western, Legacy };
    Meaning meaning = Meaning::Unknown;
    QString name;                  // the charset's own name ("Shift_JIS", "EUC-KR", ...)
    QList<QByteArray> iconvNames;  // for Legacy: the readings to try, in order
};
CharsetLabel LookUpCharsetLabel(QByteArrayView label);

DecodedText DecodeFileBytes(const QByteArray& raw);

// Whether text fed in pieces has a line (between CR or LF breaks) longer than `limit` bytes.
// Looks at a few bytes per `limit` bytes of ordinary text.
class LongLineFinder {
  public:
    explicit LongLineFinder(qsizetype limit) : limit_(limit) {}
    void Feed(QByteArrayView bytes);
    bool Found() const { return found_; }

  private:
    qsizetype limit_;
    qsizetype lineSoFar_ = 0;  // bytes of the current line in earlier pieces
    bool found_ = false;
};

// A file whose bytes are the editor's text as they are (UTF-8 with or without a byte-order
// mark, or ASCII), as DecodeFileBytes would read it: the text is the file's bytes from `skip`
// on (after the byte-order mark), `size` of them.
struct AsIsReading {
    TextEncoding encoding;
    LineBreak newBreaks = LineBreak::LF;
    qsizetype skip = 0;
    qsizetype size = 0;
    bool longLines = false;  // some line is longer than kLongLine bytes
};

// Whether bytes are UTF-8 (and only ASCII), as far as they have been looked at.
struct Utf8Check {
    bool valid = true;
    bool ascii = true;
};

// Looks at a file read in pieces, so that a large file need not be held whole to learn how it
// reads: fed all of its bytes in order, Finish tells whether DecodeFileBytes would read it as
// it is, and how; nothing when it would convert it (or might, as for ASCII that declares a
// legacy charset). The pieces may split characters and line breaks anywhere.
class FileSniffer {
  public:
    void Feed(QByteArrayView bytes);
    std::optional<AsIsReading> Finish() const;
    // After all bytes were fed and Finish gave nothing: whether DecodeFileBytes reads the
    // file as Windows-1252 byte for byte (bytes that are not UTF-8, with no UTF-16 byte-order
    // mark and no declared legacy charset), which Cp1252Pieces can decode piece by piece.
    bool ReadsAsWindows1252() const;
    // The first line break of the file's bytes (LF when none).
    LineBreak FirstBreak() const;

  private:
    void feedBreaks(QByteArrayView bytes);
    QByteArray head_;  // the first bytes: a byte-order mark, a declared charset
    qsizetype size_ = 0;
    Utf8Check check_;
    unsigned char cut_[4] = {};  // a character cut off at the end of the last piece
    int cutSize_ = 0;
    bool breakFound_ = false;
    bool crPending_ = false;  // the last piece ended in the first CR
    LineBreak newBreaks_ = LineBreak::LF;
    LongLineFinder longLines_{kLongLine};
};
QByteArray EncodeFileBytes(const QByteArray& utf8, const TextEncoding& encoding);

// Windows-1252 bytes (the five undefined ones as C1 controls) as UTF-8, and how many bytes
// that takes, so that a reader can know the size before it holds the text. Each byte is a
// character of its own, so the bytes may be decoded in pieces split anywhere.
QByteArray DecodeCp1252(QByteArrayView raw);
qsizetype Cp1252DecodedSize(QByteArrayView raw);

// The first line break in `utf8` (LF when there is none).
LineBreak FirstLineBreak(const QByteArray& text);

// `utf8` with every line break (CR, LF, CR LF) written as `lineBreak`.
QByteArray WithLineBreaks(const QByteArray& utf8, LineBreak lineBreak);
// "LF", "CR LF" or "CR".
QString DescribeLineBreak(LineBreak lineBreak);

// An encoding the user can ask for by name, to read a file in or to save it in: UTF-8,
// UTF-16 LE and BE, Windows-1252 and the legacy charsets of web pages the program reads.
struct EncodingChoice {
    QString name;  // as the menus show it: "UTF-8", "Shift_JIS", "ISO-8859-2", ...
    TextEncoding::Kind kind = TextEncoding::Kind::Utf8;  // Utf8, Utf16LE/BE, Windows1252, Charset
    QList<QByteArray> iconvNames;                        // for Charset: the readings, in order
};
const QList<EncodingChoice>& EncodingChoices();
// The choice `encoding` belongs to (a byte-order mark or not); -1 when none does.
int EncodingChoiceIndex(const TextEncoding& encoding);
// Whether files in `encoding` begin with a byte-order mark.
bool WritesByteOrderMark(const TextEncoding& encoding);
// Whether the choice's files may start with a byte-order mark (UTF-8, UTF-16).
bool OffersByteOrderMark(const EncodingChoice& choice);
// The encoding a save in `choice` writes.
TextEncoding EncodingFor(const EncodingChoice& choice, bool byteOrderMark);

// `raw` read in `choice`; nothing when the bytes are not text in it, or do not give back
// exactly the same bytes when written in it again. A byte-order mark of the choice is taken
// as one; without it, UTF-16 reads as UTF-16 without a mark.
std::optional<DecodedText> DecodeFileBytesAs(const QByteArray& raw, const EncodingChoice& choice);

}  // namespace tw
