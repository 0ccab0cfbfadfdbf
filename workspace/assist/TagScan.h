#pragma once
// Reading HTML near the caret, for the help the editor gives while the user types: which tags
// a piece of text opens and closes, what the caret stands in (text, a tag's name, its
// attributes, a quoted value, a comment, a script), the closing tag that a typed ">" or "</"
// calls for, the names that completion offers, and the tag that matches the one at the caret.
//
// Plain functions over a piece of the document's text: the callers hand in only a window
// around the caret, never the whole document, so that every key press stays cheap.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

namespace tw {

// A complete tag met while scanning: "<name ...>" or "</name>".
struct TagEvent {
    bool closing = false;
    bool selfClosing = false;  // "<br/>"
    qsizetype start = 0;       // the "<"
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
    qsizetype end = 0;  // just after the ">"
};

// What the end of a scanned text stands in.
struct MarkupContext {
    enum class Where {
        Text,            // between tags
        TagName,         // "<na": typing an element's name
        InTag,           // after the name, outside any value (an attribute name may be begun)
        AttributeValue,  // inside a value, quoted or not
        ClosingTag,      // "</na"
        Comment,         // inside "<!-- ... "
        RawText,         // inside a script, a style, a title or a text area
        Other,           // inside "<!DOCTYPE", "<?...", "<% ... "
    };
    Where where = Where::Text;
    QString element;    // the tag's element as written (so far); RawText: the element
    QString attribute;  // InTag: the attribute name begun; AttributeValue: its attribute
    QString typed;      // AttributeValue: the value so far
    QChar quote;        // AttributeValue: the quote, null for an unquoted value
    QStringList open;   // elements opened in the text and not closed yet, innermost last
};

// Scans `text` from its start, calling `onTag` for every complete tag (scanning stops when it
// returns false), and returns what the end of the text stands in. Comments, "<!...>", "<?...>"
// and "<% ... %>" are passed over, and so is the content of a script, style, title or text area.
MarkupContext ScanMarkup(QStringView text, const std::function<bool(const TagEvent&)>& onTag = {});

// The context at the end of `before` (the text before the caret).
MarkupContext ContextAt(QStringView before);

// Elements that have no closing tag (BR, IMG, INPUT, META, LINK, HR ...), any letter case.
bool IsVoidElement(QStringView name);

// The closing tag to put after the caret when the user has just typed the ">" that ends
// `before`, `after` being the text after the caret: "</name>" with the name as the user wrote
// it; empty for a void element, a "/>", a closing tag, a ">" inside a comment, script, style or
// value, and when that closing tag already follows.
QString ClosingTagFor(QStringView before, QStringView after);

// What completes the "</" that ends `before`: the innermost element still open and ">";
// empty when none is open or a name already follows.
QString CloseCompletionFor(QStringView before, QStringView after);

// The names completion offers at the end of `before` after the user typed `typed`: element
// names after "<" and a letter, the attributes of the element and the global ones after a
// space inside a tag, the values of a few enumerated attributes after the opening quote. In the
// letter case of what the user wrote; `entered` gets how many characters before the caret the
// choice replaces. Empty: nothing to offer.
QStringList CompletionFor(QStringView before, QChar typed, qsizetype* entered = nullptr);

// The tag the matching tag is looked for from: the caret stands in its name.
struct TagAtCaret {
    bool closing = false;
    qsizetype nameStart = 0;
    qsizetype nameEnd = 0;
};
std::optional<TagAtCaret> TagNameAt(QStringView text, qsizetype caret);

// The name range (start, end) of the tag matching the one whose name holds `caret`, looked for
// within `text` (a window of the document). Nothing when the caret is not in a tag name, the
// element is void, or the match is not in the window.
struct NameRange {
    qsizetype start = 0;
    qsizetype end = 0;
};
std::optional<NameRange> MatchingTag(QStringView text, qsizetype caret);

// The completion table: element names, and the attributes and values of an element.
const QStringList& HtmlElementNames();
QStringList HtmlAttributeNames(QStringView element);  // the element's own and the global ones
QStringList HtmlAttributeValues(QStringView element, QStringView attribute);

}  // namespace tw
