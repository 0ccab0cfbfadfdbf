/*
 * Supplies the models of the file pane and the icons they show. TNameIcons picks an icon and type
 * name from the MIME type that a file's extension suggests. It keeps one icon per type in a cache
 * guarded by a mutex, because the models call it from their reading thread as well as the
 * window's. TFolderModel wraps a file system model of its own, forwards path calls through the
 * index mapping and lets through the name column only. TFolderFiles lists one folder's children as
 * top-level rows. It relays the source's row, data, reset and layout signals for that folder only,
 * and SetFolder switches folders by resetting the list.
 */
#include "workspace/filepane/FilePaneModels.h"

#include <QDir>
#include <QHash>
#include <QIcon>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>

#include <utility>

namespace tw {

namespace {

// The icons found for each type, shared by the model's reading thread and the window's.
struct IconCache {
    // Held by icon() from the lookup through the insertion.
    QMutex mutex;
    // Keyed by MIME type name (for example "text/plain"). Each value is the icon found for that
    // type.
    QHash<QString, QIcon> byType;
};

IconCache& Icons() {
    // Built on the first call and never deleted, so no destructor runs at exit while a model's
    // thread might still ask for icons.
    static auto* cache = new IconCache;  // lives as long as the program
    return *cache;
}

QMimeType TypeByName(const QFileInfo& info) {
    // MatchExtension makes the database judge by the file name alone, without opening the file. A
    // name with no known extension gets the default type, application/octet-stream.
    return QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
}

}  // namespace

// Takes the base provider's folder and file icons once, on the constructing thread. icon() then
// hands out these copies.
TNameIcons::TNameIcons()
    : folder_(QFileIconProvider::icon(Folder)), file_(QFileIconProvider::icon(File)) {
    // A folder's own icon would be read from a file inside it.
    setOptions(DontUseCustomDirectoryIcons);
}

// A folder returns the stored folder icon with no type lookup. For a file such as notes.txt, the
// extension gives text/plain, and the first .txt file looks up and caches that type's icon. Every
// later .txt file gets the cached copy.
QIcon TNameIcons::icon(const QFileInfo& info) const {
    if (info.isDir()) {
        return folder_;
    }
    const QMimeType mime = TypeByName(info);
    IconCache& cache = Icons();
    // Held across the lookup and the insertion, so that two threads missing the same type cannot
    // both write byType at once.
    QMutexLocker lock(&cache.mutex);
    auto found = cache.byType.constFind(mime.name());
    if (found == cache.byType.constEnd()) {
        // The order is the theme icon named by the type, then the type's generic icon, then the
        // stored file icon. A null theme result is stored as the file icon.
        QIcon themed = QIcon::fromTheme(mime.iconName());
        if (themed.isNull()) {
            themed = QIcon::fromTheme(mime.genericIconName());
        }
        if (themed.isNull()) {
            themed = file_;
        }
        found = cache.byType.insert(mime.name(), themed);
    }
    return *found;
}

// Folders keep the base provider's text. Files get the MIME type's readable comment, or its bare
// name when the database has no comment for that type.
QString TNameIcons::type(const QFileInfo& info) const {
    if (info.isDir()) {
        return QFileIconProvider::type(info);  // from the name and kind alone
    }
    const QMimeType mime = TypeByName(info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

TNameIcons* TNameIcons::Shared() {
    static auto* shared = new TNameIcons;  // lives as long as the program
    return shared;
}

void UseNameIcons(QFileSystemModel& model) {
    model.setIconProvider(TNameIcons::Shared());
}

TFolderModel::TFolderModel(QObject* parent)
    : QSortFilterProxyModel(parent), files_(new QFileSystemModel(this)) {
    UseNameIcons(*files_);
    // The file system model sorts its folders itself; this model keeps its order.
    setDynamicSortFilter(false);
    setSourceModel(files_);
    // Relayed so that callers learn when a folder has been read without reaching files_.
    connect(files_, &QFileSystemModel::directoryLoaded, this, &TFolderModel::directoryLoaded);
}

// Setting the root path starts the source reading that folder. The source index is mapped through
// the column filter, so the caller gets this model's name-column index.
QModelIndex TFolderModel::setRootPath(const QString& path) {
    return mapFromSource(files_->setRootPath(path));
}

// Looks a path up in files_, unlike the inherited index(row, column, parent). An invalid source
// index maps to an invalid index here.
QModelIndex TFolderModel::index(const QString& path) const {
    return mapFromSource(files_->index(path));
}

QString TFolderModel::filePath(const QModelIndex& index) const {
    return files_->filePath(mapToSource(index));
}

// Keeps column 0, the name; the size, type and date columns never enter this model.
bool TFolderModel::filterAcceptsColumn(int column, const QModelIndex& /*parent*/) const {
    return column == 0;
}

TFolderFiles::TFolderFiles(QObject* parent) : QAbstractProxyModel(parent) {}

TFolderFiles::TFolderFiles(QFileSystemModel& source, const QModelIndex& folder, QObject* parent)
    : QAbstractProxyModel(parent) {
    SetFolder(&source, folder);
}

// The whole switch sits inside one reset, so views drop every row of the old folder before
// connections, source or folder change. Cutting the old connections stops the previous source's
// signals from reaching this model.
void TFolderFiles::SetFolder(QFileSystemModel* source, const QModelIndex& folder) {
    beginResetModel();
    for (const QMetaObject::Connection& connection : std::as_const(watching_)) {
        disconnect(connection);
    }
    watching_.clear();
    layoutProxy_.clear();
    layoutSource_.clear();
    // A removal that was pending belongs to the old source, whose rowsRemoved no longer arrives
    // here.
    resetting_ = false;
    source_ = source;
    // With no source the folder is dropped too, so every query sees an invalid folder_ and answers
    // empty.
    folder_ = source ? QPersistentModelIndex(folder) : QPersistentModelIndex();
    setSourceModel(source);
    if (source) {
        watch(*source);
    }
    endResetModel();
}

// Row changes under the listed folder pass on with the same row numbers at the top level, since
// row i here is the folder's child i. Changes under other parents are ignored, except the removal
// of the folder or one of its ancestors.
void TFolderFiles::watch(QFileSystemModel& source) {
    watching_ << connect(&source, &QAbstractItemModel::rowsAboutToBeInserted, this,
                         [this](const QModelIndex& parent, int first, int last) {
                             if (isFolder(parent)) {
                                 beginInsertRows(QModelIndex(), first, last);
                             }
                         });
    watching_ << connect(&source, &QAbstractItemModel::rowsInserted, this,
                         [this](const QModelIndex& parent) {
                             if (isFolder(parent)) {
                                 endInsertRows();
                             }
                         });
    watching_ << connect(&source, &QAbstractItemModel::rowsAboutToBeRemoved, this,
                         [this](const QModelIndex& parent, int first, int last) {
                             if (isFolder(parent)) {
                                 beginRemoveRows(QModelIndex(), first, last);
                             } else if (!resetting_ && holdsFolder(parent, first, last)) {
                                 resetting_ = true;  // the folder goes: the list empties
                                 beginResetModel();
                             }
                         });
    watching_ << connect(&source, &QAbstractItemModel::rowsRemoved, this,
                         [this](const QModelIndex& parent) {
                             if (isFolder(parent)) {
                                 endRemoveRows();
                             } else if (resetting_) {
                                 resetting_ = false;
                                 endResetModel();
                             }
                         });
    // The file system model neither moves rows nor changes columns; should it ever, the list
    // is read anew.
    const auto begin = [this] { beginResetModel(); };
    const auto end = [this] { endResetModel(); };
    watching_ << connect(&source, &QAbstractItemModel::rowsAboutToBeMoved, this, begin);
    watching_ << connect(&source, &QAbstractItemModel::rowsMoved, this, end);
    watching_ << connect(&source, &QAbstractItemModel::columnsAboutToBeInserted, this, begin);
    watching_ << connect(&source, &QAbstractItemModel::columnsInserted, this, end);
    watching_ << connect(&source, &QAbstractItemModel::columnsAboutToBeRemoved, this, begin);
    watching_ << connect(&source, &QAbstractItemModel::columnsRemoved, this, end);
    watching_ << connect(&source, &QAbstractItemModel::modelAboutToBeReset, this, begin);
    watching_ << connect(&source, &QAbstractItemModel::modelReset, this, end);
    watching_ << connect(&source, &QAbstractItemModel::dataChanged, this,
                         [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                const QList<int>& roles) {
                             // Only changes that include the name column of the folder's children
                             // pass. Changes that start at the size or date columns are dropped,
                             // and the range passed on is narrowed to column 0.
                             if (topLeft.column() == 0 && isFolder(topLeft.parent())) {
                                 emit dataChanged(index(topLeft.row(), 0),
                                                  index(bottomRight.row(), 0), roles);
                             }
                         });
    // Sorting: the rows the views hold on to follow their files.
    watching_ << connect(&source, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] {
        emit layoutAboutToBeChanged();
        // Before the source sorts, records each persistent index the views hold and the source
        // file behind it. The source moves these persistent source indexes along with the sort.
        layoutProxy_ = persistentIndexList();
        layoutSource_.clear();
        for (const QModelIndex& held : std::as_const(layoutProxy_)) {
            layoutSource_.append(QPersistentModelIndex(mapToSource(held)));
        }
    });
    watching_ << connect(&source, &QAbstractItemModel::layoutChanged, this, [this] {
        QModelIndexList now;
        for (const QPersistentModelIndex& file : std::as_const(layoutSource_)) {
            // Each saved file's row after the sort becomes the new place of its persistent index.
            // A file no longer under the folder maps to an invalid index and is dropped.
            now.append(mapFromSource(file));
        }
        changePersistentIndexList(layoutProxy_, now);
        layoutProxy_.clear();
        layoutSource_.clear();
        emit layoutChanged();
    });
}

bool TFolderFiles::isFolder(const QModelIndex& sourceParent) const {
    // Two invalid indexes compare equal, so without the validity check the source's top level
    // would match when no folder is listed.
    return folder_.isValid() && sourceParent == folder_;
}

bool TFolderFiles::holdsFolder(const QModelIndex& sourceParent, int first, int last) const {
    // Walks from the folder up to the top. It is true when the folder or any ancestor is a child
    // of sourceParent with a row inside first..last.
    for (QModelIndex up = folder_; up.isValid(); up = up.parent()) {
        if (up.parent() == sourceParent && up.row() >= first && up.row() <= last) {
            return true;
        }
    }
    return false;
}

QModelIndex TFolderFiles::File(const QString& name) const {
    if (!folder_.isValid()) {
        return {};
    }
    // Builds the full path from the folder's path and the name, then maps the source's index for
    // it back. A name that is not a direct child of the folder gives an invalid index.
    return mapFromSource(source_->index(QDir(source_->filePath(folder_)).filePath(name)));
}

QModelIndex TFolderFiles::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || column != 0 || row < 0 || row >= rowCount()) {
        return {};
    }
    // Rows carry no internal pointer. mapToSource finds the file again under folder_ from the row
    // alone.
    return createIndex(row, 0);
}

QModelIndex TFolderFiles::parent(const QModelIndex&) const {
    return {};
}

QModelIndex TFolderFiles::sibling(int row, int column, const QModelIndex&) const {
    return index(row, column);
}

int TFolderFiles::rowCount(const QModelIndex& parent) const {
    // Counts only what the source has read under the folder so far; the count grows as the source
    // loads more.
    return parent.isValid() || !folder_.isValid() ? 0 : source_->rowCount(folder_);
}

int TFolderFiles::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 1;
}

bool TFolderFiles::hasChildren(const QModelIndex& parent) const {
    return !parent.isValid() && rowCount() > 0;
}

bool TFolderFiles::canFetchMore(const QModelIndex& parent) const {
    // Lazy reading passes through: when a view asks for more here, the source reads more of the
    // folder.
    return !parent.isValid() && folder_.isValid() && source_->canFetchMore(folder_);
}

void TFolderFiles::fetchMore(const QModelIndex& parent) {
    if (canFetchMore(parent)) {
        source_->fetchMore(folder_);
    }
}

QModelIndex TFolderFiles::mapToSource(const QModelIndex& proxyIndex) const {
    // Indexes of other models are rejected. Otherwise the row becomes the source row under
    // folder_, in column 0.
    if (!proxyIndex.isValid() || proxyIndex.model() != this || !folder_.isValid()) {
        return {};
    }
    return source_->index(proxyIndex.row(), 0, folder_);
}

QModelIndex TFolderFiles::mapFromSource(const QModelIndex& sourceIndex) const {
    // Only column-0 children of the listed folder map. Anything else, the folder itself included,
    // gives an invalid index.
    if (!sourceIndex.isValid() || sourceIndex.column() != 0 || !isFolder(sourceIndex.parent())) {
        return {};
    }
    return createIndex(sourceIndex.row(), 0);
}

}  // namespace tw
