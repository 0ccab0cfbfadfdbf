#include "tools/ClipboardHistory.h"

#include <QClipboard>
#include <QMimeData>

#include <algorithm>

#include "workspace/editor/EditorAdapter.h"

namespace tw {

QByteArray HistoryEntry(const QByteArray& utf8, qsizetype maxBytes, const QByteArray& lineBreak) {
    if (utf8.size() <= maxBytes) {
        return utf8;
    }
    const auto note = [&](qsizetype kept) {
        return QStringLiteral(
                   "[This copy was %1 bytes long: only its first %2 bytes are kept "
                   "in the history.]")
            .arg(utf8.size())
            .arg(kept)
            .toUtf8();
    };
    // The note is at most this long whatever it says of the kept part.
    qsizetype kept = std::max<qsizetype>(0, maxBytes - lineBreak.size() - note(maxBytes).size());
    // Whole characters, and a CR LF kept whole.
    while (kept > 0 && (static_cast<unsigned char>(utf8[kept]) & 0xC0) == 0x80) {
        --kept;
    }
    if (kept > 0 && utf8[kept - 1] == '\r' && utf8[kept] == '\n') {
        --kept;
    }
    return utf8.left(kept) + lineBreak + note(kept);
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
    TMemoSource& buffer = *buffer_;
    const QByteArray lineBreak = LineBreakBytes(buffer.NewLineBreak());
    const QByteArray entry = HistoryEntry(text.toUtf8(), kHistoryMaxBytes, lineBreak);
    const THistoryRoom::Plan plan = room_.Add(HeldBytes(), entry.size(), lineBreak.size());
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
    buffer.AppendUntracked(front, plan.lineBreak ? lineBreak + entry : entry);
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

void TClipboardHistory::ClipboardChanged() {
    if (ownChange_ > 0 || !clipboard_) {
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
