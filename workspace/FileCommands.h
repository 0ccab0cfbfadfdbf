#pragma once
// The file commands over the four document slots: new, open, save, save as, close and the
// questions asked when the program ends. No command ever loses the user's text: a document
// that was to be saved and was not stays open, and a save that fails leaves the file on disk
// as it was.

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>

#include "workspace/FileReader.h"

class QFileSystemWatcher;
class QTimer;

namespace tw {

class TDocumentSlots;
class TRecoveryJournal;
struct FileDialogSpec;

class TFileCommands : public QObject {
    Q_OBJECT
  public:
    explicit TFileCommands(TDocumentSlots& documents, QObject* parent = nullptr);

    bool NewDocument();                  // false when four are open
    void Open();                         // open dialog, then openfile
    bool openfile(const QString& path);  // true when the file was loaded
    bool confirm_save();                 // false: the user asked to save and it was not saved
    bool SaveDocument();                 // true when written
    bool SaveDocumentAs();               // true when written
    void CloseDocument();
    bool CloseQuery();  // the main window's close query: true allows closing

    // Looks at the files of the open documents again (the file watcher and the program
    // becoming active again call it): a file another program changed is offered for reloading,
    // once per change, and a file that vanished is reported once.
    void CheckFilesOnDisk();

    // Offers the unsaved work that copies of the program no longer running left in the
    // recovery journal (the program calls it once its main window is shown).
    void OfferRecovery();
    // The journal of this copy's unsaved work; nothing when it is turned off (the setting
    // "recovery" is "n").
    TRecoveryJournal* Journal() const { return journal_; }

    // The open and save dialogs' title, default extension and filter.
    static FileDialogSpec OpenDialogSpec();
    static FileDialogSpec SaveDialogSpec();

    // The fixed texts the commands show.
    static const QString kFourDocuments;
    static const QString kSaveYourChanges;
    static const QString kOverwrite;
    // Questions and notices about files another program changed ("%1": the file's name).
    static const QString kChangedBeforeSave;
    static const QString kGoneBeforeSave;
    static const QString kChangedReload;
    static const QString kChangedReloadModified;
    static const QString kGoneWhileOpen;
    static const QString kRecover;  // %1: the time of the newest change, %2: the documents
    static const QString kDiscardRecovered;

  private:
    bool LoadIntoActiveSlot(const QString& path);
    bool WriteSlot(int slot, const QString& path);
    // Whether the file may be written over: asks when another program changed or removed it
    // since the slot last read or wrote it.
    bool MayReplace(int slot, const QString& path);
    void Reload(const QString& path);
    void Watch(const QString& path);
    void FileChangedOnDisk(const QString& path);
    TDocumentSlots& slots_;
    QFileSystemWatcher* watcher_ = nullptr;  // made when the first file is opened or saved
    QTimer* settle_ = nullptr;               // lets a writer finish before the files are looked at
    // For each file, the state on disk the user was last told about (nothing: gone).
    QHash<QString, std::optional<FileIdentity>> told_;
    bool checking_ = false;
    TRecoveryJournal* journal_ = nullptr;
};

// What an open failed on, as the user reads it.
QString DescribeReadError(const QString& path, const ReadError& error);

// A file name that Save cannot use: shorter than 4 characters or "Untitled" (a new document,
// the single-space name of the first tab at start, an empty ActiveFileName).
bool IsUnusableFileName(const QString& name);

}  // namespace tw
