#pragma once
// The file commands over the four document slots: new, open, save, save as, close and the
// questions asked when the program ends. No command ever loses the user's text: a document
// that was to be saved and was not stays open, and a save that fails leaves the file on disk
// as it was. (Save All, the encodings, line breaks and the session: FileCommandsMore.cpp.)

#include <QObject>
#include <QString>

#include <optional>

#include "base/Prompts.h"
#include "workspace/documents/Documents.h"
#include "workspace/files/FileReader.h"
#include "workspace/files/LineBreak.h"
#include "workspace/files/TextCodec.h"

namespace tw {

class OrphanClaim;
class TDiskWatch;
class TDocument;
class TDocumentSlots;
class TRecoveryJournal;
class TRestoredWork;
struct Session;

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
    // Saves every modified document: those with a file as Save does (the same checks and
    // messages), an "Untitled" one after asking for a name. The document that was active
    // stays active. True when every modified document was saved.
    bool SaveAll();

    // Reads the active document's file again in EncodingChoices()[choice]. With unsaved
    // changes it asks first. Bytes that are not text in that encoding, or would not be
    // written back the same, are reported and the document stays as it was.
    bool ReopenWithEncoding(int choice);
    // The encoding (EncodingChoices()[choice], with or without a byte-order mark) and the line
    // break the active document's next save writes; a change counts as a change of the
    // document. A new line break is written into the text at once (one undo step).
    void ChooseSaveEncoding(int choice, bool byteOrderMark);
    void ChooseLineBreak(LineBreak lineBreak);

    // Opens the documents of `session` again in its order, with their caret lines, and makes
    // its active one active; the empty "Untitled" document of a fresh start gives way to the
    // first. Files in `skip` are left out (they are about to be opened anyway). Answers the
    // files that no longer exist; a file that cannot be read is reported as Open reports it.
    QStringList RestoreSession(const Session& session, const QStringList& skip = {});

    // The watch over the open documents' files.
    TDiskWatch& Watch() const { return *watch_; }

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
    // A save refused because the file's file system is not answering ("%1": the file's path,
    // "%2": where its file system is mounted).
    static const QString kNotAnsweringSave;
    // A save refused because the file cannot be looked at ("%1": the file's path, "%2": why, in
    // the system's words).
    static const QString kCannotLookSave;
    // A save into the file itself was stopped half-way ("%1": the file's path).
    static const QString kStoppedSave;
    static const QString kNoFileToReopen;
    static const QString kReopenLosesChanges;  // %1: the file's name, %2: the encoding

  signals:
    // A file was opened into a document or a document saved to it (the recent files list).
    void fileUsed(const QString& path);

  private:
    bool LoadIntoActiveSlot(const QString& path);
    bool WriteSlot(int slot, const QString& path);
    // Writes in `encoding`; with `lineBreaks`, every line break written as that.
    bool WriteSlot(int slot, const QString& path, const TextEncoding& encoding,
                   std::optional<LineBreak> lineBreaks);
    // Whether the file may be written over: asks when another program changed or removed it
    // since the slot last read or wrote it.
    // Refuses (and says why) when the file's file system is not answering.
    bool MayReplace(int slot, const QString& path);
    // A failed save into the file at `path` put its old bytes back: `putBack` is the file now.
    void KeepPutBack(const QString& path, const FileIdentity& putBack);
    // Saves into a file itself that a copy of the program no longer running left half-done:
    // each is finished or put back, as the user chooses.
    void FinishStoppedSaves(OrphanClaim& claim);
    TDocumentSlots& slots_;
    TDiskWatch* watch_;
    bool quiet_ = false;  // files opened now are not announced through fileUsed
    TRecoveryJournal* journal_ = nullptr;
    // The old journals of restored work, kept until this copy's journal has it.
    TRestoredWork* restored_ = nullptr;
};

// What a save writes: the encoding (a byte-order mark or not) and the line breaks.
struct SaveFormat {
    TextEncoding encoding;
    LineBreak lineBreak = LineBreak::LF;
};
SaveFormat SaveFormatOf(const TDocument& document);
// The save dialog's lists for `format`: the encoding, the line break, the byte-order mark.
QList<DialogChoice> SaveFormatChoices(const SaveFormat& format);
// The format the items picked in those lists stand for; `format`'s own encoding exactly when
// the encoding and the mark are left as they were.
SaveFormat SaveFormatFromChoices(const QList<int>& chosen, const SaveFormat& format);

// What an open failed on, as the user reads it.
QString DescribeReadError(const QString& path, const ReadError& error);

}  // namespace tw
