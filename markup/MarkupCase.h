#pragma once
// The letter case of the markup the program writes. The design's buttons, dialogs, template
// and wizard write upper-case tag and attribute names; with the preference "Write tags in
// lower case" on, every tag and attribute name they write is lower case instead. Values in
// quotes, the text between tags, comments, "<!DOCTYPE ...>" and the content of scripts, styles,
// text areas and titles are written exactly as given.

#include <QString>
#include <QStringView>

namespace tw {

// Lowers the tag and attribute names of markup that arrives in pieces (one InsertText after
// another), keeping track of where the last piece ended: inside a tag, a quoted value, a
// comment or a script.
class MarkupCaser {
  public:
    // `lower` false: every piece comes back unchanged.
    explicit MarkupCaser(bool lower) : lower_(lower) {}
    QString operator()(const QString& piece);

  private:
    enum class State {
        Text,
        Open,         // after "<"
        OpenBang,     // after "<!"
        OpenComment,  // after "<!-"
        TagName,
        InTag,
        Quoted,
        Unquoted,
        Comment,
        Declaration,
        Raw,
    };
    bool lower_;
    State state_ = State::Text;
    QChar quote_;
    QString name_;          // the element of the tag being written (for scripts and styles)
    bool closing_ = false;  // the tag being written is a closing tag
    QString rawEnd_;        // Raw: the closing tag that ends it, lower case
};

// The whole of `markup` at once.
QString LowerCaseMarkup(const QString& markup);

// Whether markup is written in lower case now (the preference, as the program holds it).
bool LowerCaseMarkupOn();

}  // namespace tw
