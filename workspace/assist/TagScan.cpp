#include "workspace/assist/TagScan.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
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

// Element names as numbers, for switching over the few that matter: up to ten letters and
// digits, six bits each, in lower case; 0 for anything else.
using NameKey = std::uint64_t;

constexpr NameKey CodeOf(char16_t c) {
    if (c >= u'A' && c <= u'Z') {
        c = static_cast<char16_t>(c | 0x20);
    }
    if (c >= u'a' && c <= u'z') {
        return c - u'a' + 1;
    }
    if (c >= u'0' && c <= u'9') {
        return c - u'0' + 27;
    }
    return 0;
}

constexpr NameKey operator""_n(const char* name, std::size_t size) {
    NameKey key = 0;
    for (std::size_t i = 0; i < size; ++i) {
        key = key * 64 + CodeOf(static_cast<char16_t>(name[i]));
    }
    return key;
}

NameKey LowerName(QStringView name) {
    if (name.size() > 10) {
        return 0;
    }
    NameKey key = 0;
    for (const QChar c : name) {
        const NameKey code = CodeOf(c.unicode());
        if (code == 0) {
            return 0;
        }
        key = key * 64 + code;
    }
    return key;
}

// Where the content of a script, style, title or text area that starts at `from` ends: its
// closing tag's "<", or -1.
qsizetype RawTextEnd(QStringView text, qsizetype from, QStringView name) {
    for (qsizetype at = text.indexOf(u"</", from); at >= 0; at = text.indexOf(u"</", at + 2)) {
        const qsizetype nameEnd = at + 2 + name.size();
        if (nameEnd <= text.size() && SameName(text.mid(at + 2, name.size()), name) &&
            (nameEnd == text.size() || !IsNameChar(text[nameEnd]))) {
            return at;
        }
    }
    return -1;
}

// A server block ("<?php ... ?>", "<% ... %>") starts at `at`.
bool IsServerBlockAt(QStringView text, qsizetype at) {
    return at + 1 < text.size() && text[at] == u'<' &&
           (text[at + 1] == u'?' || text[at + 1] == u'%');
}

// Just after the end ("?>", "%>") of the server block that starts at `at`, or -1.
qsizetype ServerBlockEnd(QStringView text, qsizetype at) {
    const qsizetype close =
        FindEnd(text, text[at + 1] == u'?' ? QStringView(u"?>") : QStringView(u"%>"), at + 2);
    return close < 0 ? -1 : close + 2;
}

constexpr qsizetype kEndsInServerBlock = -2;

// The closing quote of the value whose opening quote is at `at`, passing over server blocks in
// the value (their own quotes are theirs); -1 when the text ends in the value,
// kEndsInServerBlock when it ends in a server block there.
qsizetype QuoteEnd(QStringView text, qsizetype at) {
    const QChar quote = text[at];
    for (qsizetype k = at + 1; k < text.size(); ++k) {
        const QChar c = text[k];
        if (c == quote) {
            return k;
        }
        if (c == u'<' && IsServerBlockAt(text, k)) {
            const qsizetype close = ServerBlockEnd(text, k);
            if (close < 0) {
                return kEndsInServerBlock;
            }
            k = close - 1;
        }
    }
    return -1;
}

}  // namespace

MarkupContext ScanMarkup(QStringView text, const std::function<bool(const TagEvent&)>& onTag,
                         const BlockStart& start) {
    // Names are kept as views of `text` while scanning and become strings only in the result:
    // a window of 32 KB holds hundreds of tags, and the scan runs at a typed key.
    MarkupContext ctx;
    QStringView element;
    QStringView attribute;
    std::vector<QStringView> open;
    std::vector<QStringView> leftOut;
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
        for (const QStringView name : leftOut) {
            ctx.leftOut.append(name.toString().toLower());
        }
        return ctx;
    };
    // An element ended without its closing tag: the page leaves out those of its kind.
    const auto endedWithout = [&](QStringView name) {
        if (HasOptionalEndTag(name) &&
            std::none_of(leftOut.begin(), leftOut.end(),
                         [&](QStringView known) { return SameName(known, name); })) {
            leftOut.push_back(name);
        }
    };
    switch (start.kind) {
        case BlockStart::Kind::Markup:
            break;
        case BlockStart::Kind::Comment: {
            const qsizetype close = FindEnd(text, u"-->", 0);
            if (close < 0) {
                return ended(MarkupContext::Where::Comment);
            }
            i = close + 3;
            break;
        }
        case BlockStart::Kind::Server: {
            const qsizetype close =
                FindEnd(text, start.server == u'?' ? QStringView(u"?>") : QStringView(u"%>"), 0);
            if (close < 0) {
                return ended(MarkupContext::Where::Other);
            }
            i = close + 2;
            break;
        }
        case BlockStart::Kind::RawText: {
            qsizetype from = 0;
            if (start.inTag) {
                // The rest of the opening tag first.
                for (QChar quote = start.quote; from < n; ++from) {
                    const QChar c = text[from];
                    if (!quote.isNull()) {
                        quote = c == quote ? QChar() : quote;
                    } else if (c == u'"' || c == u'\'') {
                        quote = c;
                    } else if (c == u'>') {
                        break;
                    }
                }
                if (from == n) {
                    element = start.element;
                    return ended(MarkupContext::Where::InTag);
                }
                ++from;
            }
            const qsizetype close = RawTextEnd(text, from, start.element);
            if (close < 0) {
                element = start.element;
                return ended(MarkupContext::Where::RawText);
            }
            i = close;
            break;
        }
    }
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
        if (next == u'%' || next == u'?') {
            const qsizetype close = ServerBlockEnd(text, i);
            if (close < 0) {
                return ended(MarkupContext::Where::Other);
            }
            i = close;
            continue;
        }
        if (next == u'!') {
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
                    // The elements still open inside it end with it.
                    for (auto inner = k + 1; inner < open.size(); ++inner) {
                        endedWithout(open[inner]);
                    }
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
            } else if (c == u'<' && IsServerBlockAt(text, k)) {
                const qsizetype close = ServerBlockEnd(text, k);
                if (close < 0) {
                    return ended(MarkupContext::Where::Other);
                }
                k = close;
            } else if (c == u'"' || c == u'\'') {
                const qsizetype close = QuoteEnd(text, k);
                if (close == kEndsInServerBlock) {
                    return ended(MarkupContext::Where::Other);
                }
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
                        if (text[k] == u'<' && IsServerBlockAt(text, k)) {
                            const qsizetype close = ServerBlockEnd(text, k);
                            if (close < 0) {
                                return ended(MarkupContext::Where::Other);
                            }
                            k = close;
                        } else {
                            ++k;
                        }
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
                       text[k] != u'/' && text[k] != u'"' && text[k] != u'\'' &&
                       !(text[k] == u'<' && IsServerBlockAt(text, k))) {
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
        // The elements whose end this tag implies end here without their closing tags.
        while (!open.empty() && ImpliesEndOf(name, open.back())) {
            endedWithout(open.back());
            open.pop_back();
        }
        if (selfClosing || IsVoidElement(name)) {
            continue;
        }
        open.push_back(name);
        if (IsRawTextElement(name)) {
            const qsizetype close = RawTextEnd(text, i, name);
            if (close < 0) {
                element = name;
                return ended(MarkupContext::Where::RawText);
            }
            i = close;
        }
    }
    return ended(MarkupContext::Where::Text);
}

namespace {

char LowerByte(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c | 0x20) : c;
}

// `bytes` at `at` holds `lower` in any letter case.
bool BytesAre(std::string_view bytes, std::size_t at, std::string_view lower) {
    if (at + lower.size() > bytes.size()) {
        return false;
    }
    for (std::size_t i = 0; i < lower.size(); ++i) {
        if (LowerByte(bytes[at + i]) != lower[i]) {
            return false;
        }
    }
    return true;
}

// An opener of a block whose content is not markup, found in the look back.
struct Opener {
    std::size_t at = 0;       // its "<"
    std::size_t content = 0;  // where its content starts
    bool inTag = false;       // the look ends inside the opening tag itself
    BlockStart::Kind kind = BlockStart::Kind::Markup;
    std::string_view name;  // RawText: the element, as written
    char server = 0;        // Server: '?' or '%'
    char quote = 0;         // inTag: the quote open at the end
};

constexpr std::string_view kRawTextElements[] = {"script", "style", "title", "textarea"};

// The opener whose "<" is at `at` in bytes[0, end), if one is.
std::optional<Opener> OpenerAt(std::string_view bytes, std::size_t at, std::size_t end) {
    const std::string_view s = bytes.substr(0, end);
    const char next = at + 1 < end ? s[at + 1] : '\0';
    if (next == '!' && BytesAre(s, at, "<!--")) {
        return Opener{at, at + 4, false, BlockStart::Kind::Comment, {}, 0, 0};
    }
    if (next == '?' || next == '%') {
        return Opener{at, at + 2, false, BlockStart::Kind::Server, {}, next, 0};
    }
    const char lower = LowerByte(next);
    if (lower != 's' && lower != 't') {
        return std::nullopt;
    }
    for (const std::string_view name : kRawTextElements) {
        const std::size_t nameEnd = at + 1 + name.size();
        if (nameEnd >= end || !BytesAre(s, at + 1, name)) {
            continue;
        }
        const char after = s[nameEnd];
        if (after != '>' && after != '/' && after != ' ' && after != '\t' && after != '\n' &&
            after != '\r' && after != '\f') {
            continue;
        }
        // The content starts after the tag's ">" outside quotes.
        char quote = 0;
        for (std::size_t k = nameEnd; k < end; ++k) {
            const char c = s[k];
            if (quote) {
                quote = c == quote ? 0 : quote;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                if (s[k - 1] == '/') {
                    return std::nullopt;  // "<script/>": no content
                }
                return Opener{
                    at, k + 1, false, BlockStart::Kind::RawText, s.substr(at + 1, name.size()),
                    0,  0};
            }
        }
        return Opener{at, end,  true, BlockStart::Kind::RawText, s.substr(at + 1, name.size()),
                      0,  quote};
    }
    return std::nullopt;
}

// The last opener in bytes[0, end).
std::optional<Opener> LastOpener(std::string_view bytes, std::size_t end) {
    const char* const data = bytes.data();
    std::size_t at = end;
    while (at > 0) {
        const void* found = memrchr(data, '<', at);
        if (!found) {
            return std::nullopt;
        }
        at = static_cast<std::size_t>(static_cast<const char*>(found) - data);
        // Most tags start no block: one look at the next character passes them over.
        const char next = at + 1 < end ? LowerByte(data[at + 1]) : '\0';
        if (next != '!' && next != '?' && next != '%') {
            // "<sc", "<st", "<ti", "<te" may start a script, style, title or text area.
            const char second = at + 2 < end ? LowerByte(data[at + 2]) : '\0';
            if (!(next == 's' && (second == 'c' || second == 't')) &&
                !(next == 't' && (second == 'i' || second == 'e'))) {
                continue;
            }
        }
        if (auto opener = OpenerAt(bytes, at, end)) {
            return opener;
        }
    }
    return std::nullopt;
}

// Whether the block of `opener` closes within bytes[from, to).
bool ClosesWithin(std::string_view bytes, const Opener& opener, std::size_t from, std::size_t to) {
    const std::string_view s = bytes.substr(0, to);
    switch (opener.kind) {
        case BlockStart::Kind::Comment:
            return s.find("-->", from) != std::string_view::npos;
        case BlockStart::Kind::Server:
            return s.find(opener.server == '?' ? "?>" : "%>", from) != std::string_view::npos;
        case BlockStart::Kind::RawText: {
            std::string lower(opener.name);
            for (char& c : lower) {
                c = LowerByte(c);
            }
            for (std::size_t at = s.find("</", from); at != std::string_view::npos;
                 at = s.find("</", at + 2)) {
                if (BytesAre(s, at + 2, lower)) {
                    return true;
                }
            }
            return false;
        }
        case BlockStart::Kind::Markup:
            break;
    }
    return false;
}

BlockStart StateOf(const Opener& opener) {
    BlockStart state;
    state.kind = opener.kind;
    state.element =
        QString::fromLatin1(opener.name.data(), static_cast<qsizetype>(opener.name.size()));
    if (opener.server) {
        state.server = QLatin1Char(opener.server);
    }
    state.inTag = opener.inTag;
    if (opener.quote) {
        state.quote = QLatin1Char(opener.quote);
    }
    return state;
}

}  // namespace

BlockStart BlockStateAt(std::string_view bytes) {
    const std::size_t end = bytes.size();
    const auto last = LastOpener(bytes, end);
    if (!last) {
        return {};
    }
    BlockStart state;
    if (last->inTag || !ClosesWithin(bytes, *last, last->content, end)) {
        state = StateOf(*last);
    }
    // That holds unless the last opener is itself text inside an earlier block that is still
    // open at the end. Blocks nest only by accident (a "<!--" in a script's string, a server
    // block in a script's attribute), so a few steps back are enough.
    std::size_t inner = last->at;
    for (int step = 0; step < 4; ++step) {
        const auto outer = LastOpener(bytes, inner);
        if (!outer) {
            return state;
        }
        if (outer->inTag) {
            // The inner opener stands in the outer one's opening tag ("<script src="<%= x %>">").
            const auto whole = OpenerAt(bytes, outer->at, end);
            if (!whole) {
                return state;
            }
            return whole->inTag || !ClosesWithin(bytes, *whole, whole->content, end)
                       ? StateOf(*whole)
                       : BlockStart{};
        }
        if (ClosesWithin(bytes, *outer, outer->content, inner)) {
            return state;  // the inner opener stands in markup
        }
        if (ClosesWithin(bytes, *outer, inner, end)) {
            return {};  // the outer block ends between the inner opener and the end
        }
        state = StateOf(*outer);
        inner = outer->at;
    }
    return state;
}

MarkupContext ContextAt(QStringView before, const BlockStart& start) {
    return ScanMarkup(before, {}, start);
}

bool HasOptionalEndTag(QStringView name) {
    switch (LowerName(name)) {
        case "li"_n:
        case "dt"_n:
        case "dd"_n:
        case "p"_n:
        case "rt"_n:
        case "rp"_n:
        case "option"_n:
        case "optgroup"_n:
        case "thead"_n:
        case "tbody"_n:
        case "tfoot"_n:
        case "tr"_n:
        case "td"_n:
        case "th"_n:
        case "colgroup"_n:
        case "caption"_n:
        case "head"_n:
        case "body"_n:
        case "html"_n:
            return true;
        default:
            return false;
    }
}

bool ImpliesEndOf(QStringView opened, QStringView element) {
    const NameKey open = LowerName(opened);
    switch (LowerName(element)) {
        case "li"_n:
            return open == "li"_n;
        case "dt"_n:
        case "dd"_n:
            return open == "dt"_n || open == "dd"_n;
        case "rt"_n:
        case "rp"_n:
            return open == "rt"_n || open == "rp"_n;
        case "option"_n:
            return open == "option"_n || open == "optgroup"_n || open == "hr"_n;
        case "optgroup"_n:
            return open == "optgroup"_n || open == "hr"_n;
        case "thead"_n:
        case "tbody"_n:
            return open == "tbody"_n || open == "tfoot"_n;
        case "tr"_n:
            return open == "tr"_n || open == "tbody"_n || open == "thead"_n || open == "tfoot"_n;
        case "td"_n:
        case "th"_n:
            return open == "td"_n || open == "th"_n || open == "tr"_n || open == "tbody"_n ||
                   open == "thead"_n || open == "tfoot"_n;
        case "head"_n:
            return open == "body"_n;
        case "p"_n:
            switch (open) {
                case "address"_n:
                case "article"_n:
                case "aside"_n:
                case "blockquote"_n:
                case "details"_n:
                case "dialog"_n:
                case "div"_n:
                case "dl"_n:
                case "fieldset"_n:
                case "figcaption"_n:
                case "figure"_n:
                case "footer"_n:
                case "form"_n:
                case "h1"_n:
                case "h2"_n:
                case "h3"_n:
                case "h4"_n:
                case "h5"_n:
                case "h6"_n:
                case "header"_n:
                case "hgroup"_n:
                case "hr"_n:
                case "main"_n:
                case "menu"_n:
                case "nav"_n:
                case "ol"_n:
                case "p"_n:
                case "pre"_n:
                case "search"_n:
                case "section"_n:
                case "table"_n:
                case "ul"_n:
                    return true;
                default:
                    return false;
            }
        default:
            return false;
    }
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

QStringList LeadingClosingTags(QStringView text, QList<qsizetype>* lengths) {
    QStringList names;
    qsizetype at = 0;
    while (text.mid(at).startsWith(u"</")) {
        const qsizetype nameEnd = NameEnd(text, at + 2);
        if (nameEnd == at + 2 || nameEnd >= text.size() || text[nameEnd] != u'>') {
            break;
        }
        names.append(text.mid(at + 2, nameEnd - at - 2).toString());
        if (lengths) {
            lengths->append(nameEnd + 1 - at);
        }
        at = nameEnd + 1;
    }
    return names;
}

ClosingEdit ClosingTagEdit(QStringView before, QStringView after, qsizetype helpWritten,
                           const BlockStart& start) {
    if (!before.endsWith(u'>') || before.endsWith(u"/>")) {
        return {};
    }
    const MarkupContext ctx = ContextAt(before.chopped(1), start);
    // A ">" ends the tag after its name, its attributes or an unquoted value.
    const bool endsTag = ctx.where == MarkupContext::Where::TagName ||
                         ctx.where == MarkupContext::Where::InTag ||
                         (ctx.where == MarkupContext::Where::AttributeValue && ctx.quote.isNull());
    if (!endsTag || ctx.element.isEmpty() || IsVoidElement(ctx.element)) {
        return {};
    }
    const QString& name = ctx.element;
    const QString closing = QStringLiteral("</") + name + QLatin1Char('>');
    // The open elements the new tag ends, innermost first.
    QStringList implied;
    for (auto k = ctx.open.size(); k-- > 0 && ImpliesEndOf(name, ctx.open[k]);) {
        implied.append(ctx.open[k]);
    }
    helpWritten = std::min(helpWritten, after.size());
    if (!implied.isEmpty() && helpWritten > 0) {
        // The help's own closing tags of the ended elements follow: the new one takes their place.
        QList<qsizetype> lengths;
        const QStringList written = LeadingClosingTags(after.left(helpWritten), &lengths);
        if (written.size() >= implied.size() &&
            std::equal(implied.begin(), implied.end(), written.begin(),
                       [](const QString& a, const QString& b) { return SameName(a, b); })) {
            qsizetype replace = 0;
            for (qsizetype k = 0; k < implied.size(); ++k) {
                replace += lengths[k];
            }
            return {closing, replace};
        }
    }
    if (after.startsWith(u"</") && after.size() >= name.size() + 2 &&
        SameName(after.mid(2, name.size()), name) &&
        (after.size() == name.size() + 2 || !IsNameChar(after[name.size() + 2]))) {
        // The element's closing tag follows. The user's own closes it; one the help wrote
        // belongs to an element of the same name around it, and the new one gets its own.
        if (helpWritten < name.size() + 3) {
            return {};
        }
    }
    if (HasOptionalEndTag(name) && (!implied.isEmpty() || ctx.leftOut.contains(name.toLower()))) {
        return {};  // the page leaves these closing tags out
    }
    return {closing, 0};
}

QString ClosingTagFor(QStringView before, QStringView after) {
    return ClosingTagEdit(before, after).insert;
}

namespace {

// The name of the first closing tag in `text` that closes no element opened in `text`; empty
// when there is none.
QString FirstUnmatchedClosing(QStringView text) {
    int depth = 0;
    QString found;
    ScanMarkup(text, [&](const TagEvent& tag) {
        if (!tag.closing) {
            if (!tag.selfClosing &&
                !IsVoidElement(text.mid(tag.nameStart, tag.nameEnd - tag.nameStart))) {
                ++depth;
            }
            return true;
        }
        if (depth == 0) {
            found = text.mid(tag.nameStart, tag.nameEnd - tag.nameStart).toString();
            return false;
        }
        --depth;
        return true;
    });
    return found;
}

}  // namespace

QString CloseCompletionFor(QStringView before, QStringView after, const BlockStart& start) {
    if (!before.endsWith(u"</") || (!after.isEmpty() && IsNameChar(after.front()))) {
        return {};
    }
    const MarkupContext ctx = ContextAt(before.chopped(2), start);
    if (ctx.where == MarkupContext::Where::RawText) {
        // A "</" in a script or style is the script's own (a string, a comparison); in a title
        // or text area it can only end the element.
        if (SameName(ctx.element, u"script") || SameName(ctx.element, u"style")) {
            return {};
        }
    } else if (ctx.where != MarkupContext::Where::Text) {
        return {};
    }
    if (ctx.open.isEmpty()) {
        return {};
    }
    // Elements of a kind the page ends without closing tags are passed over.
    auto k = ctx.open.size() - 1;
    while (k >= 0 && HasOptionalEndTag(ctx.open[k]) &&
           ctx.leftOut.contains(ctx.open[k].toLower())) {
        --k;
    }
    const QString& name = ctx.open[k < 0 ? ctx.open.size() - 1 : k];
    if (SameName(FirstUnmatchedClosing(after), name)) {
        return {};  // already closed after the caret
    }
    return name + QLatin1Char('>');
}

QStringList CompletionFor(QStringView before, QChar typed, qsizetype* entered,
                          const BlockStart& start) {
    const MarkupContext ctx = ContextAt(before, start);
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

std::optional<NameRange> MatchingTag(QStringView text, qsizetype caret, const BlockStart& start) {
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
    ScanMarkup(
        text.left(at->nameEnd + 1),
        [&](const TagEvent& tag) {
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
        },
        start);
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
            names += Words(entry.older);
            break;
        }
    }
    return SortedUnique(names);
}

QStringList HtmlOlderAttributeNames(QStringView element) {
    for (const HtmlAttributeList& entry : kHtmlElementAttributes) {
        if (SameName(element, QLatin1String(entry.element))) {
            return Words(entry.older);
        }
    }
    return {};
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
