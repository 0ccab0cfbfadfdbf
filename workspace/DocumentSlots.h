#pragma once
// The four document slots shown through one editor view and the document tabs under it:
// the tab captions (Tabs), the four file names (TabHints), ActiveFileName and tab selection.
//
// Owns nothing but its bookkeeping: the view, the four buffers, the tab bar and the status
// bar belong to the main window. Each slot also keeps the text encoding of its file, which
// moves with the document when closing an earlier one moves it down a slot.
//
// The constructor connects the tab bar's change and mouse moves, and the view's state
// changes, key and mouse presses, to the handlers below; the main window need not forward
// them (doing so as well is harmless: every handler can run twice).

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

#include "workspace/SyntaxParsers.h"
#include "workspace/TextCodec.h"

class QTabBar;
class QEvent;

namespace tw {

class TDCMemo;
class TMemoSource;
class TStatusBar;

class TDocumentSlots : public QObject {
    Q_OBJECT
  public:
    static constexpr int kSlots = 4;
    TDocumentSlots(TDCMemo& view, std::array<TMemoSource*, kSlots> sources, QTabBar& tabs,
                   TStatusBar& statusBar, QObject* parent = nullptr);

    int TabCount() const;   // open documents (1 to 4)
    int ActiveTab() const;  // index of the active tab
    QString TabCaption(int i) const;
    void SetTabCaption(int i, const QString& caption);
    int AppendTab(const QString& caption);  // returns its index; the new tab becomes active
    void DeleteTab(int i);
    void SetActiveTab(int i);  // makes tab i the active one without selecting its slot
    QStringList& TabHints() { return tabHints_; }  // always four items
    TMemoSource* Source(int slot) const { return sources_[static_cast<size_t>(slot)]; }
    TMemoSource* ActiveSource() const;  // the buffer attached to the view

    // Selecting slot i: attach its buffer to the view, ActiveFileName = TabHints item i.
    void SelectSlot(int i);
    QString& ActiveFileName() { return activeFileName_; }

    // The text encoding a slot's file is read and written in (UTF-8 for a new document).
    TextEncoding& Encoding(int slot) { return encodings_[static_cast<size_t>(slot)]; }

    // Sets a slot's colouring rules; the view recolours when the slot is the one it shows.
    void SetSlotParser(int slot, SyntaxParser parser);
    // Empties slot i: no text, no undo history, not modified, UTF-8 with LF breaks. Its
    // colouring rules stay.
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
    QStringList tabHints_;
    QString activeFileName_;
    std::array<TextEncoding, kSlots> encodings_;
    int quietTabs_ = 0;  // > 0 while the program itself changes the tabs
};

}  // namespace tw
