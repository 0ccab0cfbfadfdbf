#pragma once
// Search and replace in a document buffer. A search finds the buffer's search text with the
// settings it is given, marks the match and answers what it found; it shows nothing and asks
// nothing itself: the editor commands tell the user (see TellSearchOutcome in
// EditorCommands.h). A replace asks its confirmation through the function it is given.

#include <QByteArray>
#include <QString>

#include <functional>

namespace tw {

class TMemoSource;

// The search settings shared by every search of the editor: those the Find and Replace
// dialogs set and keep.
struct SearchSettings {
    enum class Scope { WholeText, MarkedBlock };
    enum class Origin { FromCaret, EntireScope };
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool forward = true;
    Scope scope = Scope::WholeText;
    Origin origin = Origin::FromCaret;
};

// What a search came to. Nothing found, or a search that cannot run (a marked-block scope
// with no block marked, a bad regular expression), carries the text to tell the user.
// Tests as true when found.
struct SearchResult {
    enum class Kind { Found, NotFound, Error };
    Kind kind = Kind::NotFound;
    QString message;  // for NotFound and Error: what the user is told
    bool found() const { return kind == Kind::Found; }
    explicit operator bool() const { return found(); }
};

// The answer to "replace this one?" while replacing with confirmation.
enum class ReplaceAnswer { Replace, Skip, Stop };

// What a replace came to: the first search's outcome (found, not found, error) and how many
// matches were replaced.
struct ReplaceResult {
    SearchResult search;
    int replaced = 0;
};

// What a buffer remembers between its searches.
struct SearchState {
    QString text;                        // the search text
    long scopeStart = 0, scopeEnd = -1;  // the marked block of the last search
    QByteArray checkedExpression;        // the last regular expression found well-formed
};

// A new search for the buffer's search text: found, the match marked and the caret after it
// (before it when searching backwards). Not found or an error: nothing moves.
SearchResult FindText(TMemoSource& doc, const SearchSettings& settings);
// Repeats the last search from the caret (in the block the last new search took).
SearchResult FindNext(TMemoSource& doc, const SearchSettings& settings);
// Replaces the next match of the search text (all: every match) in the search scope, from
// the search origin, with `replacement`; with regular expressions \1 .. \9 stand for the
// groups. `confirm`, when given, is asked before each replacement with the match marked.
// All replacements are one undo step.
ReplaceResult ReplaceText(TMemoSource& doc, const SearchSettings& settings,
                          const QString& replacement, bool all,
                          const std::function<ReplaceAnswer()>& confirm = {});

}  // namespace tw
