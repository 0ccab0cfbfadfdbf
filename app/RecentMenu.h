#pragma once
// The File menu's "&ReOpen" submenu: the recent files list (workspace/documents/RecentFiles.h) as
// menu items, newest first, each with its number as the accelerator and its full path as the hint,
// then "Clear List". The list is read again whenever the File menu opens, so that files
// another running copy used show up too; it is disabled while empty. Choosing an item opens
// the file as Open does; a file that no longer exists is reported and dropped from the list.

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace tw {

class TFileCommands;
class TStatusBar;

class TRecentMenu : public QObject {
    Q_OBJECT
  public:
    // `reopen` is the submenu, `fileMenu` the menu holding it.
    TRecentMenu(QMenu& reopen, QMenu& fileMenu, TFileCommands& files, TStatusBar& statusBar,
                QObject* parent = nullptr);

    // Reads the stored list and rebuilds the submenu.
    void Refresh();
    // Notes that `path` was opened or saved: it goes first in the stored list. Done once the
    // current command has finished, so that opening a file waits for nothing.
    void Note(const QString& path);
    // Writes the notes not yet stored (tests, and the end of the program).
    void Flush();
    // Opens entry `i` of the list last read.
    void Choose(int i);
    void Clear();  // "Clear List"
    QStringList Entries() const { return list_; }

    static const QString kGone;  // %1: the path

  private:
    void rebuild();
    // Stores `list`; a failure is told in the status bar (the list is a convenience).
    void store(const QStringList& list);
    QMenu& reopen_;
    TFileCommands& files_;
    TStatusBar& statusBar_;
    QStringList list_;     // as last read or written
    QStringList pending_;  // noted, not yet stored (oldest first)
};

}  // namespace tw
