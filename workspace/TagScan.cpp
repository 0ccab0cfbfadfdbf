/*
 * Scans HTML-like text from left to right and reports where its end lies: in text, a comment, a
 * tag name, inside a tag, an attribute value or raw text. While scanning it keeps a stack of open
 * element names and can pass each tag to a callback that may stop the scan. The editor helpers
 * build on that scan. ClosingTagFor offers a closing tag after a typed ">", and CloseCompletionFor
 * finishes a typed "</". CompletionFor lists element, attribute or value names from the included
 * tables. TagNameAt and MatchingTag find a tag name at the caret and its partner. All names
 * compare without regard to case.
 */
#include "workspace/TagScan.h"

#include <algorithm>

namespace tw {

namespace {

#include "workspace/HtmlNamesTable.inc"

// ASCII letters only, so "< a" or "<1" starts no tag.
bool IsNameStart(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// Adds digits, "-", "_", ":" and "." to letters, so "x-el:y.z" is one name.
bool IsNameChar(QChar c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':' ||
           c == u'.';
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Both overloads compare without regard to case, one for views and one for Latin-1 literals.
bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool SameName(QStringView a, QLatin1String b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Elements whose content is not markup: it runs to their closing tag.
bool IsRawTextElement(QStringView name) {
    return SameName(name, u"script") || SameName(name, u"style") || SameName(name, u"textarea");
}

// Returns from itself when no name character stands there (an empty name), and never goes past the
// text's end.
qsizetype NameEnd(QStringView text, qsizetype from) {
    while (from < text.size() && IsNameChar(text[from])) {
        ++from;
    }
    return from;
}

// The user's letter case: all capitals when what was typed is (the design's markup), else
// lower case.
QString InCaseOf(const QString& name, QStringView typed) {
    // "D" counts as capitals and gives "DIV", "d" gives the name as it stands, and "1" is not
    // capitals because lowering it changes nothing.
    const bool upper = !typed.isEmpty() && typed.toString().toUpper() == typed &&
                       typed.toString().toLower() != typed;
    return upper ? name.toUpper() : name;
}

// Runs of spaces give no empty entries.
QStringList Words(const char* spaced) {
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

// removeDuplicates drops exact repeats wherever they stand; names that differ only in case both
// stay.
QStringList SortedUnique(QStringList names) {
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

}  // namespace

// When onTag returns false, the scan returns ctx at once with where not set by this scan;
// otherwise every return goes through ended.
MarkupContext ScanMarkup(QStringView text, const std::function<bool(const TagEvent&)>& onTag) {
    MarkupContext ctx;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto ended = [&](MarkupContext::Where where) {
        ctx.where = where;
        return ctx;
    };
    while (i < n) {
        // No further "<" means the rest is plain text.
        i = text.indexOf(u'<', i);
        if (i < 0) {
            return ended(MarkupContext::Where::Text);
        }
        const QStringView rest = text.mid(i);
        // The search for "-->" starts after "<!--", so "<!-->" is not closed by its own dashes; an
        // unclosed comment ends the scan as Comment.
        if (rest.startsWith(u"<!--")) {
            const qsizetype close = text.indexOf(u"-->", i + 4);
            if (close < 0) {
                return ended(MarkupContext::Where::Comment);
            }
            i = close + 3;
            continue;
        }
        if (rest.startsWith(u"<%")) {
            const qsizetype close = text.indexOf(u"%>", i + 2);
            if (close < 0) {
                return ended(MarkupContext::Where::Other);
            }
            i = close + 2;
            continue;
        }
        // Declarations and processing instructions run to the first ">", quotes or not.
        if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
            const qsizetype close = text.indexOf(u'>', i + 2);
            if (close < 0) {
                return ended(MarkupContext::Where::Other);
            }
            i = close + 1;
            continue;
        }
        if (rest.startsWith(u"</")) {
            const qsizetype nameStart = i + 2;
            const qsizetype nameEnd = NameEnd(text, nameStart);
            const qsizetype close = text.indexOf(u'>', nameEnd);
            if (close < 0) {
                ctx.element = text.mid(nameStart, nameEnd - nameStart).toString();
                return ended(MarkupContext::Where::ClosingTag);
            }
            const QStringView name = text.mid(nameStart, nameEnd - nameStart);
            // Pops back to the innermost open tag of that name and drops any still open above it:
            // open [html, body, p, b] and "</p>" leave [html, body]. A closing tag with no open
            // partner leaves the stack unchanged.
            for (qsizetype k = ctx.open.size() - 1; k >= 0; --k) {
                if (SameName(ctx.open[k], name)) {
                    ctx.open.resize(k);
                    break;
                }
            }
            // Positions count from the start of the scanned view; the end is one past the ">".
            if (onTag && !onTag(TagEvent{true, false, i, nameStart, nameEnd, close + 1})) {
                return ctx;
            }
            i = close + 1;
            continue;
        }
        // A "<" at the end or before a non-letter is text, as in "a < b".
        if (i + 1 >= n || !IsNameStart(text[i + 1])) {
            ++i;  // a "<" that starts no tag
            continue;
        }
        // An opening tag: its name, then attributes up to the ">" outside any quotes.
        const qsizetype nameStart = i + 1;
        const qsizetype nameEnd = NameEnd(text, nameStart);
        ctx.element = text.mid(nameStart, nameEnd - nameStart).toString();
        // The name reaches the end, as in "<di": element holds the "di" typed so far.
        if (nameEnd == n) {
            return ended(MarkupContext::Where::TagName);
        }
        qsizetype k = nameEnd;
        ctx.attribute.clear();
        bool closed = false;
        while (k < n && !closed) {
            const QChar c = text[k];
            if (c == u'>') {
                closed = true;
            } else if (c == u'"' || c == u'\'') {
                const qsizetype close = text.indexOf(c, k + 1);
                if (close < 0) {
                    ctx.quote = c;
                    ctx.typed = text.mid(k + 1).toString();
                    return ended(MarkupContext::Where::AttributeValue);
                }
                k = close + 1;
            } else if (c == u'=') {
                ++k;
                while (k < n && IsSpace(text[k])) {
                    ++k;
                }
                if (k < n && text[k] != u'"' && text[k] != u'\'' && text[k] != u'>') {
                    const qsizetype valueStart = k;
                    while (k < n && !IsSpace(text[k]) && text[k] != u'>') {
                        ++k;
                    }
                    if (k == n) {
                        ctx.quote = QChar();
                        ctx.typed = text.mid(valueStart).toString();
                        return ended(MarkupContext::Where::AttributeValue);
                    }
                }
            } else if (IsSpace(c) || c == u'/') {
                // A space or "/" ends the attribute name, so only a newly started name counts
                // afterwards.
                ctx.attribute.clear();
                ++k;
            } else {
                const qsizetype start = k;
                while (k < n && !IsSpace(text[k]) && text[k] != u'=' && text[k] != u'>' &&
                       text[k] != u'/' && text[k] != u'"' && text[k] != u'\'') {
                    ++k;
                }
                // Keeps the latest name, so at the end of "<a href=\"" the attribute is href.
                ctx.attribute = text.mid(start, k - start).toString();
            }
        }
        if (!closed) {
            // Typing the attributes; an attribute name just ended with a space is done.
            if (k > 0 && IsSpace(text[k - 1])) {
                ctx.attribute.clear();
            }
            return ended(MarkupContext::Where::InTag);
        }
        const QStringView name = text.mid(nameStart, nameEnd - nameStart);
        // "<br/>": the character before ">" is "/".
        const bool selfClosing = text[k - 1] == u'/';
        if (onTag && !onTag(TagEvent{false, selfClosing, i, nameStart, nameEnd, k + 1})) {
            return ctx;
        }
        i = k + 1;
        // Void and self-closing tags are never pushed, so they need no closing tag.
        if (selfClosing || IsVoidElement(name)) {
            continue;
        }
        ctx.open.append(name.toString());
        // The scan jumps to "</name" without regard to case, so tags inside script, style or
        // textarea content are not scanned; the closing tag is then handled on the next pass. With
        // no closing tag the scan ends as RawText.
        if (IsRawTextElement(name)) {
            const qsizetype close = text.indexOf(QString(QStringLiteral("</") + name.toString()), i,
                                                 Qt::CaseInsensitive);
            if (close < 0) {
                ctx.element = name.toString();
                return ended(MarkupContext::Where::RawText);
            }
            i = close;
        }
    }
    // The text ended right after a complete tag or plain text.
    return ended(MarkupContext::Where::Text);
}

MarkupContext ContextAt(QStringView before) {
    return ScanMarkup(before);
}

bool IsVoidElement(QStringView name) {
    static const char* const kVoid[] = {
        "area",  "base", "basefont", "bgsound", "br",     "col",     "embed",
        "frame", "hr",   "image",    "img",     "input",  "isindex", "keygen",
        "link",  "meta", "param",    "source",  "spacer", "track",   "wbr"};
    return std::any_of(std::begin(kVoid), std::end(kVoid),
                       [&](const char* v) { return SameName(name, QLatin1String(v)); });
}

// For the text before and after the caret once ">" has been typed. "<div class=x>" gives "</div>";
// "<br>", "<p/>" and a quoted value still open give nothing. If after already starts with "</div"
// followed by no name character, nothing is offered, so the tag is not doubled.
QString ClosingTagFor(QStringView before, QStringView after) {
    if (!before.endsWith(u'>') || before.endsWith(u"/>")) {
        return {};
    }
    // Dropping the ">" lets the scan end inside the tag it closes.
    const MarkupContext ctx = ContextAt(before.chopped(1));
    // A ">" ends the tag after its name, its attributes or an unquoted value.
    const bool endsTag = ctx.where == MarkupContext::Where::TagName ||
                         ctx.where == MarkupContext::Where::InTag ||
                         (ctx.where == MarkupContext::Where::AttributeValue && ctx.quote.isNull());
    if (!endsTag || ctx.element.isEmpty() || IsVoidElement(ctx.element)) {
        return {};
    }
    const QString closing = QStringLiteral("</") + ctx.element + QLatin1Char('>');
    if (after.startsWith(QString(QStringLiteral("</") + ctx.element), Qt::CaseInsensitive)) {
        const QStringView tail = after.mid(ctx.element.size() + 2);
        if (tail.isEmpty() || !IsNameChar(tail.front())) {
            return {};
        }
    }
    return closing;
}

// "<ul><li>x</" gives "li>"; after "<script>a</" the raw text yields "script>". Nothing is offered
// when a name already follows the caret, when the "</" is not in text, or when no tag is open.
QString CloseCompletionFor(QStringView before, QStringView after) {
    if (!before.endsWith(u"</") || (!after.isEmpty() && IsNameChar(after.front()))) {
        return {};
    }
    const MarkupContext ctx = ContextAt(before.chopped(2));
    if ((ctx.where != MarkupContext::Where::Text && ctx.where != MarkupContext::Where::RawText) ||
        ctx.open.isEmpty()) {
        return {};
    }
    return ctx.open.last() + QLatin1Char('>');
}

// There are three cases. Element names when the tag name so far is one letter, with entered set to
// 1 for that letter. Attribute names when a space is typed in a tag with no pending attribute.
// Values when an opening quote was just typed with nothing after it, for which entered is 0.
QStringList CompletionFor(QStringView before, QChar typed, qsizetype* entered) {
    const MarkupContext ctx = ContextAt(before);
    QStringList names;
    qsizetype count = 0;
    if (ctx.where == MarkupContext::Where::TagName && ctx.element.size() == 1 &&
        IsNameStart(typed)) {
        for (const QString& name : HtmlElementNames()) {
            if (name.startsWith(ctx.element, Qt::CaseInsensitive)) {
                names.append(InCaseOf(name, ctx.element));
            }
        }
        count = 1;
    } else if (ctx.where == MarkupContext::Where::InTag && IsSpace(typed) &&
               ctx.attribute.isEmpty()) {
        for (const QString& name : HtmlAttributeNames(ctx.element)) {
            // Attribute names follow the element name's case: "<DIV " gives capitals.
            names.append(InCaseOf(name, ctx.element));
        }
    } else if (ctx.where == MarkupContext::Where::AttributeValue && !ctx.quote.isNull() &&
               typed == ctx.quote && ctx.typed.isEmpty()) {
        // Values are written as the standard spells them, whatever the case of the names.
        names = HtmlAttributeValues(ctx.element, ctx.attribute);
    }
    if (entered) {
        *entered = names.isEmpty() ? 0 : count;
    }
    return names;
}

// In "<div>" with the caret at 2, start goes back to 1 and end to 4, and "<" before it makes an
// opening name. At most 64 characters are walked back, so a name longer than that before the caret
// is not found.
std::optional<TagAtCaret> TagNameAt(QStringView text, qsizetype caret) {
    if (caret < 0 || caret > text.size()) {
        return std::nullopt;
    }
    qsizetype start = caret;
    while (start > 0 && IsNameChar(text[start - 1]) && caret - start < 64) {
        --start;
    }
    const qsizetype end = NameEnd(text, caret);
    // The caret touches no name, or the name starts with a non-letter.
    if (end == start || !IsNameStart(text[start])) {
        return std::nullopt;
    }
    if (start >= 2 && text[start - 1] == u'/' && text[start - 2] == u'<') {
        return TagAtCaret{true, start, end};
    }
    if (start >= 1 && text[start - 1] == u'<') {
        return TagAtCaret{false, start, end};
    }
    return std::nullopt;
}

// Void elements have no partner. For an opening tag the scan runs forward from its "<", with
// positions shifted back by tagStart.
std::optional<NameRange> MatchingTag(QStringView text, qsizetype caret) {
    const auto at = TagNameAt(text, caret);
    if (!at) {
        return std::nullopt;
    }
    const QStringView name = text.mid(at->nameStart, at->nameEnd - at->nameStart);
    if (IsVoidElement(name)) {
        return std::nullopt;
    }
    std::optional<NameRange> found;
    if (!at->closing) {
        // Forward from the tag: the closing tag that brings the depth back to nothing.
        const qsizetype tagStart = at->nameStart - 1;
        int depth = 0;
        // "<b><b></b></b>" from the first tag: depth goes 1, 2, then 1, and the second closing tag
        // brings it to 0 and is the match.
        ScanMarkup(text.mid(tagStart), [&](const TagEvent& tag) {
            if (!SameName(text.mid(tagStart + tag.nameStart, tag.nameEnd - tag.nameStart), name)) {
                return true;
            }
            if (!tag.closing) {
                if (!tag.selfClosing) {
                    ++depth;
                }
                return true;
            }
            if (--depth == 0) {
                found = NameRange{tagStart + tag.nameStart, tagStart + tag.nameEnd};
                return false;
            }
            return true;
        });
        return found;
    }
    // A closing tag: scan from the window's start up to it, keeping the open tags of the name.
    QList<NameRange> open;
    // Keeps one character past the name, so the "<" of "</div>" closes and this tag is reported;
    // the innermost unclosed opening tag of the same name before it is the match.
    ScanMarkup(text.left(at->nameEnd + 1), [&](const TagEvent& tag) {
        if (tag.nameStart == at->nameStart) {
            if (!open.isEmpty()) {
                found = open.last();
            }
            return false;
        }
        if (!SameName(text.mid(tag.nameStart, tag.nameEnd - tag.nameStart), name)) {
            return true;
        }
        if (!tag.closing && !tag.selfClosing) {
            open.append(NameRange{tag.nameStart, tag.nameEnd});
        } else if (tag.closing && !open.isEmpty()) {
            open.removeLast();
        }
        return true;
    });
    return found;
}

// Built once, on the first call.
const QStringList& HtmlElementNames() {
    static const QStringList names = Words(kHtmlElements);
    return names;
}

// The global attributes plus those of the first table entry for this element, sorted and without
// repeats.
QStringList HtmlAttributeNames(QStringView element) {
    static const QStringList globals = Words(kHtmlGlobalAttributes);
    QStringList names = globals;
    for (const HtmlAttributeList& entry : kHtmlElementAttributes) {
        if (SameName(element, QLatin1String(entry.element))) {
            names += Words(entry.attributes);
            break;
        }
    }
    return SortedUnique(names);
}

QStringList HtmlAttributeValues(QStringView element, QStringView attribute) {
    for (const HtmlValueList& entry : kHtmlAttributeValues) {
        // The first entry whose attribute matches wins, and an entry with an empty element name
        // applies to any element; with no match the list is empty.
        if ((!*entry.element || SameName(element, QLatin1String(entry.element))) &&
            SameName(attribute, QLatin1String(entry.attribute))) {
            return Words(entry.values);
        }
    }
    return {};
}

}  // namespace tw
