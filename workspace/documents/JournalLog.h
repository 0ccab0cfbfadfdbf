#pragma once
// The recovery journal's record of a document: a header saying what the text started from
// (nothing, the bytes of its file, or a copy of the text), then the edits made since, appended
// as they come. A journal costs what the edits cost, not what the document costs.
//
// A journal started from a file names the file's identity, size and a hash of its bytes: the
// edits are replayed only onto those same bytes, read as the document's encoding. Each record
// carries a checksum of its own; a journal cut short by a crash in the middle of a write keeps
// every record before the cut.

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

#include "workspace/files/FileReader.h"
#include "workspace/files/LineBreak.h"
#include "workspace/files/TextCodec.h"

namespace tw {

// One change of the UTF-8 text: `removed` bytes at `position` taken out, then `inserted` put in.
struct JournalEdit {
    qint64 position = 0;
    qint64 removed = 0;
    QByteArray inserted;
    friend bool operator==(const JournalEdit&, const JournalEdit&) = default;
};

// What a journal's text started from.
enum class JournalBase {
    Empty,  // a new document
    File,   // the file's bytes, read as `encoding`
    Text,   // the copy in the header
};

struct JournalHeader {
    QString path;  // the file the document belongs to; empty for a document never saved
    TextEncoding encoding;
    LineBreak lineBreak = LineBreak::LF;
    std::optional<FileIdentity> onDisk;  // the file as the document last read or wrote it
    JournalBase base = JournalBase::Empty;
    // For JournalBase::File: the file's size and the hash of its bytes, and the length of its
    // text as UTF-8; for JournalBase::Text: the text.
    qint64 baseFileSize = 0;
    quint64 baseHash = 0;
    qint64 baseLength = 0;
    QByteArray baseText;
};

// Where the caret stood and when, at the end of a burst of edits.
struct JournalMark {
    int caretLine = 0;
    int caretColumn = 0;
    qint64 changedMs = 0;  // milliseconds since 1970 (UTC)
};

extern const QByteArray kJournalLogMagic;

QByteArray EncodeJournalHeader(const JournalHeader& header);
// A burst: its edits, then the mark.
QByteArray EncodeJournalBurst(const QList<JournalEdit>& edits, const JournalMark& mark);

struct DecodedJournalLog {
    JournalHeader header;
    QList<JournalEdit> edits;         // every whole record, in order
    std::optional<JournalMark> mark;  // the last one
    qint64 wholeSize = 0;             // bytes up to the end of the last whole record
};
// Nothing when the header is not whole; records after a cut or damaged one are dropped.
std::optional<DecodedJournalLog> DecodeJournalLog(QByteArrayView bytes, QString* why = nullptr);

// Whether `bytes` are an edit journal whose every byte belongs to a whole record; false for a
// journal of another kind.
bool IsWholeJournalLog(QByteArrayView bytes);

// Applies `edits` to `text` in order; false (and `text` as far as it got) when one does not fit.
bool ReplayEdits(QByteArray& text, const QList<JournalEdit>& edits);

// The text a file's bytes give as `encoding` (as the editor held it when read); nothing when
// they do not read in it.
std::optional<QByteArray> FileBytesAsText(const QByteArray& raw, const TextEncoding& encoding);

// What the base of a file journal is on disk now.
struct FileBase {
    qint64 size = 0;
    quint64 hash = 0;
    qint64 textLength = -1;          // of its text as `encoding`; -1 when it does not read in it
    std::optional<QByteArray> text;  // when asked for and readable in the encoding
};
// Reads `path` in pieces, hashing it; `keepText`: also its text as `encoding`. Nothing when it
// cannot be read.
std::optional<FileBase> ReadFileBase(const QString& path, const TextEncoding& encoding,
                                     bool keepText);

// The text a journal holds, rebuilt: its base with its edits replayed. When its file's bytes
// are not those it started from, `baseChanged` is set and the text is what can be rebuilt
// without them: the pieces of text typed, one a line.
struct RebuiltText {
    QByteArray text;
    bool baseChanged = false;
    QString why;  // when nothing could be rebuilt
    bool ok = true;
};
RebuiltText RebuildJournalText(const DecodedJournalLog& log);

// The pieces of text inserted by `edits`, as far as they can be told apart without the text
// they went into: an insertion right after the previous one continues it, a removal at the
// end of the latest piece shortens it.
QByteArray TypedPieces(const QList<JournalEdit>& edits);

}  // namespace tw
