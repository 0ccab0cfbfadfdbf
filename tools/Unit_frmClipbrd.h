#pragma once
// The clipboard history window "Tagwright - Clipboard History": the history buffer (every
// text copied anywhere on the desktop while the program runs, see ClipboardHistory.h) in an
// editor view of its own, with an Edit menu and a popup menu to cut, copy, paste, select,
// find and find again. The history collects from the start of the program whether the window
// exists, is shown or not; the window is shown on demand, hidden by File, Exit.
//
// Owns its view and menus (Qt children), and a history of its own when it was given none.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;

namespace tw {

class TClipboardHistory;
class TDCMemo;
class TFindDialog;
class TMemoSource;

class TfrmClipbrd : public QWidget {
    Q_OBJECT
  public:
    // A window with a history of its own, collecting from now on.
    explicit TfrmClipbrd(QWidget* parent = nullptr);
    // A window showing `history`, which outlives it.
    explicit TfrmClipbrd(TClipboardHistory& history, QWidget* parent = nullptr);
    ~TfrmClipbrd() override;

    TClipboardHistory& History() { return history_; }
    TMemoSource& Buffer();
    TDCMemo* View() const { return DCMemo1; }
    QMenu* Popup() const { return PopupDCMemo; }
    QMenuBar* MenuBar() const { return menuBar_; }
    // A popup or menu item by its object name ("mpumCopy1", "mnuExit1"), or nullptr.
    QAction* Action(const QString& objectName) const;

    // The find dialog of this window, once shown (for tests and screenshots).
    TFindDialog* FindDialog() const;

  public slots:
    void mpumCut1Click();
    void mpumCopy1Click();
    void mpumPaste1Click();
    void mpumSelectAllClick();
    void mpumFind1Click();
    void mpumFindNext1Click();
    void mnuCut1Click();
    void mnuCopy1Click();
    void mnuPaste1Click();
    void mnuSelectAll1Click();
    void mnuFind1Click();
    void mnuFindNext1Click();
    void mnuExit1Click();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TfrmClipbrd(std::unique_ptr<TClipboardHistory> own, QWidget* parent);
    void FormShow();
    void buildMenus();

    // Goes before the view (a Qt child): its buffer lets go of the view first.
    std::unique_ptr<TClipboardHistory> ownHistory_;  // empty when the history was given
    TClipboardHistory& history_;
    TDCMemo* DCMemo1 = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QMenu* PopupDCMemo = nullptr;
    void findAccepted();
    QPointer<TFindDialog> find_;
    QString lastSearch_;
    QStringList searched_;
};

}  // namespace tw
