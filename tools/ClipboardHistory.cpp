#include "tools/ClipboardHistory.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>
#include <utility>

#include "tools/ClipboardFetch.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

EntryCut CutEntry(QByteArrayView utf8, qsizetype maxBytes, const QByteArray& lineBreak,
                  bool longer) {
    const auto note = [&](qsizetype kept) {
        const QString said = longer
                                 ? QStringLiteral(
                                       "[This copy was more than %1 bytes long: only its first %2 "
                                       "bytes are kept in the history.]")
                                       .arg(maxBytes)
                                 : QStringLiteral(
                                       "[This copy was %1 bytes long: only its first %2 bytes are "
                                       "kept in the history.]")
                                       .arg(utf8.size());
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
    const EntryCut cut = CutEntry(utf8, maxBytes, lineBreak, longer);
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
        const EntryCut cut = CutEntry(text, kHistoryMaxBytes, lineBreak, longer);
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
    qsizetype front = plan.dropFront;
    if (front > 0) {
        // A text changed by hand may put the cut inside a character: the whole of it goes.
        const QByteArrayView held = buffer.Utf8View();
        while (front < held.size() && (static_cast<unsigned char>(held[front]) & 0xC0) == 0x80) {
            ++front;
        }
    }
    // One update, exactly as copied, with no undo step: undoing would only take the history
    // apart, and each step would keep a copy of the entry.
    buffer.AppendUntracked(front, QByteArrayView(bytes).sliced(start));
}

qsizetype TClipboardHistory::HeldBytes() const {
    return buffer_->Utf8View().size();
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

void TClipboardHistory::fetched(FetchedText text) {
    // The program's own copy came since the fetch began: it was taken as such.
    if (text.kind != FetchedText::Kind::Text || !clipboard_ || clipboard_->ownsClipboard()) {
        return;
    }
    if (text.Utf8().isEmpty()) {
        return;
    }
    appendEntry(std::move(text.bytes), FetchedText::kRoomBytes, text.cut);
}

void TClipboardHistory::ClipboardChanged() {
    if (ownChange_ > 0 || !clipboard_) {
        return;
    }
    // Another program's offer on X: Qt would read all of it here, on the window's thread.
    if (!fetch_ && QGuiApplication::platformName() == QLatin1String("xcb") &&
        qEnvironmentVariableIsSet("DISPLAY")) {
        fetch_ = std::make_unique<TClipboardFetch>(
            qgetenv("DISPLAY"), kHistoryMaxBytes + 1,
            [this](FetchedText text) { fetched(std::move(text)); });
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
