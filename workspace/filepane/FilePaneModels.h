#pragma once
// The models behind the file pane, shaped so that a screen reader can walk them: one column
// each, and the file list flat.
//
// Qt's file system model has four columns (name, size, type, date) and one tree from the top
// of the file system. A list view shows one folder of it by its root index, but the list's
// accessible object counts rows and columns from the top of the model: it reported the
// children of the wrong folder, four cells per file, and none at all where the two disagreed.
// TFolderFiles hands the list the files of one folder as top-level rows of a single column;
// TFolderModel gives the folder tree its one column of names.

#include <QAbstractProxyModel>
#include <QDir>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QIcon>
#include <QList>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>

namespace tw {

// Icons and type names for the file pane by the file's name alone. Qt's own provider reads the
// start of every file it shows to guess its type; reading a named pipe waits for a writer that
// may never come (the window froze for good on a folder holding one, or whose parent folder
// held one), and reading every file of a folder on a slow mount is slow. The file is never
// opened: a folder gets the folder icon, a file the icon of the type its name suggests.
class TNameIcons final : public QFileIconProvider {
  public:
    TNameIcons();
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& info) const override;
    QString type(const QFileInfo& info) const override;

    // The program's one provider, for every file system model of the file pane (it lives as
    // long as the program: models hold it by pointer). Made on the window's thread.
    static TNameIcons* Shared();

  private:
    // The style's folder and file icons, taken on the window's thread: the models ask for
    // icons on their reading thread too.
    QIcon folder_;
    QIcon file_;
};

// A file system model for the file pane: the icons and types come from the names alone.
void UseNameIcons(QFileSystemModel& model);

// The folder tree's model: the name column of a file system model of its own, which reads the
// folders. The file system model announces a change over its four columns; a model that only
// claimed one column would pass that on with a corner outside itself, which views and screen
// readers cannot place. Left out here, the other columns never reach the tree at all.
class TFolderModel : public QSortFilterProxyModel {
    Q_OBJECT
  public:
    explicit TFolderModel(QObject* parent = nullptr);

    // The file system model's own settings and paths, in this model's indexes.
    void setFilter(QDir::Filters filters) { files_->setFilter(filters); }
    QDir::Filters filter() const { return files_->filter(); }
    void setReadOnly(bool readOnly) { files_->setReadOnly(readOnly); }
    QModelIndex setRootPath(const QString& path);
    using QSortFilterProxyModel::index;
    QModelIndex index(const QString& path) const;
    QString filePath(const QModelIndex& index) const;

  signals:
    // The file system model has read the folder at `path`.
    void directoryLoaded(const QString& path);

  protected:
    bool filterAcceptsColumn(int column, const QModelIndex& parent) const override;

  private:
    QFileSystemModel* files_;  // a child: it goes with this model
};

// The files of one folder of a file system model as a flat list of one column: row i is the
// folder's child i, in the source's order, kept in step as the source reads, sorts, adds and
// removes files. Showing another folder resets the list, so that a view and its accessible
// object drop every row of the folder before.
class TFolderFiles : public QAbstractProxyModel {
    Q_OBJECT
  public:
    explicit TFolderFiles(QObject* parent = nullptr);
    // Lists the children of `folder`, an index of `source` (which this model does not own).
    TFolderFiles(QFileSystemModel& source, const QModelIndex& folder, QObject* parent = nullptr);

    // Lists the children of `folder` of `source` from now on (nullptr: nothing).
    void SetFolder(QFileSystemModel* source, const QModelIndex& folder);
    QFileSystemModel* Files() const { return source_; }
    // The row of the file named `name`, or an invalid index.
    QModelIndex File(const QString& name) const;

    QModelIndex index(int row, int column,
                      const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    QModelIndex sibling(int row, int column, const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

  private:
    bool isFolder(const QModelIndex& sourceParent) const;
    // True when `sourceIndex` is the listed folder or lies above it.
    bool holdsFolder(const QModelIndex& sourceParent, int first, int last) const;

    void watch(QFileSystemModel& source);

    QFileSystemModel* source_ = nullptr;
    QList<QMetaObject::Connection> watching_;  // to source_
    QPersistentModelIndex folder_;
    bool resetting_ = false;  // the folder itself is going away
    // Across a change of the source's layout: where our persistent indexes pointed.
    QModelIndexList layoutProxy_;
    QList<QPersistentModelIndex> layoutSource_;
};

}  // namespace tw
