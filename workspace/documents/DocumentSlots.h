#pragma once
// The four document slots shown through one editor view and the document tabs under it:
// the tab captions (Tabs), the four file names (TabHints), ActiveFileName and tab selection.
//
// Each slot holds one document record: its buffer, the file it belongs to, the file's
// encoding (with its byte-order mark), its line breaks and what the file looked like on disk
// when last read or written. The records change only through the verbs below (name a slot,
// hold a file, close a document, activate); everything else sees them read-only, and learns
// of their changes from the signals: the recovery journal, the disk watch and the status bar
// follow them, and nobody is told by hand.
// The view, the four buffers, the tab bar and the status bar belong to the main window.
//
// The constructor connects the tab bar's change and mouse moves, and the view's state
// changes, key and mouse presses, to the handlers below; the main window need not forward
// them (doing so as well is harmless: every handler can run twice). The "Modified" panel
// follows the shown document's state.

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

#include "workspace/documents/Documents.h"
#include "workspace/editor/SyntaxParsers.h"
#include "workspace/files/FileReader.h"
#include "workspace/files/LineBreak.h"
#include "workspace/files/TextCodec.h"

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
    // Whether the document belongs to a file: its path is one a save can use (not "Untitled",
    // nor the single space of the first tab at start).
    bool HasFile() const { return !IsUnusableFileName(path_); }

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
    // Shows document i: its tab becomes the active one and its slot is selected.
    void Activate(int i);
    // Opens a new "Untitled" document in the next free slot, with a tab of its own, and shows
    // it; its buffer is empty and keeps the colouring rules it last had. -1 when four are open.
    int OpenNewDocument();
    // Closes document i: its slot is emptied, the later documents move down one slot (the
    // closed one's name ends as the last item of TabHints), its tab goes and the first
    // document is shown. The caller has asked about unsaved changes.
    void CloseDocument(int i);
    // The one untouched document of a fresh start: a single tab, no file, no text, unmodified.
    // Opening or restoring documents puts the first of them in its place.
    bool Pristine() const;
    const QString& ActiveFileName() const { return activeFileName_; }
    void ForgetActiveFileName() { activeFileName_.clear(); }

    // The text encoding a slot's file is read and written in (UTF-8 for a new document).
    const TextEncoding& Encoding(int slot) const { return Document(slot).Encoding(); }

    // Names slot i without a file ("Untitled" for a new document).
    void NameSlot(int i, const QString& hint);
    // Slot i now holds the file at `path`, exactly as it is on disk (just read or written):
    // the tab shows the file's name, the document is not modified, and ActiveFileName follows
    // when the slot is the active one. `onDisk` is nothing for a file that is not there (a
    // restored document whose file went). Announced by fileHeld.
    void HoldFile(int i, const QString& path, const TextEncoding& encoding,
                  const std::optional<FileIdentity>& onDisk);
    // The file slot i holds still has the bytes the document last read or wrote, but looks
    // otherwise on disk now (`onDisk`: its rights changed, a failed save put its bytes back):
    // that is what is kept of it from now on. Nothing else about the document changes.
    void KeepOnDisk(int i, const FileIdentity& onDisk) { record(i).onDisk_ = onDisk; }
    // The encoding slot i's next save writes (the user chose another one).
    void SetEncoding(int i, const TextEncoding& encoding);
    // Shows the active document's encoding and line break in the status bar.
    void ShowFormat();
    // Sets a slot's colouring rules; the view recolours when the slot is the one it shows.
    void SetSlotParser(int slot, SyntaxParser parser);
    // Empties slot i: no text, no undo history, not modified, UTF-8 with LF breaks, no file.
    // Its name and colouring rules stay.
    void EmptySlot(int i);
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

  signals:
    // A document's life, as the verbs above change it.
    void fileHeld(int slot);  // HoldFile: opened, saved, reloaded, read again, restored
    // CloseDocument: the document of `slot` (its file `path`, or its name) is gone and the
    // later ones moved down one slot.
    void documentClosed(int slot, const QString& path);
    // The text of a slot's document changed; it became modified or not.
    void textChanged(int slot);
    void modifiedChanged(int slot, bool modified);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Moves the whole document of slot `from` (text, undo history, modified flag, caret,
    // encoding and file name) into slot `to`, and the document of `to` into `from`.
    void exchangeSlots(int from, int to);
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
