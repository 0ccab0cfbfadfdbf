#pragma once
// The writing help the editor gives beyond plain editing, each part switched on or off in the
// general preferences: Tidy's findings marked at their lines, closing tags as the user types,
// completion of names, the matching tag, and lower-case markup from the buttons and dialogs.
// Stored in group "Settings" as "y" (on) or "n" (off); an absent value keeps the default
// (everything on but lower-case markup).

#include <QList>
#include <QPair>
#include <QString>

namespace tw {

struct EditorAssist {
    bool markFindings = true;  // key "markfindings"
    bool closeTags = true;     // key "closetags"
    bool complete = true;      // key "completion"
    bool matchTag = true;      // key "matchtag"
    bool lowerCase = false;    // key "lowercasetags"
    bool operator==(const EditorAssist&) const = default;
};

// Every part off: the editor behaves as it did before any of them existed.
inline constexpr EditorAssist kAssistOff{false, false, false, false, false};

// The stored choices ("y" on, "n" off, anything else the default).
EditorAssist ReadEditorAssist();
// What storing the choices writes: each key and its value, in a fixed order.
QList<QPair<QString, QString>> EditorAssistWrites(const EditorAssist& assist);
// The same for the choices of `to` that differ from `from` only (the preferences window
// stores nothing for choices the user left as they were).
QList<QPair<QString, QString>> EditorAssistChanges(const EditorAssist& from,
                                                   const EditorAssist& to);
// Stores every choice. Throws std::runtime_error as WriteSetting does.
void WriteEditorAssist(const EditorAssist& assist);

// The choices as the program holds them while it runs (read at start-up, set by the
// preferences); markup reads lowerCase from here.
EditorAssist& CurrentEditorAssist();

}  // namespace tw
