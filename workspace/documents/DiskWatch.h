#pragma once
// Watching the files of the open documents for other programs' changes: a file another program
// changed is offered for reloading, once per change, and a file that vanished is reported
// once. The watch follows the documents as the slots announce them: a file a document holds
// (opened, saved, reloaded, restored) is watched, and one no open document holds any more is
// let go.
//
// The files are looked at from a worker (FileLooker), never on the window's thread: a file
// system that does not answer is reported once, its files are skipped until it answers again,
// and the other documents are looked at (and saved) as usual.

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

#include "workspace/files/FileLooks.h"
#include "workspace/files/FileReader.h"

class QFileSystemWatcher;
class QTimer;

namespace tw {

class TDocumentSlots;

class TDiskWatch : public QObject {
    Q_OBJECT
  public:
    explicit TDiskWatch(TDocumentSlots& documents, QObject* parent = nullptr);

    // Looks at the files of the open documents again (the watcher, after a writer has had a
    // moment to finish, and the program becoming active again call it).
    void CheckFilesOnDisk();

    // The user has been asked about the file at `path` as it is now (`now`; nothing: gone),
    // elsewhere (a save found it changed): the watch does not ask about the same change again.
    void Told(const QString& path, const std::optional<FileIdentity>& now) {
        told_.insert(path, now);
    }

    // Looks at the file at `path`, kept as `kept`, from the looker's worker (the check before
    // a save uses it too).
    FileLook Look(const QString& path, const FileIdentity& kept) {
        return looker_.Look(path, kept);
    }
    FileLooker& Looker() { return looker_; }

    // The questions and notices ("%1": the file's name).
    static const QString kChangedReload;
    static const QString kChangedReloadModified;
    static const QString kGoneWhileOpen;
    // "%1": the file's path, "%2": why it cannot be looked at (the system's words).
    static const QString kCannotLook;
    // "%1": the file's path, "%2": where its file system is mounted.
    static const QString kNotAnswering;
    // Where the file system of the file at `path` on `device` is, as the notices name it: its
    // mount point, or the file's folder when that is not known.
    static QString PlaceOf(const QString& path, dev_t device);

  signals:
    // A look at the files is over (every question it asked has been answered).
    void checked();

  private:
    void watch(const QString& path);
    void forgetUnheld(const QString& path);
    void fileChanged(const QString& path);
    void reload(const QString& path);
    // A file system reported not answering has answered again: its files are looked at.
    void pollNotAnswering();
    TDocumentSlots& slots_;
    FileLooker looker_;
    QFileSystemWatcher* watcher_ = nullptr;  // made when the first file is held
    QTimer* settle_ = nullptr;               // lets a writer finish before the files are looked at
    // For each file, the state on disk the user was last told about (nothing: gone).
    QHash<QString, std::optional<FileIdentity>> told_;
    // The file systems the user was told are not answering, until they answer again.
    QSet<dev_t> notAnswering_;
    // The files the user was told cannot be looked at, until they can.
    QSet<QString> failing_;
    QTimer* answerPoll_ = nullptr;  // runs while one is not answering
    bool checking_ = false;
};

}  // namespace tw
