#include "tools/ClipboardHistory.h"

#include <QClipboard>
#include <QMimeData>

#include "workspace/EditorAdapter.h"

namespace tw {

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
    const int last = buffer.LineCount() - 1;
    const QString lastLine = buffer.LineText(last);
    const bool hasText = last > 0 || !lastLine.isEmpty();
    buffer.SetCaret(last, static_cast<int>(lastLine.size()));
    // One insertion: the break (when there is text already) and the entry together.
    buffer.InsertText(hasText ? QStringLiteral("\n") + text : text);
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
    const QString text = data->text();
    if (!text.isEmpty()) {
        Append(text);
    }
}

}  // namespace tw
