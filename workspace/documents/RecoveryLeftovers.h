#pragma once
// What a copy of the program that died leaves besides its journals: the temporary copy of a page
// a replace-save was writing (".NAME.tw-SESSION-XXXXXX" beside the page) and its lock file in the
// recovery folder.
//
// A temporary copy is known to be ours by its name, which carries the session of the copy that
// made it, and by that session's lock file, which lists every folder the copy saved into before
// it made a temporary copy there. It is known to be left over when that lock is free: the copy
// is gone. Nothing else is ever removed: not another program's file, not one a live copy is
// writing, not one whose maker cannot be told.

#include <QString>
#include <QStringList>

namespace tw {

// The folder a replace-save of `path` writes its temporary copy into (links followed), as it is
// recorded in the lock file.
QString FolderOfSave(const QString& path);

// The folders a lock file lists (one a line), read through its open descriptor.
QStringList FoldersListedInLock(int lockFd);
// Adds `folder` to the lock file's list, flushed to disk; false when that failed.
bool ListFolderInLock(int lockFd, const QString& folder);

// Removes the temporary copies session `session` left in `folder`; false when one of them could
// not be removed.
bool RemoveTemporariesOf(const QString& folder, const QString& session);

// At a save into `folder`: removes the temporary copies there of copies that are gone, each one
// only when its lock file in `recoveryFolder` is free and lists the folder.
void RemoveDeadTemporariesIn(const QString& folder, const QString& recoveryFolder);

}  // namespace tw
