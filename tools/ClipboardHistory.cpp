#include "tools/ClipboardHistory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <utility>

#include "tools/ClipboardFetch.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

EntryCut CutEntry(QByteArrayView utf8, qsizetype maxBytes, const QByteArray& lineBreak, CopyEnd end,
                  qsizetype copySize) {
    if (copySize < 0) {
        copySize = utf8.size();
    }
    const auto note = [&](qsizetype kept) {
        QString said;
        switch (end) {
            case CopyEnd::Longer:
                said = QStringLiteral(
                           "[This copy was more than %1 bytes long: only its first %2 bytes are "
                           "kept in the history.]")
                           .arg(maxBytes);
                break;
            case CopyEnd::Replaced:
                said = QStringLiteral(
                           "[This copy stopped coming after %1 bytes (it was replaced, or its "
                           "program stopped sending): only its first %2 bytes are kept in the "
                           "history.]")
                           .arg(copySize);
                break;
            case CopyEnd::Whole:
                said = QStringLiteral(
                           "[This copy was %1 bytes long: only its first %2 bytes are kept in "
                           "the history.]")
                           .arg(copySize);
                break;
        }
        return lineBreak + said.arg(kept).toUtf8();
    };
    // The note is at most this long whatever it says of the kept part.
    qsizetype kept = std::clamp<qsizetype>(maxBytes - note(maxBytes).size(), 0, utf8.size());
    // Whole characters, and a CR LF kept whole.
    while (kept > 0 && kept < utf8.size() &&
           (static_cast<unsigned char>(utf8[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    if (kept > 0 && kept < utf8.size() && utf8[kept - 1] == '\r' && utf8[kept] == '\n') {
        --kept;
    }
    return {kept, note(kept)};
}

QByteArray HistoryEntry(const QByteArray& utf8, qsizetype maxBytes, const QByteArray& lineBreak,
                        bool longer) {
    if (!longer && utf8.size() <= maxBytes) {
        return utf8;
    }
    const EntryCut cut =
        CutEntry(utf8, maxBytes, lineBreak, longer ? CopyEnd::Longer : CopyEnd::Whole);
    return utf8.left(cut.kept) + cut.note;
}

THistoryRoom::Plan THistoryRoom::Add(qsizetype held, qsizetype bytes, qsizetype lineBreakBytes) {
    lineBreak_ = lineBreakBytes;
    takeAsHeld(held);
    Plan plan;
    const auto full = [&] {
        const qsizetype after = total_ + (sizes_.empty() ? 0 : lineBreak_) + bytes;
        return qsizetype(sizes_.size()) >= maxEntries_ || after > maxBytes_;
    };
    while (!sizes_.empty() && full()) {
        // The oldest entry, and the break in front of the next one (which becomes the oldest).
        const qsizetype gone = sizes_.front() + (sizes_.size() > 1 ? lineBreak_ : 0);
        plan.dropFront += gone;
        total_ -= gone;
        sizes_.pop_front();
    }
    plan.lineBreak = !sizes_.empty();
    total_ += (plan.lineBreak ? lineBreak_ : 0) + bytes;
    sizes_.push_back(bytes);
    return plan;
}

qsizetype THistoryRoom::Grow(qsizetype held, qsizetype more) {
    takeAsHeld(held);
    if (sizes_.empty()) {
        sizes_.push_back(0);  // emptied by hand meanwhile: the entry starts again
    }
    qsizetype drop = 0;
    while (sizes_.size() > 1 && total_ + more > maxBytes_) {
        const qsizetype gone = sizes_.front() + lineBreak_;
        drop += gone;
        total_ -= gone;
        sizes_.pop_front();
    }
    const qsizetype grown = std::max<qsizetype>(0, sizes_.back() + more);
    total_ += grown - sizes_.back();
    sizes_.back() = grown;
    return drop;
}

void THistoryRoom::takeAsHeld(qsizetype held) {
    if (held == total_) {
        return;
    }
    // Edited by hand: the oldest entries take the difference.
    const auto oldest = [&] { return sizes_.front() + (sizes_.size() > 1 ? lineBreak_ : 0); };
    while (!sizes_.empty() && total_ - oldest() >= held) {
        total_ -= oldest();
        sizes_.pop_front();
    }
    if (sizes_.empty()) {
        if (held > 0) {
            sizes_.push_back(held);
        }
    } else {
        sizes_.front() = std::max<qsizetype>(0, sizes_.front() + held - total_);
    }
    total_ = held;
}

TClipboardHistory::TClipboardHistory(QClipboard* clipboard, TDCMemo* view, QObject* parent)
    : QObject(parent),
      clipboard_(clipboard),
      buffer_(new TMemoSource(view, QStringLiteral("ClipbrdMemoSource1"), this)) {
    buffer_->SetParser(SyntaxParser::None);
    // Never coloured: no style byte beside each byte of up to the bound of text.
    buffer_->SetTextOnly();
    if (clipboard_) {
        connect(clipboard_, &QClipboard::dataChanged, this, &TClipboardHistory::ClipboardChanged);
    }
}

TClipboardHistory::~TClipboardHistory() {
    if (clipboard_) {
        disconnect(clipboard_, nullptr, this, nullptr);
    }
}

void TClipboardHistory::Append(const QString& text) {
    QByteArray bytes(FetchedText::kRoomBytes, '\0');
    bytes += text.toUtf8();
    appendEntry(std::move(bytes), FetchedText::kRoomBytes, false);
}

// `bytes` from `start` is the entry's text; the bytes before it are room for the line break.
// The entry is cut in place and the break written in front of it, so that a copy as long as
// the bound is held once, not three times, on its way into the buffer.
void TClipboardHistory::appendEntry(QByteArray bytes, qsizetype start, bool longer) {
    TMemoSource& buffer = *buffer_;
    const QByteArray lineBreak = LineBreakBytes(buffer.NewLineBreak());
    const QByteArrayView text = QByteArrayView(bytes).sliced(start);
    if (longer || text.size() > kHistoryMaxBytes) {
        const EntryCut cut =
            CutEntry(text, kHistoryMaxBytes, lineBreak, longer ? CopyEnd::Longer : CopyEnd::Whole);
        bytes.truncate(start + cut.kept);
        bytes.append(cut.note);
    }
    const qsizetype entry = bytes.size() - start;
    const THistoryRoom::Plan plan = room_.Add(HeldBytes(), entry, lineBreak.size());
    if (plan.lineBreak) {
        if (start < lineBreak.size()) {
            bytes.insert(start, lineBreak);  // no room left in front: the one copy it costs
        } else {
            start -= lineBreak.size();
            std::copy(lineBreak.begin(), lineBreak.end(), bytes.begin() + start);
        }
    }
    const qsizetype front = wholeFront(plan.dropFront);
    // One update, exactly as copied, with no undo step: undoing would only take the history
    // apart, and each step would keep a copy of the entry.
    buffer.AppendUntracked(front, QByteArrayView(bytes).sliced(start));
}

qsizetype TClipboardHistory::wholeFront(qsizetype front) const {
    if (front > 0) {
        // A text changed by hand may put the cut inside a character: the whole of it goes.
        const QByteArrayView held = buffer_->Utf8View();
        while (front < held.size() && (static_cast<unsigned char>(held[front]) & 0xC0) == 0x80) {
            ++front;
        }
    }
    return front;
}

// Room for an entry that comes in pieces is made once, from the size the offer announced: as
// the text grows within it, it never moves into new memory (Scintilla would hold the old and
// the new copy at once), and a piece always fits in the gap left (the text never passes the
// bound). The spare leaves a gap for a few bytes typed by hand meanwhile.
constexpr qsizetype kSpareRoom = qsizetype(64) * 1024;

void TClipboardHistory::AppendPiece(QByteArrayView utf8, qsizetype announced) {
    if (utf8.isEmpty()) {
        return;
    }
    TMemoSource& buffer = *buffer_;
    qsizetype held = HeldBytes();
    qsizetype front = 0;
    QByteArray lineBreak;
    if (!incoming_) {
        incoming_ = true;
        incomingHeld_ = 0;
        incomingCopy_ = 0;
        reserved_ = 0;
        lineBreak = LineBreakBytes(buffer.NewLineBreak());
        const THistoryRoom::Plan plan = room_.Add(held, 0, lineBreak.size());
        front = plan.dropFront;
        if (!plan.lineBreak) {
            lineBreak.clear();
        }
        held += lineBreak.size() - front;  // as the room now counts it
    }
    incomingCopy_ += utf8.size();
    // Past the bound nothing more is kept: the entry is cut when it ends.
    const qsizetype take = std::min(utf8.size(), kHistoryMaxBytes - incomingHeld_);
    if (take <= 0) {
        return;
    }
    front += room_.Grow(held, take);
    // What goes, first: the room is made for what stays (and Scintilla lets go of all its
    // memory when all of the text goes).
    if (front > 0 || !lineBreak.isEmpty()) {
        buffer.AppendUntracked(wholeFront(front), lineBreak);
        if (HeldBytes() == 0) {
            reserved_ = 0;
        }
    }
    // A copy that comes in one piece is added as a small copy always was.
    const bool onePiece = reserved_ == 0 && incomingHeld_ == 0 && announced <= take;
    if (!onePiece && HeldBytes() + take + kSpareRoom > reserved_) {
        // First for what the offer announced; when more comes, for all the bound allows.
        const qsizetype coming =
            reserved_ == 0 ? std::max(announced - incomingHeld_, take) : kHistoryMaxBytes;
        reserved_ = std::min(kHistoryMaxBytes, HeldBytes() + coming) + kSpareRoom;
        buffer.Reserve(reserved_);
    }
    buffer.AppendUntracked(0, utf8.first(take));
    incomingHeld_ += take;
}

void TClipboardHistory::EndPieces(bool longer) {
    endPieces(longer ? CopyEnd::Longer : CopyEnd::Whole);
}

void TClipboardHistory::StopPieces() {
    endPieces(CopyEnd::Replaced);
}

void TClipboardHistory::endPieces(CopyEnd end) {
    if (!incoming_) {
        return;
    }
    incoming_ = false;
    if (end == CopyEnd::Whole && incomingCopy_ <= kHistoryMaxBytes) {
        return;  // all of it came, and it fits
    }
    TMemoSource& buffer = *buffer_;
    const QByteArray lineBreak = LineBreakBytes(buffer.NewLineBreak());
    const qsizetype held = HeldBytes();
    const QByteArrayView entry = buffer.Utf8View().last(std::min(incomingHeld_, held));
    const EntryCut cut = CutEntry(entry, kHistoryMaxBytes, lineBreak, end, incomingCopy_);
    const qsizetype back = entry.size() - cut.kept;
    const qsizetype front = room_.Grow(held, cut.note.size() - back);
    buffer.AppendUntracked(wholeFront(front), cut.note, back);
}

qsizetype TClipboardHistory::HeldBytes() const {
    return buffer_->Utf8Length();
}

void TClipboardHistory::CopyToClipboard() {
    ++ownChange_;
    buffer_->CopyToClipboard();
    --ownChange_;
    if (clipboard_ && buffer_->HasBlock()) {
        ownData_ = clipboard_->mimeData();
    }
}

void TClipboardHistory::CutToClipboard() {
    const bool had = buffer_->HasBlock();
    ++ownChange_;
    buffer_->CutToClipboard();
    --ownChange_;
    if (clipboard_ && had) {
        ownData_ = clipboard_->mimeData();
    }
}

bool TClipboardHistory::Fetching() const {
    return fetch_ && fetch_->Busy();
}

void TClipboardHistory::fetched(const FetchedText& text) {
    if (text.kind == FetchedText::Kind::Text) {
        EndPieces(text.cut);
    } else {
        StopPieces();  // it failed after some of it came
    }
}

void TClipboardHistory::ClipboardChanged() {
    if (!clipboard_) {
        return;
    }
    // The offer being fetched is gone from the clipboard: what came of it is all that comes.
    if (fetch_ && (ownChange_ > 0 || clipboard_->ownsClipboard())) {
        fetch_->CallOff();
    }
    StopPieces();
    if (ownChange_ > 0) {
        return;
    }
    // Another program's offer on X: Qt would read all of it here, on the window's thread.
    if (!fetch_ && QGuiApplication::platformName() == QLatin1String("xcb") &&
        qEnvironmentVariableIsSet("DISPLAY")) {
        fetch_ = std::make_unique<TClipboardFetch>(
            qgetenv("DISPLAY"), kHistoryMaxBytes + 1,
            [this](const QByteArray& piece, qsizetype announced) {
                // The program's own copy came since the fetch began: it was taken as such.
                if (clipboard_ && !clipboard_->ownsClipboard()) {
                    AppendPiece(piece, announced);
                }
            },
            [this](const FetchedText& text) { fetched(text); });
    }
    if (fetch_ && !clipboard_->ownsClipboard()) {
        ownData_ = nullptr;
        fetch_->Fetch();
        return;
    }
    const QMimeData* data = clipboard_->mimeData();
    // The buffer's own copy announced late: the clipboard still holds what it put there.
    if (data && data == ownData_ && clipboard_->ownsClipboard()) {
        return;
    }
    ownData_ = nullptr;
    if (!data || !data->hasText()) {
        return;
    }
    // What a password manager copies for a moment is not kept.
    if (data->data(QLatin1String(kPasswordManagerHint)).trimmed() == "secret") {
        return;
    }
    const QString text = data->text();
    if (!text.isEmpty()) {
        Append(text);
    }
}

}  // namespace tw
