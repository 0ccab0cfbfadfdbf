#include "workspace/assist/TagScan.h"

#include <algorithm>
#include <vector>

namespace tw {

namespace {

#include "workspace/assist/HtmlNamesTable.inc"

bool IsNameStart(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsNameChar(QChar c) {
    return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'_' || c == u':' ||
           c == u'.';
}

bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Names are ASCII (IsNameChar): they are compared letter by letter, and Qt's full case
// folding is left for anything else.
template <typename Other>
bool SameNameAs(QStringView a, Other b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = QChar(b[i]).unicode();
        if (x == y) {
            continue;
        }
        const char16_t lower = x | 0x20;
        if (x >= 0x80 || y >= 0x80) {
            return a.compare(b, Qt::CaseInsensitive) == 0;
        }
        if (lower != (y | 0x20) || lower < u'a' || lower > u'z') {
            return false;
        }
    }
    return true;
}

bool SameName(QStringView a, QStringView b) {
    return SameNameAs(a, b);
}

bool SameName(QStringView a, QLatin1String b) {
    return SameNameAs(a, b);
}

// Elements whose content is not markup: it runs to their closing tag (a browser reads a
// "<b>" in a title or a text area as text).
bool IsRawTextElement(QStringView name) {
    const qsizetype size = name.size();
    if (size != 5 && size != 6 && size != 8) {
        return false;
    }
    return SameName(name, u"script") || SameName(name, u"style") || SameName(name, u"textarea") ||
           SameName(name, u"title");
}

// Where the short `end` of a comment or a server block ("-->", "%>") first stands in `text`
// from `from`, or -1. They are near: a look for the first character and a compare of the rest
// costs less than a general substring search.
qsizetype FindEnd(QStringView text, QStringView end, qsizetype from) {
    const qsizetype last = text.size() - end.size();
    for (qsizetype at = text.indexOf(end.front(), from); at >= 0 && at <= last;
         at = text.indexOf(end.front(), at + 1)) {
        if (std::equal(end.begin() + 1, end.end(), text.begin() + at + 1)) {
            return at;
        }
    }
    return -1;
}

qsizetype NameEnd(QStringView text, qsizetype from) {
    while (from < text.size() && IsNameChar(text[from])) {
        ++from;
    }
    return from;
}

// The user's letter case: all capitals when what was typed is (the design's markup), else
// lower case.
QString InCaseOf(const QString& name, QStringView typed) {
    const bool upper = !typed.isEmpty() && typed.toString().toUpper() == typed &&
                       typed.toString().toLower() != typed;
    return upper ? name.toUpper() : name;
}

QStringList Words(const char* spaced) {
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

QStringList SortedUnique(QStringList names) {
    names.sort(Qt::CaseInsensitive);
    names.removeDuplicates();
    return names;
}

}  // namespace

MarkupContext ScanMarkup(QStringView text, const std::function<bool(const TagEvent&)>& onTag) {
    // Names are kept as views of `text` while scanning and become strings only in the result:
    // a window of 32 KB holds hundreds of tags, and the scan runs at a typed key.
    MarkupContext ctx;
    QStringView element;
    QStringView attribute;
    std::vector<QStringView> open;
    const qsizetype n = text.size();
    qsizetype i = 0;
    const auto ended = [&](MarkupContext::Where where) {
        ctx.where = where;
        ctx.element = element.toString();
        ctx.attribute = attribute.toString();
        ctx.open.reserve(static_cast<qsizetype>(open.size()));
        for (const QStringView name : open) {
            ctx.open.append(name.toString());
        }
        return ctx;
    };
    while (i < n) {
        i = text.indexOf(u'<', i);
        if (i < 0) {
            return ended(MarkupContext::Where::Text);
        }
        // What follows the "<" says what it starts.
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (next == u'!' && text.mid(i).startsWith(u"<!--")) {
            const qsizetype close = FindEnd(text, u"-->", i + 4);
            if (close < 0) {
                return ended(MarkupContext::Where::Comment);
            }
            i = close + 3;
            continue;
        }
        if (next == u'%') {
            const qsizetype close = FindEnd(text, u"%>", i + 2);
            if (close < 0) {
                return ended(MarkupContext::Where::Other);
            }
            i = close + 2;
            continue;
        }
        if (next == u'!' || next == u'?') {
            const qsizetype close = text.indexOf(u'>', i + 2);
            if (close < 0) {
                return ended(MarkupContext::Where::Other);
            }
            i = close + 1;
            continue;
        }
        if (next == u'/') {
            const qsizetype nameStart = i + 2;
            const qsizetype nameEnd = NameEnd(text, nameStart);
            const qsizetype close = text.indexOf(u'>', nameEnd);
            if (close < 0) {
                element = text.mid(nameStart, nameEnd - nameStart);
                return ended(MarkupContext::Where::ClosingTag);
            }
            const QStringView name = text.mid(nameStart, nameEnd - nameStart);
            for (auto k = open.size(); k-- > 0;) {
                if (SameName(open[k], name)) {
                    open.resize(k);
                    break;
                }
            }
            if (onTag && !onTag(TagEvent{true, false, i, nameStart, nameEnd, close + 1})) {
                return ended(MarkupContext::Where::Text);
            }
            i = close + 1;
            continue;
        }
        if (i + 1 >= n || !IsNameStart(text[i + 1])) {
            ++i;  // a "<" that starts no tag
            continue;
        }
        // An opening tag: its name, then attributes up to the ">" outside any quotes.
        const qsizetype nameStart = i + 1;
        const qsizetype nameEnd = NameEnd(text, nameStart);
        element = text.mid(nameStart, nameEnd - nameStart);
        if (nameEnd == n) {
            return ended(MarkupContext::Where::TagName);
        }
        qsizetype k = nameEnd;
        attribute = {};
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
                attribute = {};
                ++k;
            } else {
                const qsizetype start = k;
                while (k < n && !IsSpace(text[k]) && text[k] != u'=' && text[k] != u'>' &&
                       text[k] != u'/' && text[k] != u'"' && text[k] != u'\'') {
                    ++k;
                }
                attribute = text.mid(start, k - start);
            }
        }
        if (!closed) {
            // Typing the attributes; an attribute name just ended with a space is done.
            if (k > 0 && IsSpace(text[k - 1])) {
                attribute = {};
            }
            return ended(MarkupContext::Where::InTag);
        }
        const QStringView name = text.mid(nameStart, nameEnd - nameStart);
        const bool selfClosing = text[k - 1] == u'/';
        if (onTag && !onTag(TagEvent{false, selfClosing, i, nameStart, nameEnd, k + 1})) {
            return ended(MarkupContext::Where::Text);
        }
        i = k + 1;
        if (selfClosing || IsVoidElement(name)) {
            continue;
        }
        open.push_back(name);
        if (IsRawTextElement(name)) {
            const qsizetype close = text.indexOf(QString(QStringLiteral("</") + name.toString()), i,
                                                 Qt::CaseInsensitive);
            if (close < 0) {
                element = name;
                return ended(MarkupContext::Where::RawText);
            }
            i = close;
        }
    }
    return ended(MarkupContext::Where::Text);
}

MarkupContext ContextAt(QStringView before) {
    return ScanMarkup(before);
}

bool IsVoidElement(QStringView name) {
    static constexpr QLatin1String kVoid[] = {
        QLatin1String("area"),    QLatin1String("base"),   QLatin1String("basefont"),
        QLatin1String("bgsound"), QLatin1String("br"),     QLatin1String("col"),
        QLatin1String("embed"),   QLatin1String("frame"),  QLatin1String("hr"),
        QLatin1String("image"),   QLatin1String("img"),    QLatin1String("input"),
        QLatin1String("isindex"), QLatin1String("keygen"), QLatin1String("link"),
        QLatin1String("meta"),    QLatin1String("param"),  QLatin1String("source"),
        QLatin1String("spacer"),  QLatin1String("track"),  QLatin1String("wbr")};
    // Most names are not void, and all of these are two to eight ASCII letters long.
    if (name.size() < 2 || name.size() > 8) {
        return false;
    }
    const char16_t first = name.front().unicode() | 0x20;
    return std::any_of(std::begin(kVoid), std::end(kVoid), [&](QLatin1String known) {
        return first == static_cast<char16_t>(known.front().unicode()) && SameName(name, known);
    });
}

QString ClosingTagFor(QStringView before, QStringView after) {
    if (!before.endsWith(u'>') || before.endsWith(u"/>")) {
        return {};
    }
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

std::optional<TagAtCaret> TagNameAt(QStringView text, qsizetype caret) {
    if (caret < 0 || caret > text.size()) {
        return std::nullopt;
    }
    qsizetype start = caret;
    while (start > 0 && IsNameChar(text[start - 1]) && caret - start < 64) {
        --start;
    }
    const qsizetype end = NameEnd(text, caret);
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

const QStringList& HtmlElementNames() {
    static const QStringList names = Words(kHtmlElements);
    return names;
}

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
        if ((!*entry.element || SameName(element, QLatin1String(entry.element))) &&
            SameName(attribute, QLatin1String(entry.attribute))) {
            return Words(entry.values);
        }
    }
    return {};
}

}  // namespace tw
