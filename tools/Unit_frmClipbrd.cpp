#include "tools/Unit_frmClipbrd.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

#include "tools/ClipboardHistory.h"
#include "workspace/documents/EditorCommands.h"
#include "workspace/documents/SearchDialogs.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

TfrmClipbrd::TfrmClipbrd(QWidget* parent)
    : TfrmClipbrd(std::make_unique<TClipboardHistory>(QGuiApplication::clipboard()), parent) {}

TfrmClipbrd::TfrmClipbrd(std::unique_ptr<TClipboardHistory> own, QWidget* parent)
    : TfrmClipbrd(*own, parent) {
    ownHistory_ = std::move(own);
}

TfrmClipbrd::TfrmClipbrd(TClipboardHistory& history, QWidget* parent)
    : QWidget(parent, Qt::Window), history_(history) {
    setObjectName(QStringLiteral("frmClipbrd"));
    setWindowTitle(QStringLiteral("Tagwright - Clipboard History"));

    DCMemo1 = new TDCMemo(this);
    DCMemo1->setObjectName(QStringLiteral("DCMemo1"));
    // A history collected before this window existed comes into view with what it holds.
    DCMemo1->AttachSource(&history_.Buffer());
    // A plain white page in a fixed-pitch font, no gutter, margin or line numbers.
    DCMemo1->SetColor(Qt::white);
    DCMemo1->SetLineNumbers(false);
    DCMemo1->SetDrawGutter(false);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    DCMemo1->SetEditorFont(font);
    DCMemo1->setContextMenuPolicy(Qt::CustomContextMenu);
    // Copy and cut keys of the view go through this window's commands, so that the buffer's
    // own copies are known as such.
    DCMemo1->installEventFilter(this);

    buildMenus();
    connect(DCMemo1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupDCMemo->popup(DCMemo1->mapToGlobal(at)); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(DCMemo1);
    resize(426, 275 + menuBar_->sizeHint().height());
}

// A history of its own goes before the view; a history this window was given keeps
// collecting without it.
TfrmClipbrd::~TfrmClipbrd() = default;

TFindDialog* TfrmClipbrd::FindDialog() const {
    return find_;
}

TMemoSource& TfrmClipbrd::Buffer() {
    return history_.Buffer();
}

void TfrmClipbrd::buildMenus() {
    struct Item {
        const char* popupName;
        const char* menuName;
        const char* caption;
        QKeySequence keys;
        void (TfrmClipbrd::*handler)();
        void (TfrmClipbrd::*menuHandler)();
    };
    const Item items[] = {
        {"mpumCut1", "mnuCut1", "Cu&t", QKeySequence::Cut, &TfrmClipbrd::mpumCut1Click,
         &TfrmClipbrd::mnuCut1Click},
        {"mpumCopy1", "mnuCopy1", "&Copy", QKeySequence::Copy, &TfrmClipbrd::mpumCopy1Click,
         &TfrmClipbrd::mnuCopy1Click},
        {"mpumPaste1", "mnuPaste1", "&Paste", QKeySequence::Paste, &TfrmClipbrd::mpumPaste1Click,
         &TfrmClipbrd::mnuPaste1Click},
        {"mpumSelectAll", "mnuSelectAll1", "Select &All", QKeySequence::SelectAll,
         &TfrmClipbrd::mpumSelectAllClick, &TfrmClipbrd::mnuSelectAll1Click},
        {"mpumFind1", "mnuFind1", "&Find...", QKeySequence::Find, &TfrmClipbrd::mpumFind1Click,
         &TfrmClipbrd::mnuFind1Click},
        {"mpumFindNext1", "mnuFindNext1", "Find &Next", QKeySequence::FindNext,
         &TfrmClipbrd::mpumFindNext1Click, &TfrmClipbrd::mnuFindNext1Click},
    };

    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MainMenu1"));
    QMenu* file = menuBar_->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile1"));
    QAction* exit = file->addAction(QStringLiteral("E&xit"));
    exit->setObjectName(QStringLiteral("mnuExit1"));
    connect(exit, &QAction::triggered, this, &TfrmClipbrd::mnuExit1Click);
    QMenu* edit = menuBar_->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit1"));

    PopupDCMemo = new QMenu(this);
    PopupDCMemo->setObjectName(QStringLiteral("PopupDCMemo"));

    for (const Item& item : items) {
        const QString caption = QLatin1String(item.caption);
        if (caption == QLatin1String("Select &All")) {
            edit->addSeparator();
        }
        if (caption == QLatin1String("&Find...")) {
            edit->addSeparator();
            PopupDCMemo->addSeparator();
        }
        QAction* popup = PopupDCMemo->addAction(caption);
        popup->setObjectName(QLatin1String(item.popupName));
        connect(popup, &QAction::triggered, this, item.handler);
        QAction* menu = edit->addAction(caption);
        menu->setObjectName(QLatin1String(item.menuName));
        menu->setShortcut(item.keys);
        menu->setShortcutContext(Qt::WindowShortcut);
        connect(menu, &QAction::triggered, this, item.menuHandler);
    }
}

QAction* TfrmClipbrd::Action(const QString& objectName) const {
    for (QAction* action : findChildren<QAction*>()) {
        if (action->objectName() == objectName) {
            return action;
        }
    }
    return nullptr;
}

// --- popup handlers: they act on the history buffer ---

void TfrmClipbrd::mpumCut1Click() {
    history_.CutToClipboard();
}
void TfrmClipbrd::mpumCopy1Click() {
    history_.CopyToClipboard();
}
void TfrmClipbrd::mpumPaste1Click() {
    Buffer().PasteFromClipboard();
}
void TfrmClipbrd::mpumSelectAllClick() {
    Buffer().SelectAll();
}
void TfrmClipbrd::mpumFind1Click() {
    if (!find_) {
        find_ = new TFindDialog(this);
        connect(find_, &QDialog::accepted, this, &TfrmClipbrd::findAccepted);
    }
    find_->Prepare(lastSearch_, searched_, DCMemo1->Search());
    find_->setWindowModality(Qt::WindowModal);
    find_->open();
}
void TfrmClipbrd::mpumFindNext1Click() {
    if (lastSearch_.isEmpty()) {
        mpumFind1Click();
        return;
    }
    Buffer().SetSearchText(lastSearch_);
    TellSearchOutcome(FindNext(Buffer(), DCMemo1->Search()));
}

void TfrmClipbrd::findAccepted() {
    const QString text = find_->Text();
    DCMemo1->Search() = find_->Settings();
    DCMemo1->setFocus();
    if (text.isEmpty()) {
        return;
    }
    lastSearch_ = text;
    searched_ = WithHistory(searched_, text);
    Buffer().SetSearchText(text);
    TellSearchOutcome(FindText(Buffer(), DCMemo1->Search()));
}

// --- the menu items only call the popup handlers ---

void TfrmClipbrd::mnuCut1Click() {
    mpumCut1Click();
}
void TfrmClipbrd::mnuCopy1Click() {
    mpumCopy1Click();
}
void TfrmClipbrd::mnuPaste1Click() {
    mpumPaste1Click();
}
void TfrmClipbrd::mnuSelectAll1Click() {
    mpumSelectAllClick();
}
void TfrmClipbrd::mnuFind1Click() {
    mpumFind1Click();
}
void TfrmClipbrd::mnuFindNext1Click() {
    mpumFindNext1Click();
}
void TfrmClipbrd::mnuExit1Click() {
    close();  // hides the window; the history goes on
}

void TfrmClipbrd::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    FormShow();
}

void TfrmClipbrd::FormShow() {
    // The view fills the client area (the layout keeps it so while the window is shown). The
    // entries are read from their start: the last one in view, scrolled fully to the left.
    DCMemo1->setFocus();
    // After the view has brought the caret into view for the new size.
    QTimer::singleShot(0, this, [this] { DCMemo1->horizontalScrollBar()->setValue(0); });
}

bool TfrmClipbrd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == DCMemo1 &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool copy = key->matches(QKeySequence::Copy);
        const bool cut = key->matches(QKeySequence::Cut);
        if (copy || cut) {
            if (event->type() == QEvent::ShortcutOverride) {
                event->accept();  // the key comes to the view, not to a shortcut
                return true;
            }
            copy ? mpumCopy1Click() : mpumCut1Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace tw
