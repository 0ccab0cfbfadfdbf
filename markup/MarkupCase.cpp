/*
 * Lowers the case of tag and attribute names in HTML text that arrives in one or more pieces.
 * MarkupCaser reads it one character at a time as a state machine. Its state, the current tag
 * name, the quote character and the end of raw text all survive between calls, so a tag split
 * across two pieces is still handled. Attribute values, text, comments, declarations and the
 * content of script, style, textarea and title elements are copied unchanged. Pieces must go to
 * one caser in document order. LowerCaseMarkup runs a fresh caser over a whole string.
 */
#include "markup/MarkupCase.h"

#include "settings/EditorAssist.h"

namespace tw {

namespace {

// ASCII letters only, so a "<" followed by any other character, such as an accented letter, is
// copied as text.
bool IsLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The whitespace that ends a tag name or an unquoted value; other characters, such as a
// non-breaking space, do not.
bool IsSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

}  // namespace

// Example "<TABLE BORDER=1>": "<" moves Text to Open, "T" is read again in TagName, name_ becomes
// "table", the space moves to InTag, "BORDER" is lowered, "=" starts Unquoted, "1" is kept, and
// ">" is read again in InTag, giving "<table border=1>". A piece that ends mid-tag leaves state_
// there, so "<TA" and then "BLE>" give "<ta" and then "ble>".
QString MarkupCaser::operator()(const QString& piece) {
    if (!lower_) {
        return piece;
    }
    QString out;
    out.reserve(piece.size());
    const QString& text = piece;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        switch (state_) {
            case State::Text:
                if (c == u'<') {
                    state_ = State::Open;
                }
                out += c;
                break;
            case State::Open:
                // What the "<" starts is decided by the character after it, which may come in
                // the next piece.
                if (c == u'!') {
                    state_ = State::OpenBang;
                    out += c;
                } else if (c == u'?' || c == u'%') {
                    state_ = State::Declaration;
                    out += c;
                } else if (IsLetter(c) || c == u'/') {
                    state_ = State::TagName;
                    name_.clear();
                    closing_ = false;
                    // Steps back so the letter or "/" is read again in TagName, which records it.
                    --i;
                } else {
                    state_ = State::Text;
                    // Steps back: a "<" followed by, say, a space or a digit is plain text, and
                    // the character after it is read again as text.
                    --i;
                }
                break;
            case State::OpenBang:
                // A "<!" that is not followed by "--", as in "<!DOCTYPE", is a declaration and is
                // kept as written up to its ">".
                state_ = c == u'-' ? State::OpenComment : State::Declaration;
                out += c;
                break;
            case State::OpenComment:
                state_ = c == u'-' ? State::Comment : State::Declaration;
                out += c;
                break;
            case State::TagName:
                // A "/" right after "<" marks a closing tag, and a closing tag never opens raw
                // text.
                if (c == u'/' && name_.isEmpty()) {
                    closing_ = true;
                    out += c;
                } else if (c == u'>') {
                    --i;  // the tag's end, handled as in a tag
                    state_ = State::InTag;
                } else if (IsSpace(c)) {
                    state_ = State::InTag;
                    out += c;
                } else {
                    name_ += c.toLower();
                    out += c.toLower();
                }
                break;
            case State::InTag:
                if (c == u'>') {
                    out += c;
                    state_ = State::Text;
                    // Only the opening tags of these four elements switch to Raw, so a script's
                    // "a<B" is not taken for a tag and lowered.
                    if (!closing_ && (name_ == u"script" || name_ == u"style" ||
                                      name_ == u"textarea" || name_ == u"title")) {
                        state_ = State::Raw;
                        rawEnd_ = QStringLiteral("</") + name_;
                    }
                } else if (c == u'"' || c == u'\'') {
                    state_ = State::Quoted;
                    quote_ = c;
                    out += c;
                } else if (c == u'=') {
                    state_ = State::Unquoted;
                    out += c;
                } else {
                    out += c.toLower();
                }
                break;
            case State::Unquoted:
                if (c == u'"' || c == u'\'') {
                    state_ = State::Quoted;
                    quote_ = c;
                } else if (c == u'>') {
                    --i;  // the tag's end, handled as in a tag
                    state_ = State::InTag;
                    continue;
                } else if (IsSpace(c) && !out.endsWith(u'=') && !out.endsWith(u' ')) {
                    state_ = State::InTag;
                }
                out += c;
                break;
            case State::Quoted:
                if (c == quote_) {
                    state_ = State::InTag;
                }
                out += c;
                break;
            case State::Comment:
                out += c;
                // The "--" before ">" is looked for in this call's output, which starts empty on
                // each call.
                if (c == u'>' && out.endsWith(u"-->")) {
                    state_ = State::Text;
                }
                break;
            case State::Declaration:
                out += c;
                if (c == u'>') {
                    state_ = State::Text;
                }
                break;
            case State::Raw:
                // Looks ahead in the current piece for rawEnd_ in any case; on a match the "<" and
                // "/" are copied, and the name is then read and lowered in TagName as a closing
                // tag.
                if (c == u'<' &&
                    QStringView(text).mid(i).startsWith(rawEnd_, Qt::CaseInsensitive)) {
                    state_ = State::TagName;
                    name_.clear();
                    closing_ = false;
                    out += c;
                    ++i;  // the "/" of the closing tag
                    closing_ = true;
                    out += text[i];
                    break;
                }
                out += c;
                break;
        }
    }
    return out;
}

// A fresh caser, so no state left from other text applies.
QString LowerCaseMarkup(const QString& markup) {
    MarkupCaser caser(true);
    return caser(markup);
}

bool LowerCaseMarkupOn() {
    return CurrentEditorAssist().lowerCase;
}

}  // namespace tw
