#include "app/Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTimer>

#include <exception>

#include "app/EncodingMenus.h"
#include "app/FileDrop.h"
#include "app/RecentMenu.h"
#include "app/TrayIcon.h"
#include "base/Prompts.h"
#include "markup/EditScript.h"
#include "markup/PageTemplate.h"
#include "markup/TagToolbar.h"
#include "tools/HtmlCheck.h"
#include "tools/HttpClient.h"
#include "tools/ShellOpen.h"
#include "tools/VersionCheck.h"
#include "workspace/assist/FindingMarkers.h"
#include "workspace/assist/TagAssist.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/EditorCommands.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/Session.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"
#include "workspace/filepane/FilePane.h"

// The pictures are compiled into the program's library; a static library keeps them only
// when something names them.
static void InitMainResources() {
    static const bool done = [] {
        Q_INIT_RESOURCE(resources);
        Q_INIT_RESOURCE(main_toolbar);
        return true;
    }();
    (void)done;
}

namespace tw {

void InitProgramResources() {
    InitMainResources();
}

TForm1::TForm1(QWidget* parent) : QMainWindow(parent) {
    InitProgramResources();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Tagwright"));
    setMouseTracking(true);
    Prompts::setDialogParent(this);

    buildLayout();
    buildMainMenu();
    buildMainToolbar();
    buildTrayMenu();
    keepShortcutsFromEditor();

    std::array<TMemoSource*, kDocumentSlots> buffers{};
    for (size_t i = 0; i < sources_.size(); ++i) {
        sources_[i] =
            std::make_unique<TMemoSource>(DCMemo1, QStringLiteral("MemoSource%1").arg(i + 1));
        buffers[i] = sources_[i].get();
    }
    slots_ = std::make_unique<TDocumentSlots>(*DCMemo1, buffers, *Tab95Control1, *StatusBar1);
    files_ = std::make_unique<TFileCommands>(*slots_);
    editor_ = new TEditorCommands(*slots_, this, this);
    filePane_ = new TFilePane(*RzDirTree1, *RFListBox1, *files_, this);
    new TEncodingMenus(*findChild<QMenu*>(QStringLiteral("mnuReopenEncoding1")), *StatusBar1,
                       *slots_, *files_, this);
    recent_ =
        new TRecentMenu(*findChild<QMenu*>(QStringLiteral("mnuReOpen1")),
                        *findChild<QMenu*>(QStringLiteral("mnuFile1")), *files_, *StatusBar1, this);
    // The slots answer the tab control (Tab95Control1Change, Tab95Control1MouseMove) and the
    // editor's state, key and mouse events (DCMemo1StateChange, dcmemo1KeyDown,
    // dcmemo1MouseDown) themselves; they start with one "Untitled" tab on slot 0.
    connect(Toolbar972, &TTagToolbar::openWindow, this, &TForm1::ShowWindow);
    // Files dropped on the window or the editor open as documents; text dropped on the editor
    // stays the editor's own drop.
    fileDrop_ = new TFileDrop([this](const QStringList& paths) { OpenFiles(paths); }, this);
    fileDrop_->Watch(this);
    fileDrop_->Watch(DCMemo1->viewport());

    // Validation shows its report in the results pane; a double click on a report line takes
    // the caret to the place it names. The version check reports its progress in panel 2.
    htmlCheck_ = new THtmlCheck(
        *RzMemo1, [this] { SetSplitterPercent(*RzSplitErrMemo, 70); }, this);
    findings_ = new TFindingMarkers(*DCMemo1, this);
    tagAssist_ = new TTagAssist(*DCMemo1, this);
    ConnectEditorAssist();
    htmlCheck_->SetFindingMarkers(findings_);
    connect(htmlCheck_, &THtmlCheck::positionPicked, this,
            [this](const QString& file, ReportPosition at) {
                RzMemo1DblClick(file, at.line, at.column);
            });
    NMHTTP1 = new THttpClient(this);
    versionCheck_ = new TVersionCheck(
        *NMHTTP1, [this](const QString& text) { StatusBar1->SetPanelText(kMessagePanel, text); },
        [this] { repaint(); }, this);
    connect(versionCheck_, &TVersionCheck::runningChanged, this, [this](bool running) {
        Action(QStringLiteral("mnuCheck4newvs1"))->setEnabled(!running);
    });

    resize(644, 406);
    FormCreate();
}

// The owning members go after this, in the reverse order of their declaration.
TForm1::~TForm1() {
    FormDestroy();
    // Files opened just now still go into the recent files list.
    recent_->Flush();
    if (Prompts::dialogParent() == this) {
        Prompts::setDialogParent(nullptr);
    }
}

QWidget* TForm1::MadeWindows::Find(const QString& windowClass) const {
    for (const auto& [name, window] : made_) {
        if (name == windowClass) {
            return window.get();
        }
    }
    return nullptr;
}

void TForm1::MadeWindows::Add(const QString& windowClass, QWidget* window) {
    made_.emplace_back(windowClass, std::unique_ptr<QWidget>(window));
}

void TForm1::RegisterWindow(const QString& windowClass, const WindowMaker& make) {
    if (!makers_.contains(windowClass)) {
        windowOrder_.append(windowClass);
    }
    makers_.insert(windowClass, make);
}

QWidget* TForm1::Window(const QString& windowClass) const {
    if (QWidget* made = windows_.Find(windowClass)) {
        return made;
    }
    const auto maker = makers_.constFind(windowClass);
    if (maker == makers_.cend() || !*maker) {
        return nullptr;
    }
    QWidget* window = (*maker)();
    if (window) {
        windows_.Add(windowClass, window);
    }
    return window;
}

void TForm1::ShowWindow(const QString& windowClass) {
    if (QWidget* window = Window(windowClass)) {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

TMemoSource* TForm1::active() const {
    return slots_->ActiveSource();
}

void TForm1::withActive(void (TMemoSource::*operation)()) {
    if (TMemoSource* source = active()) {
        (source->*operation)();
    }
}

void TForm1::OpenFiles(const QStringList& paths) {
    for (const QString& path : paths) {
        if (!QFileInfo::exists(path)) {
            Prompts::get().error(
                QStringLiteral("Cannot open \"%1\": there is no such file.").arg(path));
            continue;
        }
        files_->openfile(path);
    }
}

void TForm1::RestoreLastSession(const QStringList& alsoOpening) {
    if (!SessionWanted()) {
        return;
    }
    const Session session = ReadSession();
    if (session.documents.isEmpty()) {
        return;
    }
    // Taken: a copy that then ends without closing leaves no session behind, so the unsaved
    // work it leaves is offered once, not beside the same files opened again.
    try {
        WriteSession({});
    } catch (const std::exception& e) {
        StatusBar1->SetPanelText(kMessagePanel, QString::fromUtf8(e.what()));
    }
    const QStringList missing = files_->RestoreSession(session, alsoOpening);
    if (!missing.isEmpty()) {
        Prompts::get().message(DescribeMissingSessionFiles(missing), BoxKind::Warning);
    }
}

void TForm1::StartUp(const QStringList& files) {
    // One routine once the window is shown: each step's boxes are answered before the next
    // step runs (a box of its own would let a second timer open another box over it). The last
    // session's documents come first, so that files named on the command line end up active.
    QTimer::singleShot(0, this, [this, files] {
        RestoreLastSession(files);
        OpenFiles(files);
        files_->OfferRecovery();
    });
}

void TForm1::storeSession(int activeTab) {
    if (!SessionWanted()) {
        return;
    }
    try {
        WriteSession(CaptureSession(*slots_, activeTab));
    } catch (const std::exception& e) {
        Prompts::get().error(QStringLiteral("The open documents were not stored for the next "
                                            "start: %1")
                                 .arg(QString::fromUtf8(e.what())));
    }
}

// --- window events ---

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!firstShowDone_) {
        firstShowDone_ = true;
        FormShow();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    // The close query makes every tab active in turn: the one the user had is taken first.
    const int activeTab = slots_->ActiveTab();
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    storeSession(activeTab);
    versionCheck_->Cancel();  // a check waiting for the server ends without a word
    FormClose();
    event->accept();
    emit closed();
}

void TForm1::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized() && isVisible()) {
        // Not while the window system is still delivering the change.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized() && isVisible()) {
                minimize_logic();
            }
        });
    }
}

void TForm1::mouseMoveEvent(QMouseEvent* event) {
    // Moves over the tab bar that it does not take itself arrive here too: they keep the
    // file name it has just shown.
    QWidget* under = childAt(event->position().toPoint());
    if (!under || (under != Tab95Control1 && !Tab95Control1->isAncestorOf(under))) {
        FormMouseMove();
    }
    QMainWindow::mouseMoveEvent(event);
}

// --- File ---

void TForm1::mnuNew1Click() {
    files_->NewDocument();
}
void TForm1::tbtnNewClick() {
    files_->NewDocument();
}
void TForm1::mnuNewHTML1Click() {
    // A new "Untitled" document holding the page template; nothing when four are open.
    if (files_->NewDocument()) {
        if (TMemoSource* source = active()) {
            RunEditScript(*source, NewHtmlTemplate());
        }
    }
}
void TForm1::mnuOpen1Click() {
    files_->Open();
}
void TForm1::tbtnOpenClick() {
    files_->Open();
}
void TForm1::mnuClose1Click() {
    files_->CloseDocument();
}
void TForm1::tbtnCloseClick() {
    files_->CloseDocument();
}
void TForm1::mnuSave1Click() {
    files_->SaveDocument();
}
void TForm1::tbtnSaveClick() {
    files_->SaveDocument();
}
void TForm1::mnuSaveAs1Click() {
    files_->SaveDocumentAs();
}
void TForm1::mnuSaveAll1Click() {
    files_->SaveAll();
}
void TForm1::tbtnSaveAllClick() {
    files_->SaveAll();
}
void TForm1::mnuPrint1Click() {
    editor_->PrintDocument();
}
void TForm1::tbtnPrintClick() {
    editor_->PrintDocument();
}
void TForm1::mnuExit1Click() {
    close();
}

// --- Edit and Search ---

void TForm1::mnuUndo1Click() {
    withActive(&TMemoSource::Undo);
}
void TForm1::tbtnUndoClick() {
    withActive(&TMemoSource::Undo);
}
void TForm1::mnuRedo1Click() {
    withActive(&TMemoSource::Redo);
}
void TForm1::tbtnRedoClick() {
    withActive(&TMemoSource::Redo);
}
void TForm1::mnuCut1Click() {
    withActive(&TMemoSource::CutToClipboard);
}
void TForm1::tbtnCutClick() {
    withActive(&TMemoSource::CutToClipboard);
}
void TForm1::mnuCopy1Click() {
    withActive(&TMemoSource::CopyToClipboard);
}
void TForm1::tbtnCopyClick() {
    withActive(&TMemoSource::CopyToClipboard);
}
void TForm1::mnuPaste1Click() {
    withActive(&TMemoSource::PasteFromClipboard);
}
void TForm1::tbtnPasteClick() {
    withActive(&TMemoSource::PasteFromClipboard);
}
void TForm1::mnuDelete1Click() {
    withActive(&TMemoSource::DeleteBlock);
}
void TForm1::mnuSelectAll1Click() {
    withActive(&TMemoSource::SelectAll);
}
void TForm1::mnuGotoLine1Click() {
    editor_->ShowGoToLineDialog();
}
void TForm1::mnuFind1Click() {
    editor_->ShowFindDialog();
}
void TForm1::tbtnFindClick() {
    editor_->ShowFindDialog();
}
void TForm1::mnuFindNext1Click() {
    editor_->FindNext();
}
void TForm1::mnuReplace1Click() {
    editor_->ShowReplaceDialog();
}
void TForm1::tbtnReplaceClick() {
    editor_->ShowReplaceDialog();
}

// --- Options ---

void TForm1::mnuFont1Click() {
    editor_->ChooseFont();
}
void TForm1::mnuConnectionPreferences1Click() {
    ShowWindow(QStringLiteral("TfrmConnectPref"));
}
void TForm1::mnuGeneralPreferences1Click() {
    ShowWindow(QStringLiteral("TfrmPref"));
}
void TForm1::LineNumbers1Click() {
    // The check mark follows the view, whatever the click did to it.
    Action(QStringLiteral("LineNumbers1"))->setChecked(editor_->ToggleLineNumbers());
}
void TForm1::mnuWordwrap1Click() {
    Action(QStringLiteral("mnuWordwrap1"))->setChecked(editor_->ToggleWordWrap());
}
void TForm1::mnuCheckHTML1Click() {
    tbtnCheckhtmlClick();
}
void TForm1::tbtnCheckhtmlClick() {
    htmlCheck_->Run(active(), slots_->TabHints().value(slots_->ActiveTab()));
}

// --- View ---

void TForm1::mnuDocumentinbrowser1Click() {
    tbtnViewinBrowserClick();
}
void TForm1::tbtnViewinBrowserClick() {
    if (TMemoSource* source = active(); source && source->IsModified()) {
        Prompts::get().message(QStringLiteral("Please save your changes before continuing..."));
        return;
    }
    // A document never saved has no file for the browser: its placeholder name would open
    // whatever file of that name lies in the current folder.
    const QString file = slots_->ActiveFileName();
    if (IsUnusableFileName(file)) {
        Prompts::get().message(
            QStringLiteral("Please save the document before viewing it in the browser."));
        return;
    }
    ShellOpen(file);
}
void TForm1::ViewClipboardHistoryClick() {
    ShowWindow(QStringLiteral("TfrmClipbrd"));
}
void TForm1::tbtnClipHClick() {
    ShowWindow(QStringLiteral("TfrmClipbrd"));
}
void TForm1::mnuVColorWheel1Click() {
    ShowWindow(QStringLiteral("TfrmColorW"));
}
void TForm1::tbtnColorWheelClick() {
    ShowWindow(QStringLiteral("TfrmColorW"));
}
void TForm1::mnuFullScreen1Click() {
    toggleFullScreen();
}
void TForm1::tbtnFullScreenClick() {
    toggleFullScreen();
}
void TForm1::mnuHTMLTags1Click() {
    ShowWindow(QStringLiteral("TfrmTags"));
}
void TForm1::mnuVisualEditorWYSIWYG1Click() {
    ShowWindow(QStringLiteral("TfrmWizzy"));
}

// --- Help ---

void TForm1::mnuHelpContents1Click() {
    showHelpMessage();
}
void TForm1::tbtnHelpClick() {
    showHelpMessage();
}
void TForm1::mnuAbout1Click() {
    ShowWindow(QStringLiteral("TfrmAbout"));
}
void TForm1::mnuCheck4newvs1Click() {
    versionCheck_->Run(VersionText());
}
void TForm1::mnuVisitwebpage1Click() {
    ShellOpen(ProductPageAddress());
}

QString TForm1::VersionText() const {
    return QLatin1String(kProgramVersion);
}

// --- results pane ---

void TForm1::RzMemo1DblClick(const QString& file, int line, int column) {
    // The checked document's tab, made active when another one is shown.
    const int tab = static_cast<int>(slots_->TabHints().indexOf(file));
    if (tab < 0 || tab >= slots_->TabCount()) {
        return;
    }
    if (tab != slots_->ActiveTab()) {
        slots_->Activate(tab);
    }
    TMemoSource* source = active();
    const int row = qBound(0, line - 1, source->LineCount() - 1);
    source->SetCaret(row, CharacterColumn(source->LineText(row), column));
    DCMemo1->setFocus();
}

// --- tray popup ---

void TForm1::mnuShowWindow1Click() {
    tray_->SetWindowShown(true);
}
void TForm1::mnuHideWindow1Click() {
    tray_->SetWindowShown(false);
}
void TForm1::mnutExit1Click() {
    close();
}

// --- window ---

void TForm1::FormMouseMove() {
    StatusBar1->SetPanelText(kMessagePanel, QString());
}

}  // namespace tw
