// Search and replace over a buffer's Scintilla document, in UTF-8 byte positions like the rest
// of the adapter.
#include "workspace/editor/TextSearch.h"

#include <algorithm>
#include <regex>

#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {
const QString kBlockInvalid = QStringLiteral("Tried to search marked block but it is invalid");

QString NotFoundText(const QString& text) {
    return QStringLiteral("Search string '%1' not found").arg(text);
}
QString BadExpressionText(const QString& text) {
    return QStringLiteral("Invalid regular expression '%1'").arg(text);
}

SearchResult Failed(SearchResult::Kind kind, const QString& message) {
    SearchResult result;
    result.kind = kind;
    result.message = message;
    return result;
}
}  // namespace

// The searches, with the buffer's own operations on positions.
struct TextSearcher {
    using Spot = TMemoSource::Spot;
    TMemoSource& doc;
    const SearchSettings& settings;
    SearchState& state;

    TextSearcher(TMemoSource& buffer, const SearchSettings& searchSettings)
        : doc(buffer), settings(searchSettings), state(buffer.search_) {}

    long sci(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const {
        return doc.sci(msg, wParam, lParam);
    }

    // The range a search looks in: the whole text, or the marked block (taken by a new
    // search and kept by the repeats). False when the scope is a block and none is marked.
    bool scope(bool fresh, long& start, long& end) {
        const long length = sci(QsciScintillaBase::SCI_GETLENGTH);
        start = 0;
        end = length;
        if (settings.scope != SearchSettings::Scope::MarkedBlock) {
            return true;
        }
        if (fresh || state.scopeEnd < 0) {
            const Spot anchor = doc.anchorSpot(), caret = doc.caretSpot();
            if (anchor.pos == caret.pos) {
                return false;
            }
            state.scopeStart = std::min(anchor.pos, caret.pos);
            state.scopeEnd = std::max(anchor.pos, caret.pos);
        }
        start = std::min(state.scopeStart, length);
        end = std::min(state.scopeEnd, length);
        return true;
    }

    // The first match of the search text between `from` and `to` (backwards when `to` is
    // before `from`): its start, -1 when none, -2 for a bad regular expression.
    long match(long from, long to, long& matchEnd) {
        const QByteArray needle = state.text.toUtf8();
        if (needle.isEmpty()) {
            return -1;
        }
        int flags = 0;
        if (settings.caseSensitive) {
            flags |= QsciScintillaBase::SCFIND_MATCHCASE;
        }
        if (settings.wholeWords) {
            flags |= QsciScintillaBase::SCFIND_WHOLEWORD;
        }
        if (settings.regularExpression) {
            flags |= QsciScintillaBase::SCFIND_REGEXP | QsciScintillaBase::SCFIND_CXX11REGEX;
            // Scintilla answers a malformed expression as "not found"; the user should learn
            // that the expression itself is at fault. (Checked once per expression: Replace
            // All searches with it again and again.)
            if (needle != state.checkedExpression) {
                try {
                    const std::regex check(needle.constData(),
                                           static_cast<std::size_t>(needle.size()),
                                           std::regex::ECMAScript);
                } catch (const std::regex_error&) {
                    return -2;
                }
                state.checkedExpression = needle;
            }
        }
        sci(QsciScintillaBase::SCI_SETSEARCHFLAGS, static_cast<unsigned long>(flags));
        sci(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
        const long found =
            doc.engine()->SendScintilla(QsciScintillaBase::SCI_SEARCHINTARGET,
                                        static_cast<uintptr_t>(needle.size()), needle.constData());
        if (found >= 0) {
            matchEnd = sci(QsciScintillaBase::SCI_GETTARGETEND);
            return sci(QsciScintillaBase::SCI_GETTARGETSTART);
        }
        return found < -1 ? -2 : -1;
    }

    SearchResult search(bool fresh) {
        long scopeStart = 0, scopeEnd = 0;
        if (!scope(fresh, scopeStart, scopeEnd)) {
            return Failed(SearchResult::Kind::Error, kBlockInvalid);
        }
        long from = std::clamp(doc.caretSpot().pos, scopeStart, scopeEnd);
        if (fresh && (settings.origin == SearchSettings::Origin::EntireScope ||
                      settings.scope == SearchSettings::Scope::MarkedBlock)) {
            // A new search of the whole scope; a marked block is always searched whole, as
            // the caret stands at one of its ends.
            from = settings.forward ? scopeStart : scopeEnd;
        }
        long end = 0;
        const long start = match(from, settings.forward ? scopeEnd : scopeStart, end);
        if (start == -2) {
            return Failed(SearchResult::Kind::Error, BadExpressionText(state.text));
        }
        if (start < 0) {
            return Failed(SearchResult::Kind::NotFound, NotFoundText(state.text));
        }
        if (settings.forward) {
            doc.select({start, 0}, {end, 0});
        } else {
            doc.select({end, 0}, {start, 0});
        }
        doc.afterMove();
        SearchResult found;
        found.kind = SearchResult::Kind::Found;
        return found;
    }

    // Writes `with` over the match from `start` to `end`; the bytes written.
    long replaceMatch(long start, long end, const QByteArray& with) {
        if (settings.regularExpression) {
            // The groups of the match: search it again inside itself; the target is then
            // the match.
            long matchEnd = 0;
            match(start, end, matchEnd);
            return doc.engine()->SendScintilla(QsciScintillaBase::SCI_REPLACETARGETRE,
                                               static_cast<uintptr_t>(with.size()),
                                               with.constData());
        }
        sci(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(start), end);
        return doc.engine()->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                                           static_cast<uintptr_t>(with.size()), with.constData());
    }

    ReplaceResult replace(const QString& replacement, bool all,
                          const std::function<ReplaceAnswer()>& confirm) {
        const QByteArray with = replacement.toUtf8();
        ReplaceResult result;
        UndoGroup group(doc);
        bool fresh = true;
        long lastEnd = -1;  // the caret's place after the last replacement
        for (;;) {
            // Only the first search's outcome is the answer; after that, running out of
            // matches is how replacing all ends.
            const SearchResult found = search(fresh);
            if (fresh) {
                result.search = found;
            }
            fresh = false;
            if (!found) {
                if (lastEnd >= 0) {
                    doc.moveCaret({lastEnd, 0});  // not where the search for another one went on
                }
                break;
            }
            const ReplaceAnswer answer = confirm ? confirm() : ReplaceAnswer::Replace;
            if (answer == ReplaceAnswer::Stop) {
                break;
            }
            const Spot a = doc.anchorSpot(), c = doc.caretSpot();
            const long start = std::min(a.pos, c.pos), end = std::max(a.pos, c.pos);
            long after = end;  // where the next search goes on from
            if (answer == ReplaceAnswer::Replace) {
                const long written = replaceMatch(start, end, with);
                if (settings.scope == SearchSettings::Scope::MarkedBlock) {
                    state.scopeEnd += written - (end - start);
                }
                after = start + written;
                lastEnd = settings.forward ? after : start;
                ++result.replaced;
                doc.afterEdit();
            }
            long next = settings.forward ? after : start;
            if (start == end) {
                // An empty match (a regular expression such as "^"): step over one character,
                // or the same place would match for ever.
                const long length = sci(QsciScintillaBase::SCI_GETLENGTH);
                if (settings.forward ? next >= length : next <= 0) {
                    doc.moveCaret({lastEnd >= 0 ? lastEnd : next, 0});
                    break;
                }
                next = sci(settings.forward ? QsciScintillaBase::SCI_POSITIONAFTER
                                            : QsciScintillaBase::SCI_POSITIONBEFORE,
                           static_cast<unsigned long>(next));
            }
            doc.moveCaret({next, 0});
            if (!all) {
                break;
            }
        }
        doc.afterMove();
        return result;
    }
};

SearchResult FindText(TMemoSource& doc, const SearchSettings& settings) {
    return TextSearcher(doc, settings).search(true);
}

SearchResult FindNext(TMemoSource& doc, const SearchSettings& settings) {
    return TextSearcher(doc, settings).search(false);
}

ReplaceResult ReplaceText(TMemoSource& doc, const SearchSettings& settings,
                          const QString& replacement, bool all,
                          const std::function<ReplaceAnswer()>& confirm) {
    return TextSearcher(doc, settings).replace(replacement, all, confirm);
}

}  // namespace tw
