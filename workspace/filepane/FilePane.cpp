#include "workspace/filepane/FilePane.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPalette>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeView>

#include "base/Prompts.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/filepane/FilePaneModels.h"

namespace tw {

const QString TFilePane::kSelectFile = QStringLiteral("Please select the file you want to open.");

namespace {

constexpr int kTreeIndent = 19;
constexpr int kItemHeight = 18;

// Rows of the file list 18 pixels high.
class RowHeight final : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(kItemHeight);
        return size;
    }
};

}  // namespace

TFilePane::TFilePane(QTreeView& tree, QListView& list, TFileCommands& files, QObject* parent)
    : QObject(parent), tree_(tree), list_(list), files_(files) {
    tree_.setIndentation(kTreeIndent);
    tree_.setHeaderHidden(true);
    tree_.setMouseTracking(true);  // hot-tracking: the row under the pointer lights up
    tree_.setAttribute(Qt::WA_Hover);
    // The picked folder stays marked while the focus is elsewhere.
    QPalette palette = tree_.palette();
    for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    }
    tree_.setPalette(palette);

    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    list_.setFont(font);
    list_.setUniformItemSizes(true);
    list_.setItemDelegate(new RowHeight(&list_));
    list_.setSelectionMode(QAbstractItemView::SingleSelection);
    list_.setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_.installEventFilter(this);
    list_.viewport()->installEventFilter(this);

    PupRFlistbox1 = new QMenu(&list_);
    PupRFlistbox1->setObjectName(QStringLiteral("PupRFlistbox1"));
    QAction* edit = PupRFlistbox1->addAction(tr("&Edit"));
    edit->setObjectName(QStringLiteral("mnuFLEdit1"));
    connect(edit, &QAction::triggered, this, &TFilePane::mnuFLEdit1Click);
    PupRFlistbox1->addSeparator();
    QAction* remove = PupRFlistbox1->addAction(tr("&Delete File"));
    remove->setObjectName(QStringLiteral("mnuFLDelete1"));
    remove->setVisible(false);
    remove->setEnabled(false);
    PupRFlistbox1->addSeparator();
    QAction* refresh = PupRFlistbox1->addAction(tr("&Refresh File List"));
    refresh->setObjectName(QStringLiteral("mnuRefresh1"));
    connect(refresh, &QAction::triggered, this, &TFilePane::mnuRefresh1Click);
    list_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&list_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PupRFlistbox1->popup(list_.viewport()->mapToGlobal(at)); });
}

void TFilePane::makeModels() {
    if (folderModel_) {
        return;
    }
    folderModel_ = new TFolderModel(this);
    folderModel_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folderModel_->setReadOnly(true);
    // The tree starts at the top of the file system; only what is opened is read.
    folderModel_->setRootPath(QDir::rootPath());
    tree_.setModel(folderModel_);
    connect(tree_.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { folderPicked(current); });
    // The folders on the way to the one shown are read in the background and sorted after;
    // while they arrive the picked folder is brought into view again, until its own folder
    // has been read (then the user's scrolling is left alone).
    follow_ = new QTimer(this);
    follow_->setSingleShot(true);
    follow_->setInterval(50);
    connect(follow_, &QTimer::timeout, this, [this] {
        tree_.scrollTo(tree_.currentIndex());
        if (followDone_) {
            following_ = false;
        }
    });
    const auto arrived = [this] {
        if (following_) {
            follow_->start();
        }
    };
    connect(folderModel_, &QAbstractItemModel::layoutChanged, this, arrived);
    connect(folderModel_, &QAbstractItemModel::rowsInserted, this, arrived);
    connect(folderModel_, &TFolderModel::directoryLoaded, this,
            [this, arrived](const QString& path) {
                if (path == folderModel_->filePath(tree_.currentIndex())) {
                    followDone_ = true;
                }
                arrived();
            });
}

void TFilePane::ShowFolder(const QString& folder) {
    makeModels();
    const QString path = QDir(folder).absolutePath();
    // Held across the opening of its parents, which may bring their folders' rows in.
    const QPersistentModelIndex index = folderModel_->index(path);
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent()) {
        tree_.expand(up);
    }
    following_ = true;
    followDone_ = false;
    if (index.isValid() && tree_.currentIndex() != index) {
        tree_.setCurrentIndex(index);  // the list follows
    } else {
        listFolder(path);
    }
    tree_.scrollTo(index);
}

void TFilePane::folderPicked(const QModelIndex& index) {
    if (index.isValid()) {
        listFolder(folderModel_->filePath(index));
    }
}

void TFilePane::listFolder(const QString& folder, bool again) {
    if (!again && fileModel_ && fileModel_->rootPath() == folder) {
        return;
    }
    // Each folder gets a model of its own: a model that has shown one folder keeps the path
    // to it visible in the others, and a fresh one reads the folder anew.
    QFileSystemModel* old = fileModel_;
    fileModel_ = new QFileSystemModel(this);
    UseNameIcons(*fileModel_);  // never opens the files it lists
    // All files, those whose names begin with a dot (".htaccess") too.
    fileModel_->setFilter(QDir::Files | QDir::Hidden);
    fileModel_->setReadOnly(true);
    const QModelIndex shown = fileModel_->setRootPath(folder);
    // The list keeps one model; it starts afresh on the new folder's files.
    if (!listModel_) {
        listModel_ = new TFolderFiles(this);
        listModel_->SetFolder(fileModel_, shown);
        list_.setModel(listModel_);
    } else {
        listModel_->SetFolder(fileModel_, shown);
    }
    delete old;
}

QString TFilePane::Folder() const {
    return fileModel_ ? fileModel_->rootPath() : QString();
}

QString TFilePane::SelectedFile() const {
    if (!fileModel_ || !list_.selectionModel()) {
        return {};
    }
    const QModelIndexList picked = list_.selectionModel()->selectedIndexes();
    const QModelIndex file = picked.isEmpty() ? QModelIndex() : listModel_->mapToSource(picked[0]);
    if (!file.isValid() || fileModel_->isDir(file)) {
        return {};
    }
    return QDir(Folder()).filePath(fileModel_->fileName(file));
}

void TFilePane::RFlistbox1DblClick() {
    const QString path = SelectedFile();
    if (path.isEmpty()) {
        Prompts::get().message(kSelectFile);
        return;
    }
    // Four documents open, or a file that cannot be read: the file commands say so.
    files_.openfile(path);
}

void TFilePane::mnuFLEdit1Click() {
    RFlistbox1DblClick();
}

void TFilePane::mnuRefresh1Click() {
    tree_.viewport()->update();
    if (!fileModel_) {
        return;
    }
    // A fresh model reads the folder again; the old one may have missed changes its watch
    // did not report (network folders, too many watches).
    listFolder(Folder(), true);
}

bool TFilePane::eventFilter(QObject* watched, QEvent* event) {
    // The event type first: while the list is being destroyed its viewport must not be asked for.
    if (event->type() == QEvent::MouseButtonDblClick && watched == list_.viewport() &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        RFlistbox1DblClick();
        return true;
    }
    if (watched == &list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RFlistbox1DblClick();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tw
