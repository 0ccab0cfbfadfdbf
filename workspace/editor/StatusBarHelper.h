#pragma once
// The main window's status bar StatusBar1: three text panels. Panel 0 shows the caret
// position, panel 1 "Modified" / "Read Only" / empty, panel 2 the mode or the program's
// messages. The panels show plain text: file names, paths and server replies appear there.

#include <QStatusBar>
#include <QString>

class QLabel;
class QToolButton;

namespace tw {

class TDCMemo;

// The panels of the status bar, from the left.
enum StatusPanel : int {
    kCaretPanel = 0,    // the caret position, "line: column"
    kStatePanel = 1,    // "Modified", "Read Only" or nothing
    kMessagePanel = 2,  // the insert / overwrite mode, or the program's messages
};

class TStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    static constexpr int kPanels = 3;
    static constexpr int kPanelWidth = 50;  // the least width of every panel

    explicit TStatusBar(QWidget* parent = nullptr);
    QString PanelText(int panel) const;
    void SetPanelText(int panel, const QString& text);  // writes only when the text differs

    // The insert / overwrite mode panel 2 last showed (-1: none yet); StatusBarHelper writes
    // the mode only when it changed, so that a file message stays until the mode changes.
    int ShownMode() const { return shownMode_; }
    void SetShownMode(int mode) { shownMode_ = mode; }

    // At the right end: the active document's encoding and line break. A click on either
    // opens the menu its owner gives it (the choice for the next save).
    QToolButton* EncodingButton() const { return encoding_; }
    QToolButton* LineBreakButton() const { return lineBreak_; }
    void SetDocumentFormat(const QString& encoding, const QString& lineBreak);

  private:
    QLabel* panels_[kPanels];
    QToolButton* encoding_ = nullptr;
    QToolButton* lineBreak_ = nullptr;
    int shownMode_ = -1;
};

// Writes the caret position ("line: column", counted from 1) into panel 0, the mode
// ("Insert" / "Overwrite") into panel 2 when it changed, and "Read Only", "Modified" or
// nothing into panel 1, for the change bits of TDCMemo::stateChanged.
void StatusBarHelper(TStatusBar& statusBar, TDCMemo& view, int changeBits);

}  // namespace tw
