// The status bar panels and the routine that writes the editor's state into them.
#include "workspace/editor/StatusBarHelper.h"

#include <QLabel>
#include <QToolButton>

#include "base/PlainText.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

// Creates kPanels labels in order, so panel 0 is leftmost and the last one stretches. It then adds
// the two format buttons and gives them their starting text.
TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("StatusBar1"));
    for (int i = 0; i < kPanels; ++i) {
        // File names, paths and a server's status line are shown here: as plain text.
        QLabel* panel = NewPlainLabel(QString(), this);
        panel->setObjectName(QStringLiteral("Panel%1").arg(i));
        // Every panel keeps at least kPanelWidth (50) pixels, so short texts such as "1: 1" do not
        // shrink it.
        panel->setMinimumWidth(kPanelWidth);
        // The last panel takes the room left for the program's messages.
        addWidget(panel, i == kPanels - 1 ? 1 : 0);
        panels_[i] = panel;
    }
    // The loop walks the addresses of the two member pointers, so one body creates and configures
    // both buttons. Permanent widgets sit at the right end, after all panels, and are not hidden
    // by QStatusBar's temporary messages.
    for (QToolButton** button : {&encoding_, &lineBreak_}) {
        *button = new QToolButton(this);
        (*button)->setAutoRaise(true);
        (*button)->setPopupMode(QToolButton::InstantPopup);
        (*button)->setToolButtonStyle(Qt::ToolButtonTextOnly);
        addPermanentWidget(*button);
    }
    encoding_->setObjectName(QStringLiteral("EncodingPanel"));
    encoding_->setToolTip(QStringLiteral("Encoding of the next save"));
    encoding_->setAccessibleName(QStringLiteral("Encoding"));
    lineBreak_->setObjectName(QStringLiteral("LineBreakPanel"));
    lineBreak_->setToolTip(QStringLiteral("Line break of the next save"));
    lineBreak_->setAccessibleName(QStringLiteral("Line break"));
    // The buttons start with empty text, so both comparisons in SetDocumentFormat differ and both
    // texts are written.
    SetDocumentFormat(QStringLiteral("UTF-8"), QStringLiteral("LF"));
}

// Each text is compared first, so a repeated call with the same values changes nothing.
void TStatusBar::SetDocumentFormat(const QString& encoding, const QString& lineBreak) {
    if (encoding_->text() != encoding) {
        encoding_->setText(encoding);
    }
    if (lineBreak_->text() != lineBreak) {
        lineBreak_->setText(lineBreak);
    }
}

QString TStatusBar::PanelText(int panel) const {
    // An index outside 0 to kPanels - 1 gives an empty string instead of reading past the array.
    return panel >= 0 && panel < kPanels ? panels_[panel]->text() : QString();
}

void TStatusBar::SetPanelText(int panel, const QString& text) {
    if (panel < 0 || panel >= kPanels) {
        return;
    }
    // Unchanged text is not written again; this call runs on every state change.
    if (panels_[panel]->text() != text) {
        SetPlainText(*panels_[panel], text);
    }
}

// Each position and modified state comes from the view's memo source when it has one, and
// otherwise from the view itself.
void StatusBarHelper(TStatusBar& statusBar, TDCMemo& view, int changeBits) {
    TMemoSource* source = view.MemoSource();
    if (changeBits & kCaretMoved) {
        int line = 0, column = 0;
        if (source) {
            line = source->CaretLine();
            column = source->CaretColumn();
        } else {
            view.getCursorPosition(&line, &column);
        }
        statusBar.SetPanelText(kCaretPanel, QStringLiteral("%1: %2").arg(line + 1).arg(column + 1));
    }
    if (changeBits & kModeChanged) {
        const int mode = view.overwriteMode() ? 1 : 0;
        // shownMode_ starts at -1, so the first mode change is always written. After that, panel 2
        // is only overwritten when the mode really flips, so a program message stays there until
        // then.
        if (mode != statusBar.ShownMode()) {
            statusBar.SetShownMode(mode);
            statusBar.SetPanelText(kMessagePanel,
                                   mode ? QStringLiteral("Overwrite") : QStringLiteral("Insert"));
        }
    }
    // The modified state is written on every state change (only when its text differs).
    QString state;
    if (view.isReadOnly()) {
        state = QStringLiteral("Read Only");
    } else if (source ? source->IsModified() : view.isModified()) {
        state = QStringLiteral("Modified");
    }
    // An editable, unmodified document gives an empty state, which clears the panel.
    statusBar.SetPanelText(kStatePanel, state);
}

}  // namespace tw
