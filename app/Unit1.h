#pragma once
// The main window Form1: the main menu and toolbar, the tag toolbar, the file pane, the editor
// view with its four document buffers and tabs, the results pane, the status bar and the tray
// icon. Every handler is a thin forwarder to the piece that owns the work (document slots and
// file commands, the tag toolbar, the tools). The window owns all of these for the life of the
// program, and the program's other windows too (see Forms.h). Its widgets and helpers are Qt
// children; the document buffers, the slots, the file commands, the tray icon and the other
// windows are owning members, which go first, in the reverse order of their making.

#include <QHash>
#include <QMainWindow>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "workspace/documents/Documents.h"

class QAction;
class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QSplitter;
class QTabBar;
class QToolBar;
class QTreeView;

namespace tw {

class TDCMemo;
class TDocumentSlots;
class TEditorCommands;
class TFindingMarkers;
struct FindingStep;
class TTagAssist;
struct EditorAssist;
class TFileCommands;
class THtmlCheck;
class THttpClient;
class TVersionCheck;
class TFilePane;
class TFileDrop;
class TMemoSource;
class TRecentMenu;
class TStatusBar;
class TTagToolbar;
class TTrayIcon;
class TfrmCBtn;

// Makes the program's compiled-in pictures available (the main window does it too).
void InitProgramResources();

class TForm1 : public QMainWindow {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- the parts the window owns ---
    TDCMemo* View() const { return DCMemo1; }
    TMemoSource* Source(int slot) const { return sources_[static_cast<size_t>(slot)].get(); }
    TDocumentSlots* Slots() const { return slots_.get(); }
    TFileCommands* Files() const { return files_.get(); }
    TEditorCommands* EditorCommands() const { return editor_; }
    TFilePane* FilePane() const { return filePane_; }
    TRecentMenu* RecentFiles() const { return recent_; }  // the File menu's "&ReOpen"
    TStatusBar* StatusBar() const { return StatusBar1; }
    TTagToolbar* TagToolbar() const { return Toolbar972; }
    QToolBar* MainToolbar() const { return Toolbar971; }
    QTabBar* TabBar() const { return Tab95Control1; }
    QPlainTextEdit* ResultsPane() const { return RzMemo1; }
    QListView* FileList() const { return RFListBox1; }
    QTreeView* FolderTree() const { return RzDirTree1; }
    QSplitter* MainSplitter() const { return RzSplitter1; }       // file pane | editor
    QSplitter* EditorSplitter() const { return RzSplitErrMemo; }  // editor / results pane
    TTrayIcon* Tray() const { return tray_.get(); }
    // A menu or toolbar action by its object name ("mnuSave1", "tbtnNew"), or nullptr.
    QAction* Action(const QString& objectName) const;

    // The proxy host and port in use by the version check (0: none given).
    QString ProxyHost() const { return proxyHost_; }
    int ProxyPort() const { return proxyPort_; }
    void SetProxy(const QString& host, int port);

    // The tools: validation of the active page, and the version check with its HTTP client.
    THtmlCheck* HtmlCheck() const { return htmlCheck_; }
    THttpClient* HttpClient() const { return NMHTTP1; }
    TVersionCheck* VersionCheck() const { return versionCheck_; }
    // The checker's findings in the editor's margin.
    TFindingMarkers* FindingMarkers() const { return findings_; }
    // Closing tags, completion and the matching tag while the user types.
    TTagAssist* TagAssist() const { return tagAssist_; }
    // Switches the writing help on and off as `assist` says (MainAssist.cpp).
    void ApplyEditorAssist(const EditorAssist& assist);

    // The program's version text, as the about box shows it.
    QString VersionText() const;

    // The program's other windows, registered by class name ("TfrmAnchor") in a fixed order.
    // A window is made by its maker when it is first asked for (shown, or looked up), so that
    // start-up pays only for the main window; from then on it lives as long as this one.
    using WindowMaker = std::function<QWidget*()>;
    void RegisterWindow(const QString& windowClass, const WindowMaker& make);
    QWidget* Window(const QString& windowClass) const;
    // Whether the window has been made yet (looking it up with Window would make it).
    bool HasMadeWindow(const QString& windowClass) const { return windows_.Find(windowClass); }
    QStringList WindowClasses() const { return windowOrder_; }
    // The custom button dialog, whose buttons the first show builds last.
    void SetCustomButtonsDialog(TfrmCBtn* dialog) { customButtons_ = dialog; }
    // Shows one of the other windows without blocking, or brings it to the front.
    void ShowWindow(const QString& windowClass);

    // Full screen: the file pane all but vanishes; the state is the look of the button.
    bool IsFullScreenView() const;

    // A percentage position of a two-part splitter: the first part's share of both.
    static int SplitterPercent(const QSplitter& splitter);
    static void SetSplitterPercent(QSplitter& splitter, int percent);

    // Application minimise: minimise, then leave the taskbar when a tray icon can bring the
    // window back. Without a system tray the window stays reachable as an ordinary minimised
    // window.
    void minimize_logic();

    // Opens each file as if picked in the Open dialog, in order (files from the command line
    // or dropped on the window). A name that does not exist is reported and skipped.
    void OpenFiles(const QStringList& paths);

    // When the user asked for it in the general preferences, opens the documents that were
    // open at the last normal exit again (start-up calls it once the window is shown), except
    // those in `alsoOpening`. One message names the files that are gone.
    void RestoreLastSession(const QStringList& alsoOpening = {});

    // Start-up, once the window is shown: the last session's documents, the files named on the
    // command line, then the offer of unsaved work that a copy which did not close left behind.
    // Each question is answered before the next one opens.
    void StartUp(const QStringList& files);

  signals:
    // The window closed for good (the close query allowed it): the program ends.
    void closed();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private slots:
    // File
    void mnuNew1Click();
    void tbtnNewClick();
    void mnuNewHTML1Click();
    void mnuOpen1Click();
    void tbtnOpenClick();
    void mnuClose1Click();
    void tbtnCloseClick();
    void mnuSave1Click();
    void tbtnSaveClick();
    void mnuSaveAs1Click();
    void mnuSaveAll1Click();
    void tbtnSaveAllClick();
    void mnuPrint1Click();
    void tbtnPrintClick();
    void mnuExit1Click();
    // Edit and Search
    void mnuUndo1Click();
    void tbtnUndoClick();
    void mnuRedo1Click();
    void tbtnRedoClick();
    void mnuCut1Click();
    void tbtnCutClick();
    void mnuCopy1Click();
    void tbtnCopyClick();
    void mnuPaste1Click();
    void tbtnPasteClick();
    void mnuDelete1Click();
    void mnuSelectAll1Click();
    void mnuGotoLine1Click();
    void mnuFind1Click();
    void tbtnFindClick();
    void mnuFindNext1Click();
    void mnuNextFinding1Click();
    void mnuPrevFinding1Click();
    void mnuMatchingTag1Click();
    void mnuReplace1Click();
    void tbtnReplaceClick();
    // Options
    void mnuFont1Click();
    void mnuConnectionPreferences1Click();
    void mnuGeneralPreferences1Click();
    void LineNumbers1Click();
    void mnuWordwrap1Click();
    void mnuCheckHTML1Click();
    void tbtnCheckhtmlClick();
    // View
    void mnuDocumentinbrowser1Click();
    void tbtnViewinBrowserClick();
    void ViewClipboardHistoryClick();
    void tbtnClipHClick();
    void mnuVColorWheel1Click();
    void tbtnColorWheelClick();
    void mnuFullScreen1Click();
    void tbtnFullScreenClick();
    void mnuHTMLTags1Click();
    void mnuVisualEditorWYSIWYG1Click();
    // Help
    void mnuHelpContents1Click();
    void tbtnHelpClick();
    void mnuAbout1Click();
    void mnuCheck4newvs1Click();
    void mnuVisitwebpage1Click();
    // Tray popup
    void mnuShowWindow1Click();
    void mnuHideWindow1Click();
    void mnutExit1Click();
    // Window
    void FormMouseMove();

  private:
    // Building the window (MainLayout.cpp, MainMenus.cpp).
    void buildLayout();
    void buildMainMenu();
    void buildMainToolbar();
    void buildTrayMenu();
    void keepShortcutsFromEditor();
    // Window events (MainLifecycle.cpp).
    void FormCreate();
    void FormShow();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();
    void applyStoredSettings();
    void openStartupFolder(const QString& folder);
    // At a normal exit: the documents with a file, for the next start (when wanted).
    void storeSession(int activeTab);
    void toggleFullScreen();
    void showHelpMessage();
    TMemoSource* active() const;
    void withActive(void (TMemoSource::*operation)());
    // A report line of the results pane naming a place in `file` was double-clicked.
    void RzMemo1DblClick(const QString& file, int line, int column);

    // Controls, by the names the rest of the program knows them by.
    QToolBar* Toolbar971 = nullptr;
    TTagToolbar* Toolbar972 = nullptr;
    TStatusBar* StatusBar1 = nullptr;
    QSplitter* RzSplitter1 = nullptr;
    QSplitter* RzSplitter2 = nullptr;
    QSplitter* RzSplitErrMemo = nullptr;
    QTreeView* RzDirTree1 = nullptr;
    QListView* RFListBox1 = nullptr;
    QTabBar* Tab95Control1 = nullptr;
    TDCMemo* DCMemo1 = nullptr;
    QPlainTextEdit* RzMemo1 = nullptr;
    QMenu* pmnRight = nullptr;

    // Qt children of the window, freed after the owning members below.
    TEditorCommands* editor_ = nullptr;
    TFilePane* filePane_ = nullptr;
    TfrmCBtn* customButtons_ = nullptr;  // one of the windows below
    TFileDrop* fileDrop_ = nullptr;
    TRecentMenu* recent_ = nullptr;

    QHash<QString, WindowMaker> makers_;
    QStringList windowOrder_;  // registration order
    THtmlCheck* htmlCheck_ = nullptr;
    TFindingMarkers* findings_ = nullptr;
    TTagAssist* tagAssist_ = nullptr;
    // The writing help's wiring (MainAssist.cpp): which documents it works in, and the finding
    // F8 or Shift+F8 named in the status bar, whose message goes when the caret leaves its line.
    void ConnectEditorAssist();
    void ShowFindingStep(const FindingStep& step);
    struct ShownFinding {
        quint64 document = 0;
        int line = -1;
        QString text;
    } shownFinding_;
    THttpClient* NMHTTP1 = nullptr;
    TVersionCheck* versionCheck_ = nullptr;
    QString proxyHost_;
    int proxyPort_ = 0;
    bool firstShowDone_ = false;

    // The other windows made so far, owned here and freed in the reverse order of their
    // making. A window's Qt parent is this window only so that it stays with it on screen
    // (the unique_ptr takes it from its parent when it goes).
    class MadeWindows {
      public:
        MadeWindows() = default;
        MadeWindows(const MadeWindows&) = delete;
        MadeWindows& operator=(const MadeWindows&) = delete;
        ~MadeWindows() {
            while (!made_.empty()) {
                made_.pop_back();
            }
        }
        QWidget* Find(const QString& windowClass) const;
        void Add(const QString& windowClass, QWidget* window);

      private:
        std::vector<std::pair<QString, std::unique_ptr<QWidget>>> made_;  // in making order
    };

    // The owning members, in the order they are made; they go in the reverse order, before
    // the Qt children (the view among them). The buffers go last: a buffer lets go of the
    // view it is shown in, and the slots and file commands work on the buffers.
    std::array<std::unique_ptr<TMemoSource>, kDocumentSlots> sources_;
    std::unique_ptr<TDocumentSlots> slots_;
    std::unique_ptr<TFileCommands> files_;
    std::unique_ptr<TTrayIcon> tray_;
    mutable MadeWindows windows_;  // first to go: the windows may use all of the above
};

}  // namespace tw
