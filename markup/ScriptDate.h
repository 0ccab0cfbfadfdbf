#pragma once
// The script date block of the Javascript page (tbtnJSdate): a small JavaScript program
// that prints the current date, written into the active page in two pieces. The head piece
// (month and day names, today's date) goes in just before "</HEAD>"; the display piece
// (the document.write of the date) just after it.

#include <QString>
#include <QStringList>

namespace tw {

class TMemoSource;

// The eight lines written just after "</HEAD>".
const QStringList& ScriptDateDisplayPiece();
// The nine lines written just before "</HEAD>".
const QStringList& ScriptDateHeadPiece();

// The message when no "</HEAD>" is found from line 1 on (nothing is written then).
extern const QString kHeadTagMissing;
// The message when the second search for "</HEAD>" fails (the display piece stays).
extern const QString kHeadTagMissingShort;

// Writes both pieces into `doc` around the first "</HEAD>" found from line 1 on, with the
// editor's shared search settings, and leaves the caret on the "</HEAD>" line. The user
// undoes the whole block in one step. An error of the editor's search (a marked-block scope
// without a marked block) is shown by the search and ends the command, the document unchanged.
void InsertScriptDate(TMemoSource& doc);

}  // namespace tw
