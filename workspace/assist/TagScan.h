#pragma once
// Reading HTML near the caret, for the help the editor gives while the user types: which tags
// a piece of text opens and closes, what the caret stands in (text, a tag's name, its
// attributes, a quoted value, a comment, a script, a server block), the closing tag that a typed
// ">" or "</" calls for, the names that completion offers, and the tag that matches the one at
// the caret.
//
// Plain functions over a piece of the document's text: the callers hand in only a window
// around the caret, never the whole document, so that every key press stays cheap. What the
// window's start stands in (markup, or inside a comment, a script or a server block that began
// before it) is found by BlockStateAt from a bounded look further back.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <string_view>

namespace tw {

// What a piece of text starts in: markup, or the inside of a block whose content is not markup
// and that began before it.
struct BlockStart {
    enum class Kind {
        Markup,
        Comment,  // "<!-- ..."
        RawText,  // the content of a script, style, title or text area
        Server,   // "<? ..." or "<% ..."
    };
    Kind kind = Kind::Markup;
    QString element;     // RawText: the element as written
    QChar server;        // Server: '?' or '%'
    bool inTag = false;  // RawText: the text starts inside the element's opening tag
    QChar quote;         // inTag: inside this quote of an attribute value
    bool operator==(const BlockStart&) const = default;
};

// The block that the end of `bytes` (UTF-8 or any ASCII-compatible text, the look before the
// window) stands in: the last opener of a comment, script, style, title, text area or server
// block ("<!--", "<script", "<style", "<title", "<textarea", "<?", "<%") and whether its own
// closer comes before the end; an opener that itself lies inside an earlier block is only
// text of that block. Markup when no opener is in `bytes`.
BlockStart BlockStateAt(std::string_view bytes);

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
    // Elements with an optional end tag (LI, P, TD ...) that the text ended without one (the
    // next LI ended the LI before it, "</UL>" the last LI), lower case: the page leaves
    // their end tags out.
    QStringList leftOut;
};

// Scans `text` from its start (which stands in `start`), calling `onTag` for every complete tag
// (scanning stops when it returns false), and returns what the end of the text stands in.
// Comments, "<!...>", "<?...?>" and "<% ... %>" are passed over (also inside a tag), and so is
// the content of a script, style, title or text area. An opening tag ends the elements whose
// end tags HTML lets it imply (a LI the LI before it, a P the open P, a TR an open TD and TR
// ...), and a closing tag the elements still open inside its own.
MarkupContext ScanMarkup(QStringView text, const std::function<bool(const TagEvent&)>& onTag = {},
                         const BlockStart& start = {});

// The context at the end of `before` (the text before the caret).
MarkupContext ContextAt(QStringView before, const BlockStart& start = {});

// Whether the end tag of `name` may be left out (LI, P, TD, OPTION ...).
bool HasOptionalEndTag(QStringView name);
// Whether an opening tag of `opened` ends an open `element` whose end tag was left out.
bool ImpliesEndOf(QStringView opened, QStringView element);

// Elements that have no closing tag (BR, IMG, INPUT, META, LINK, HR ...), any letter case.
bool IsVoidElement(QStringView name);

// What to write after the caret when the user has just typed the ">" that ends `before`,
// `after` being the text after the caret, whose first `helpWritten` characters are closing
// tags the help wrote itself: `insert` ("</name>" with the name as the user wrote it) in place
// of the first `replace` characters of `after`.
// Nothing for a void element, a "/>", a closing tag, a ">" inside a comment, script, style,
// server block or value, and when the element's closing tag already follows (the user's own).
// When the new tag ends open elements (a LI the LI before it) whose closing tags the help wrote
// right after the caret, those are replaced by the new one's; nothing when the page leaves
// such closing tags out (the new tag ended an element of its kind that had none).
struct ClosingEdit {
    QString insert;
    qsizetype replace = 0;
    bool operator==(const ClosingEdit&) const = default;
};
ClosingEdit ClosingTagEdit(QStringView before, QStringView after, qsizetype helpWritten = 0,
                           const BlockStart& start = {});
// Its insertion alone, for text with no closing tags of the help's.
QString ClosingTagFor(QStringView before, QStringView after);

// What completes the "</" that ends `before`: the innermost element still open and ">";
// empty when none is open, a name already follows, the caret is in a script, style, comment
// or server block, or the text after the caret already closes that element. An element whose
// kind the page ends without closing tags (its LIs have none) is passed over for the one
// around it.
QString CloseCompletionFor(QStringView before, QStringView after, const BlockStart& start = {});

// The names of the closing tags at the start of `text` ("</li></ul>" gives li, ul), up to the
// first other character; `lengths` gets each one's length.
QStringList LeadingClosingTags(QStringView text, QList<qsizetype>* lengths = nullptr);

// The names completion offers at the end of `before` after the user typed `typed`: element
// names after "<" and a letter, the attributes of the element and the global ones after a
// space inside a tag, the values of a few enumerated attributes after the opening quote. In the
// letter case of what the user wrote; `entered` gets how many characters before the caret the
// choice replaces. Empty: nothing to offer.
QStringList CompletionFor(QStringView before, QChar typed, qsizetype* entered = nullptr,
                          const BlockStart& start = {});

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
std::optional<NameRange> MatchingTag(QStringView text, qsizetype caret,
                                     const BlockStart& start = {});

// The completion table: element names, and the attributes and values of an element.
const QStringList& HtmlElementNames();
// The element's own attributes, the older ones pages still use, and the global ones.
QStringList HtmlAttributeNames(QStringView element);
// The element's attributes that the standard makes obsolete but older pages still use.
QStringList HtmlOlderAttributeNames(QStringView element);
QStringList HtmlAttributeValues(QStringView element, QStringView attribute);

}  // namespace tw
