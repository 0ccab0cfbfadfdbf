#pragma once
// The file commands over the four document slots: new, open, save, save as, close and the
// questions asked when the program ends. No command ever loses the user's text: a document
// that was to be saved and was not stays open, and a save that fails leaves the file on disk
// as it was.

#include <QObject>
#include <QString>

namespace tw {

class TDocumentSlots;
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

    // The open and save dialogs' title, default extension and filter.
    static FileDialogSpec OpenDialogSpec();
    static FileDialogSpec SaveDialogSpec();

    // The fixed texts the commands show.
    static const QString kFourDocuments;
    static const QString kSaveYourChanges;
    static const QString kOverwrite;

  private:
    bool LoadIntoActiveSlot(const QString& path);
    bool WriteSlot(int slot, const QString& path);
    TDocumentSlots& slots_;
};

// The largest file Open reads: the editor counts positions in 32 bits, and a page larger than
// this is not a hand-written page.
inline constexpr qint64 kLargestFile = qint64(1) << 30;
// The largest text the editor holds, as UTF-8 (a file's bytes may take more room decoded).
inline constexpr qint64 kLargestText = (qint64(1) << 31) - (qint64(1) << 24);

// Open reads a file in pieces of this many bytes.
inline constexpr qsizetype kReadPiece = qsizetype(1) << 18;

// A file name that Save cannot use: shorter than 4 characters or "Untitled" (a new document,
// the single-space name of the first tab at start, an empty ActiveFileName).
bool IsUnusableFileName(const QString& name);

}  // namespace tw
