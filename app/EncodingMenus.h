#pragma once
// The menus that let the user steer encodings and line breaks: File > "Reopen with
// Encoding" (read the active document's file again in another encoding), and the status
// bar's encoding and line-break buttons (what the next save writes). Each menu is filled the
// first time it opens, so that start-up does not pay for some fifty items; the check marks
// follow the active document every time.

#include <QObject>

class QAction;
class QMenu;

namespace tw {

class TDocumentSlots;
class TFileCommands;
class TStatusBar;

class TEncodingMenus : public QObject {
    Q_OBJECT
  public:
    TEncodingMenus(QMenu& reopenWith, TStatusBar& statusBar, TDocumentSlots& docs,
                   TFileCommands& files, QObject* parent = nullptr);

    QMenu& ReopenMenu() const { return reopen_; }
    QMenu& SaveEncodingMenu() const { return *saveEncoding_; }
    QMenu& LineBreakMenu() const { return *lineBreak_; }

  private:
    void fillReopen();
    void fillSaveEncoding();
    void fillLineBreak();
    // Puts the check mark on the active document's encoding among the first items of `menu`.
    void checkEncoding(QMenu& menu) const;
    QMenu& reopen_;
    QMenu* saveEncoding_ = nullptr;
    QMenu* lineBreak_ = nullptr;
    QAction* byteOrderMark_ = nullptr;
    TDocumentSlots& slots_;
    TFileCommands& files_;
};

}  // namespace tw
