#pragma once
// The file pane left of the editor: the folder tree RzDirTree1 above the file list
// RFListBox1, kept in step (picking a folder lists its files), with the list's popup menu
// PupRFlistbox1. A double-click, Enter or the popup's "&Edit" opens the selected file as a
// new document through the file commands.
//
// The two widgets belong to the main window; the pane gives them their models when a folder
// is first shown, so that nothing is read before. The models read lazily: only the folders
// on the way to the one shown, and those the user opens. The list shows every file of its
// folder, those whose names begin with a dot included, as a flat list of names a screen
// reader can walk (FilePaneModels.h).

#include <QObject>
#include <QString>

class QAction;
class QEvent;
class QFileSystemModel;
class QListView;
class QMenu;
class QModelIndex;
class QTimer;
class QTreeView;

namespace tw {

class TFileCommands;
class TFolderFiles;
class TFolderModel;

class TFilePane : public QObject {
    Q_OBJECT
  public:
    TFilePane(QTreeView& tree, QListView& list, TFileCommands& files, QObject* parent = nullptr);

    // The tree selects `folder` (its parents opened) and the list shows its files.
    void ShowFolder(const QString& folder);
    QString Folder() const;        // the folder the list shows; empty before the first
    QString SelectedFile() const;  // full path of the selected file, or empty

    // --- handlers ---
    void RFlistbox1DblClick();  // opens the selected file
    void mnuFLEdit1Click();     // the same
    void mnuRefresh1Click();    // repaint the tree, read the list's folder again

    QMenu* PopupMenu() const { return PupRFlistbox1; }
    TFolderModel* FolderModel() const { return folderModel_; }
    TFolderFiles* ListModel() const { return listModel_; }  // what the list shows

    // The message when nothing is selected to open.
    static const QString kSelectFile;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void makeModels();
    void folderPicked(const QModelIndex& index);
    // The list shows `folder`; `again` reads it anew even when it is shown already.
    void listFolder(const QString& folder, bool again = false);

    QTreeView& tree_;
    QListView& list_;
    TFileCommands& files_;
    QMenu* PupRFlistbox1 = nullptr;
    TFolderModel* folderModel_ = nullptr;    // folders only
    QFileSystemModel* fileModel_ = nullptr;  // the files of one folder
    TFolderFiles* listModel_ = nullptr;      // those files as the list's rows
    QTimer* follow_ = nullptr;               // brings the picked folder into view
    bool following_ = false;                 // while the way to it is being read
    bool followDone_ = false;                // its own folder has been read
};

}  // namespace tw
