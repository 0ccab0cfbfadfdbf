/*
 * Writes and reads the edit journal. Its header is a row of fields closed by an "end" field
 * holding a CRC over everything before it. It is followed by records that each carry their own CRC
 * and are appended one burst at a time. Decoding keeps every record up to the first bad one and
 * reports how many bytes were whole. Rebuilding takes the base (nothing, the header's copy, or the
 * file read again and checked by size, hash and text length) and replays the edits onto it. When
 * the file no longer matches, it falls back to TypedPieces.
 */
#include "workspace/documents/JournalLog.h"

#include <QFile>

#include "workspace/documents/JournalFields.h"

namespace tw {

namespace {

// A record: "<kind> <a> <b> <c> <length>\n", `length` bytes, then its checksum in hex and "\n".
void PutRecord(QByteArray& out, char kind, qint64 a, qint64 b, qint64 c, QByteArrayView payload) {
    // The checksum covers the record from its kind character through the payload, so damaged
    // numbers are caught as well. Padding to 8 hex digits makes every record end exactly 9 bytes
    // after its payload, which DecodeJournalLog relies on.
    const qsizetype start = out.size();
    out += kind;
    out += ' ' + QByteArray::number(a) + ' ' + QByteArray::number(b) + ' ' + QByteArray::number(c) +
           ' ' + QByteArray::number(payload.size()) + '\n';
    out += payload;
    out += QByteArray::number(Crc32(QByteArrayView(out).sliced(start)), 16).rightJustified(8, '0');
    out += '\n';
}

}  // namespace

const QByteArray kJournalLogMagic = "TAGWRIGHT-JOURNAL 2\n";

// ---- the format ----

QByteArray EncodeJournalHeader(const JournalHeader& e) {
    QByteArray out = kJournalLogMagic;
    PutField(out, "path", e.path.toUtf8());
    PutField(out, "encoding", QByteArray::number(int(e.encoding.kind)));
    PutField(out, "charset", e.encoding.charset);
    PutField(out, "name", e.encoding.name.toUtf8());
    PutField(out, "breaks", QByteArray::number(int(e.lineBreak)));
    PutField(out, "disk", IdentityField(e.onDisk));
    // Four numbers; DecodeJournalLog rejects a base field that does not hold exactly four.
    PutField(out, "base",
             QByteArray::number(int(e.base)) + ' ' + QByteArray::number(e.baseFileSize) + ' ' +
                 QByteArray::number(qint64(e.baseHash)) + ' ' +
                 QByteArray::number(e.baseLength));  // the hash's bits as a signed number
    PutField(out, "text", e.baseText);
    // The "end" CRC covers the magic line and every field before it, and is written in decimal,
    // unlike the records' hex.
    PutField(out, "end", QByteArray::number(Crc32(out)));
    return out;
}

QByteArray EncodeJournalBurst(const QList<JournalEdit>& edits, const JournalMark& mark) {
    QByteArray out;
    for (const JournalEdit& edit : edits) {
        // The third number is always 0 for an edit.
        PutRecord(out, 'E', edit.position, edit.removed, 0, edit.inserted);
    }
    PutRecord(out, 'M', mark.caretLine, mark.caretColumn, mark.changedMs, {});
    return out;
}

std::optional<DecodedJournalLog> DecodeJournalLog(QByteArrayView bytes, QString* why) {
    // The reason is stored only when the caller passed somewhere to put it.
    const auto fail = [&](const QString& reason) -> std::optional<DecodedJournalLog> {
        if (why) {
            *why = reason;
        }
        return std::nullopt;
    };
    if (!bytes.startsWith(kJournalLogMagic)) {
        return fail(QStringLiteral("it is not a journal"));
    }
    FieldReader fields(bytes.sliced(kJournalLogMagic.size()));
    const auto path = fields.take("path");
    // Each field is taken only after the one before it succeeded, in the encoder's order; one
    // missing field leaves "end" unset and the journal counts as cut short.
    const auto encoding = path ? fields.take("encoding") : std::nullopt;
    const auto charset = encoding ? fields.take("charset") : std::nullopt;
    const auto name = charset ? fields.take("name") : std::nullopt;
    const auto breaks = name ? fields.take("breaks") : std::nullopt;
    const auto disk = breaks ? fields.take("disk") : std::nullopt;
    const auto base = disk ? fields.take("base") : std::nullopt;
    const auto text = base ? fields.take("text") : std::nullopt;
    // Taken before "end" is read, so the checked span is exactly the bytes the encoder hashed.
    const qsizetype checked = kJournalLogMagic.size() + fields.at();
    const auto end = text ? fields.take("end") : std::nullopt;
    if (!end) {
        return fail(QStringLiteral("it is cut short"));
    }
    if (end->toByteArray() != QByteArray::number(Crc32(bytes.first(checked)))) {
        return fail(QStringLiteral("it is damaged"));
    }
    bool ok = true;
    const int kind = encoding->toInt(&ok);
    const int lineBreak = breaks->toInt();
    const QList<qint64> identity = Numbers(*disk);
    const QList<qint64> from = Numbers(*base);
    // The disk field may be empty (no identity), but otherwise it must hold four numbers.
    if (!ok || kind < 0 || kind > int(TextEncoding::Kind::Utf16BENoBom) || lineBreak < 0 ||
        lineBreak > int(LineBreak::CR) || (!disk->isEmpty() && identity.size() != 4) ||
        from.size() != 4 || from[0] < 0 || from[0] > int(JournalBase::Text)) {
        return fail(QStringLiteral("it is damaged"));
    }
    DecodedJournalLog log;
    JournalHeader& h = log.header;
    h.path = QString::fromUtf8(*path);
    h.encoding.kind = TextEncoding::Kind(kind);
    h.encoding.charset = charset->toByteArray();
    h.encoding.name = QString::fromUtf8(*name);
    h.lineBreak = LineBreak(lineBreak);
    h.onDisk = IdentityFromNumbers(identity);
    h.base = JournalBase(from[0]);
    h.baseFileSize = from[1];
    // The cast back to unsigned restores the bits the encoder wrote as a signed number.
    h.baseHash = quint64(from[2]);
    h.baseLength = from[3];
    h.baseText = text->toByteArray();

    // The records, up to the first that is not whole.
    qsizetype at = kJournalLogMagic.size() + fields.at();
    log.wholeSize = at;
    for (;;) {
        const QByteArrayView rest = bytes.sliced(at);
        const qsizetype eol = rest.indexOf('\n');
        // A record's first line must hold at least its kind and a space and be at most 100 bytes
        // long; anything else ends the records.
        if (eol < 2 || eol > 100) {
            break;
        }
        const QList<qint64> numbers = Numbers(rest.sliced(2, eol - 2));
        // The length must leave room for the payload plus the 9-byte checksum line. Example: rest
        // of 30 bytes with eol 10 allows a length of at most 10.
        if (numbers.size() != 4 || numbers[3] < 0 || numbers[3] > rest.size() - eol - 1 - 9) {
            break;
        }
        const qsizetype length = qsizetype(numbers[3]);
        const qsizetype sumAt = eol + 1 + length;
        bool sumOk = false;
        const quint32 sum = rest.sliced(sumAt, 8).toByteArray().toUInt(&sumOk, 16);
        if (!sumOk || rest.at(sumAt + 8) != '\n' || sum != Crc32(rest.first(sumAt))) {
            break;
        }
        const char kindOfRecord = rest.at(0);
        // An edit with a negative position or removed count, or a record of any other kind, ends
        // decoding as damage would.
        if (kindOfRecord == 'E' && numbers[0] >= 0 && numbers[1] >= 0) {
            log.edits.append({numbers[0], numbers[1], rest.sliced(eol + 1, length).toByteArray()});
        } else if (kindOfRecord == 'M') {
            // A later mark replaces an earlier one, so the last mark is the one kept.
            log.mark = JournalMark{int(numbers[0]), int(numbers[1]), numbers[2]};
        } else {
            break;
        }
        // `wholeSize` advances only after a record passed every check, so a cut tail is never
        // counted.
        at += sumAt + 9;
        log.wholeSize = at;
    }
    return log;
}

// A trailing partial or damaged record leaves `wholeSize` short of the byte count.
bool IsWholeJournalLog(QByteArrayView bytes) {
    if (!bytes.startsWith(kJournalLogMagic)) {
        return false;
    }
    const std::optional<DecodedJournalLog> log = DecodeJournalLog(bytes);
    return log && log->wholeSize == bytes.size();
}

bool ReplayEdits(QByteArray& text, const QList<JournalEdit>& edits) {
    for (const JournalEdit& edit : edits) {
        // The second bound is written as a subtraction so that position + removed cannot overflow.
        // Example: text of 5 bytes, position 3, removed 3 fails because 3 > 2.
        if (edit.position < 0 || edit.removed < 0 || edit.position > text.size() ||
            edit.removed > text.size() - edit.position) {
            return false;
        }
        text.replace(edit.position, edit.removed, edit.inserted);
    }
    return true;
}

std::optional<QByteArray> FileBytesAsText(const QByteArray& raw, const TextEncoding& encoding) {
    using Kind = TextEncoding::Kind;
    switch (encoding.kind) {
        case Kind::Utf8:
            return raw;
        case Kind::Utf8Bom:
            // The three-byte prefix is removed only when it is present.
            return raw.startsWith("\xEF\xBB\xBF") ? raw.sliced(3) : raw;
        case Kind::Windows1252:
            return DecodeCp1252(raw);
        default:
            break;
    }
    const int index = EncodingChoiceIndex(encoding);
    if (index < 0) {
        return std::nullopt;
    }
    // Other kinds go through their listed choice. A Charset kind reads with the charset recorded
    // in the document, not the choice's default names.
    EncodingChoice choice = EncodingChoices().at(index);
    if (encoding.kind == Kind::Charset) {
        choice.iconvNames = {encoding.charset};  // the reading the document was read in
    }
    const std::optional<DecodedText> decoded = DecodeFileBytesAs(raw, choice);
    if (!decoded) {
        return std::nullopt;
    }
    return decoded->utf8;
}

std::optional<FileBase> ReadFileBase(const QString& path, const TextEncoding& encoding,
                                     bool keepText) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    using Kind = TextEncoding::Kind;
    // UTF-8 and Windows-1252 tell the length of their text piece by piece; others are decoded.
    const bool piecewise = encoding.kind == Kind::Utf8 || encoding.kind == Kind::Utf8Bom ||
                           encoding.kind == Kind::Windows1252;
    // Encodings other than these get their text length only by decoding, so their bytes are always
    // kept.
    keepText = keepText || !piecewise;
    FileBase base;
    BytesHasher hash;
    qint64 cp1252Length = 0;
    bool bom = false;
    QByteArray raw;
    QByteArray piece(kReadPiece, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0) {
            return std::nullopt;
        }
        if (got == 0) {
            break;
        }
        const QByteArrayView bytes = QByteArrayView(piece).first(got);
        hash.Add(bytes);
        // The prefix is checked only in the first piece, while nothing has been counted yet.
        if (base.size == 0) {
            bom = bytes.startsWith("\xEF\xBB\xBF");
        }
        if (encoding.kind == Kind::Windows1252) {
            cp1252Length += Cp1252DecodedSize(bytes);
        }
        base.size += got;
        if (keepText) {
            raw.append(piece.constData(), got);
        }
    }
    base.hash = hash.Value();
    if (keepText) {
        base.text = FileBytesAsText(raw, encoding);
    }
    if (!piecewise) {
        // For decoded encodings the length is that of the decoded text, or -1 when the bytes do
        // not decode.
        base.textLength = base.text ? base.text->size() : -1;
    } else if (encoding.kind == Kind::Windows1252) {
        base.textLength = cp1252Length;
    } else {
        // UTF-8 text is the file's bytes minus the three-byte prefix, when the Utf8Bom kind found
        // it.
        base.textLength = base.size - (encoding.kind == Kind::Utf8Bom && bom ? 3 : 0);
    }
    return base;
}

// Example: "ab" at 0 gives piece "ab" ending at 2. Then "c" at 2 makes "abc" ending at 3, and
// removing 1 at 2 (2+1 = 3) makes "ab" ending at 2. "x" at 10 starts a new piece, and the result
// is "ab\nx".
QByteArray TypedPieces(const QList<JournalEdit>& edits) {
    QList<QByteArray> pieces;
    qint64 end = -1;  // where the latest piece ends in the text
    for (const JournalEdit& edit : edits) {
        if (edit.removed > 0 && !pieces.isEmpty() && edit.position + edit.removed == end &&
            edit.removed <= pieces.last().size()) {
            pieces.last().chop(edit.removed);
            end -= edit.removed;
        }
        if (!edit.inserted.isEmpty()) {
            if (edit.position == end && !pieces.isEmpty()) {
                pieces.last() += edit.inserted;
            } else {
                pieces << edit.inserted;
            }
            end = edit.position + edit.inserted.size();
        }
    }
    // Pieces that deletions emptied entirely are dropped before joining.
    pieces.removeAll(QByteArray());
    return pieces.join('\n');
}

// A file base counts only when it reads back with the same size, hash and text length. Otherwise
// `baseChanged` is set, the typed pieces are returned and `ok` stays true. Edits that do not fit
// clear `ok` and leave the text replayed as far as it got.
RebuiltText RebuildJournalText(const DecodedJournalLog& log) {
    RebuiltText out;
    const JournalHeader& h = log.header;
    switch (h.base) {
        case JournalBase::Empty:
            break;
        case JournalBase::Text:
            out.text = h.baseText;
            break;
        case JournalBase::File: {
            const std::optional<FileBase> file = ReadFileBase(h.path, h.encoding, true);
            if (!file || file->size != h.baseFileSize || file->hash != h.baseHash || !file->text ||
                file->text->size() != h.baseLength) {
                out.baseChanged = true;
                out.text = TypedPieces(log.edits);
                return out;
            }
            out.text = *file->text;
            break;
        }
    }
    if (!ReplayEdits(out.text, log.edits)) {
        out.ok = false;
        out.why = QStringLiteral("its edits do not fit its text");
    }
    return out;
}

}  // namespace tw
