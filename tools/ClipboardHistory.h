#pragma once
// The clipboard history buffer ClipbrdMemoSource1: every text put on the system clipboard while
// the program runs, by this program or any other, appended at its end.
//
// The rules: on each clipboard change that leaves text on the clipboard (and was not a copy or
// cut made from this buffer itself), the caret goes to the end of the buffer, a line break
// follows when the buffer already holds text, and the clipboard text is inserted there, all
// as one update. A copy or cut from the buffer is not added again; a clipboard holding no
// text (a picture, or nothing) adds nothing.
//
// Owns the buffer; the clipboard is the application's. Appending costs the same however long
// the history has grown: nothing here reads the whole text.

#include <QObject>
#include <QString>

class QClipboard;
class QMimeData;

namespace tw {

class TDCMemo;
class TMemoSource;

class TClipboardHistory : public QObject {
    Q_OBJECT
  public:
    // Watches `clipboard` from now until destroyed. `view` is the editor view the buffer is
    // shown in (it may be attached later); nullptr: a buffer of its own.
    explicit TClipboardHistory(QClipboard* clipboard, TDCMemo* view = nullptr,
                               QObject* parent = nullptr);
    ~TClipboardHistory() override;

    TMemoSource& Buffer() { return *buffer_; }

    // Adds `text` at the end of the history as its own entry (rule 2).
    void Append(const QString& text);

    // Copy and cut of the buffer's marked block: the text goes on the clipboard without
    // being added to the history again.
    void CopyToClipboard();
    void CutToClipboard();

    // The clipboard changed (its change signal).
    void ClipboardChanged();

  private:
    QClipboard* clipboard_;
    TMemoSource* buffer_;
    int ownChange_ = 0;                   // > 0 while the buffer itself fills the clipboard
    const QMimeData* ownData_ = nullptr;  // what that left on the clipboard
};

}  // namespace tw
