#pragma once
// The file commands over the four document slots: new, open, save, save as, close and the
// questions asked when the program ends. No command ever loses the user's text: a document
// that was to be saved and was not stays open.

#include <QObject>
#include <QString>

namespace tw {

class TDocumentSlots;

class TFileCommands : public QObject {
    Q_OBJECT
public:
    explicit TFileCommands(TDocumentSlots& documents, QObject* parent = nullptr);

    bool NewDocument();                     // false when four are open
    void Open();                            // open dialog, then openfile
    bool openfile(const QString& path);     // true when the file was loaded
    bool confirm_save();                    // false: the user asked to save and it was not saved
    bool SaveDocument();                    // true when written
    bool SaveDocumentAs();                  // true when written
    void CloseDocument();
    bool CloseQuery();                      // the main window's close query: true allows closing

private:
    TDocumentSlots& slots_;
};

}  // namespace tw
