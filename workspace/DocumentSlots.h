#pragma once
// The four document slots shown through one editor view and the document tabs under it:
// the tab captions (Tabs), the four file names (TabHints), ActiveFileName and tab selection.
//
// Each slot holds one document record: its buffer, the file it belongs to, the file's
// encoding (with its byte-order mark), its line breaks and what the file looked like on disk
// when last read or written. The records change only through the verbs below (name a slot,
// hold a file, move documents on close, activate); everything else sees them read-only.
// The view, the four buffers, the tab bar and the status bar belong to the main window.
//
// The constructor connects the tab bar's change and mouse moves, and the view's state
// changes, key and mouse presses, to the handlers below; the main window need not forward
// them (doing so as well is harmless: every handler can run twice).

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "workspace/Documents.h"
#include "workspace/FileReader.h"
#include "workspace/LineBreak.h"
#include "workspace/SyntaxParsers.h"
#include "workspace/TextCodec.h"

class QTabBar;
class QEvent;

namespace tw {

class TDCMemo;
class TMemoSource;
class TStatusBar;

// One open document as the program knows it.
class TDocument {
  public:
    TMemoSource& Buffer() const { return *buffer_; }
    // The tab hint: the file's path, "Untitled" for a new document, " " for the first tab at
    // start.
    const QString& Path() const { return path_; }
    const TextEncoding& Encoding() const { return encoding_; }
    LineBreak LineBreaks() const;  // what new line breaks are written as
    bool HasByteOrderMark() const;
    // The file as last read or written; nothing for a document that has no file yet.
    const std::optional<FileIdentity>& OnDisk() const { return onDisk_; }

  private:
    friend class TDocumentSlots;
    TMemoSource* buffer_ = nullptr;
    QString path_ = QStringLiteral(" ");
    TextEncoding encoding_;
    std::optional<FileIdentity> onDisk_;
};

class TDocumentSlots : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSlots = kDocumentSlots;
    TDocumentSlots(TDCMemo& view, std::array<TMemoSource*, kSlots> sources, QTabBar& tabs,
                   TStatusBar& statusBar, QObject* parent = nullptr);

    int TabCount() const;   // open documents (1 to 4)
    int ActiveTab() const;  // index of the active tab
    QString TabCaption(int i) const;
    void SetTabCaption(int i, const QString& caption);
    int AppendTab(const QString& caption);  // returns its index; the new tab becomes active
    void DeleteTab(int i);
    void SetActiveTab(int i);      // makes tab i the active one without selecting its slot
    QStringList TabHints() const;  // always four items: each slot's Path()
    TMemoSource* Source(int slot) const { return sources_[static_cast<size_t>(slot)]; }
    TMemoSource* ActiveSource() const;  // the buffer attached to the view
    const TDocument& Document(int slot) const { return records_[static_cast<size_t>(slot)]; }

    // Selecting slot i: attach its buffer to the view, ActiveFileName = TabHints item i.
    void SelectSlot(int i);
    const QString& ActiveFileName() const { return activeFileName_; }
    void ForgetActiveFileName() { activeFileName_.clear(); }

    // The text encoding a slot's file is read and written in (UTF-8 for a new document).
    const TextEncoding& Encoding(int slot) const { return Document(slot).Encoding(); }

    // Names slot i without a file ("Untitled" for a new document).
    void NameSlot(int i, const QString& hint);
    // Slot i now holds the file at `path`, exactly as it is on disk (just read or written):
    // the tab shows the file's name, the document is not modified, and ActiveFileName follows
    // when the slot is the active one.
    void HoldFile(int i, const QString& path, const TextEncoding& encoding,
                  const FileIdentity& onDisk);
    // The encoding slot i's next save writes (the user chose another one).
    void SetEncoding(int i, const TextEncoding& encoding);
    // Shows the active document's encoding and line break in the status bar.
    void ShowFormat();
    // What slot i's file looks like on disk now that the program has looked again (nothing:
    // it is gone).
    void SetOnDisk(int i, const std::optional<FileIdentity>& onDisk);

    // Sets a slot's colouring rules; the view recolours when the slot is the one it shows.
    void SetSlotParser(int slot, SyntaxParser parser);
    // Empties slot i: no text, no undo history, not modified, UTF-8 with LF breaks, no file.
    // Its name and colouring rules stay.
    void EmptySlot(int i);
    // Moves the whole document of slot `from` (text, undo history, modified flag, caret,
    // encoding and file name) into slot `to`, and the document of `to` into `from`.
    void ExchangeSlots(int from, int to);
    // Empties the buffer shown in the view, then every slot (the main window's close handler).
    void ClearAllBuffers();

    TDCMemo& View() { return view_; }
    TStatusBar& StatusBar() { return statusBar_; }
    QTabBar& TabBar() { return tabs_; }

    // --- handlers ---
    void Tab95Control1Change(int index);  // the user picked another tab
    void Tab95Control1MouseMove();        // panel 2 = file name of the active tab
    void DCMemo1StateChange(int changeBits);
    void dcmemo1KeyDown();    // any key in the editor marks the document modified
    void dcmemo1MouseDown();  // so does any mouse button

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TDCMemo& view_;
    std::array<TMemoSource*, kSlots> sources_;
    QTabBar& tabs_;
    TStatusBar& statusBar_;
    TDocument& record(int slot) { return records_[static_cast<size_t>(slot)]; }
    std::array<TDocument, kSlots> records_;
    QString activeFileName_;
    int quietTabs_ = 0;  // > 0 while the program itself changes the tabs
};

}  // namespace tw
