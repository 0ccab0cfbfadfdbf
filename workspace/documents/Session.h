#pragma once
// The last session: the documents with a file that were open when the program last ended
// normally, in tab order, with each caret line and the active tab. Kept in the settings store
// (Session1 to Session4, Session1Line to Session4Line, SessionActive) and written in one save,
// and used only when the user turned on "reopensession" in the general preferences.

#include <QList>
#include <QString>
#include <QStringList>

namespace tw {

class TDocumentSlots;

struct SessionDocument {
    QString path;
    int caretLine = 0;
    friend bool operator==(const SessionDocument&, const SessionDocument&) = default;
};

struct Session {
    QList<SessionDocument> documents;
    int active = 0;  // index into `documents`
    friend bool operator==(const Session&, const Session&) = default;
};

// Whether the user wants the last session's documents back at start ("reopensession" "y").
bool SessionWanted();

// The documents of the open tabs that have a file ("Untitled" ones left out), and which of
// them is `activeTab` (when that one has no file: the nearest one before it, else the first).
Session CaptureSession(const TDocumentSlots& docs, int activeTab);

Session ReadSession();
// Stores `session` (an empty one clears the stored session). Throws std::runtime_error when
// the settings file cannot be written.
void WriteSession(const Session& session);

// The text that tells which documents of the last session were not found.
QString DescribeMissingSessionFiles(const QStringList& paths);

}  // namespace tw
