// The main window's panes: the toolbars, the file pane, the editor with its tabs, the
// results pane and the status bar.
#include <QListView>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabBar>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

#include "app/Unit1.h"
#include "markup/TagToolbar.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"
#include "workspace/filepane/FilePane.h"

namespace tw {

namespace {
constexpr int kFilePaneWidth = 179;  // the left pane's width when the window opens
}

void TForm1::buildLayout() {
    Toolbar971 = new QToolBar(QStringLiteral("Main"), this);
    Toolbar971->setObjectName(QStringLiteral("Toolbar971"));
    Toolbar971->setMovable(false);
    Toolbar971->setFloatable(false);
    Toolbar971->setAllowedAreas(Qt::TopToolBarArea);
    Toolbar971->setIconSize(QSize(20, 20));
    addToolBar(Qt::TopToolBarArea, Toolbar971);
    addToolBarBreak(Qt::TopToolBarArea);

    DCMemo1 = new TDCMemo();
    DCMemo1->setObjectName(QStringLiteral("DCMemo1"));

    Toolbar972 = new TTagToolbar(*DCMemo1, this);
    Toolbar972->setMovable(false);
    Toolbar972->setFloatable(false);
    Toolbar972->setAllowedAreas(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, Toolbar972);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    setStatusBar(StatusBar1);

    // Left: folder tree above the file list; the file pane (TFilePane) gives them their models
    // when the first folder is shown.
    RzSplitter2 = new QSplitter(Qt::Vertical);
    RzSplitter2->setObjectName(QStringLiteral("RzSplitter2"));
    RzSplitter2->setHandleWidth(8);
    RzSplitter2->setMinimumWidth(1);
    RzDirTree1 = new QTreeView(RzSplitter2);
    RzDirTree1->setObjectName(QStringLiteral("RzDirTree1"));
    RzDirTree1->setHeaderHidden(true);
    RzDirTree1->setIndentation(19);
    RFListBox1 = new QListView(RzSplitter2);
    RFListBox1->setObjectName(QStringLiteral("RFListBox1"));
    RFListBox1->setEnabled(false);  // enabled when the window is first shown
    RzSplitter2->setSizes({85, 300});

    // Right: the editor with its tabs directly under it, the results pane below.
    auto* editorPane = new QWidget();
    editorPane->setObjectName(QStringLiteral("EditorPane"));
    auto* editorLayout = new QVBoxLayout(editorPane);
    editorLayout->setContentsMargins(0, 0, 0, 0);
    editorLayout->setSpacing(0);
    Tab95Control1 = new QTabBar(editorPane);
    Tab95Control1->setObjectName(QStringLiteral("Tab95Control1"));
    Tab95Control1->setShape(QTabBar::RoundedSouth);
    Tab95Control1->setDrawBase(false);
    editorLayout->addWidget(DCMemo1, 1);
    editorLayout->addWidget(Tab95Control1, 0, Qt::AlignLeft);

    RzMemo1 = new QPlainTextEdit();
    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    // The results pane: plain text the user may read, select and edit, with both scroll bars
    // (lines are not wrapped); Tab types a tab.
    RzMemo1->setMinimumHeight(1);  // may shrink to a sliver
    RzMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    RzMemo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RzMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RzMemo1->setTabChangesFocus(false);

    RzSplitErrMemo = new QSplitter(Qt::Vertical);
    RzSplitErrMemo->setObjectName(QStringLiteral("RzSplitErrMemo"));
    RzSplitErrMemo->setHandleWidth(5);
    RzSplitErrMemo->addWidget(editorPane);
    RzSplitErrMemo->addWidget(RzMemo1);
    SetSplitterPercent(*RzSplitErrMemo, 80);

    RzSplitter1 = new QSplitter(Qt::Horizontal, this);
    RzSplitter1->setObjectName(QStringLiteral("RzSplitter1"));
    RzSplitter1->setHandleWidth(8);
    RzSplitter1->addWidget(RzSplitter2);
    RzSplitter1->addWidget(RzSplitErrMemo);
    // Extra width goes to the editor; the file pane keeps its width.
    RzSplitter1->setStretchFactor(0, 0);
    RzSplitter1->setStretchFactor(1, 1);
    RzSplitter1->setSizes({kFilePaneWidth, 644 - kFilePaneWidth - 8});
    setCentralWidget(RzSplitter1);
}

int TForm1::SplitterPercent(const QSplitter& splitter) {
    const QList<int> sizes = splitter.sizes();
    if (sizes.size() < 2 || sizes[0] + sizes[1] <= 0) {
        return 0;
    }
    return static_cast<int>(std::lround(100.0 * sizes[0] / (sizes[0] + sizes[1])));
}

void TForm1::SetSplitterPercent(QSplitter& splitter, int percent) {
    const QList<int> sizes = splitter.sizes();
    int total = sizes.size() >= 2 ? sizes[0] + sizes[1] : 0;
    if (total <= 0) {
        total = 10000;  // not laid out yet: the shares carry over when it is
    }
    const int first = static_cast<int>(std::lround(total * percent / 100.0));
    splitter.setSizes({first, total - first});
}

void TForm1::openStartupFolder(const QString& folder) {
    filePane_->ShowFolder(folder);
}

}  // namespace tw
