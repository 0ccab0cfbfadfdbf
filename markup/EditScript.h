#pragma once
// A list of editor operations to run on a document, in order: what a tag dialog's Okay writes,
// computed by a plain function from the field values and run afterwards through the editor
// adapter. A builder that cannot convert a field throws before any operation exists, so a
// script is either written whole or not at all.

#include <QString>

#include <vector>

#include "markup/InsertMarkup.h"

namespace tw {

class TMemoSource;

struct EditStep {
    enum class Op {
        Text,  // InsertText(text)
        CaretRight,
        CaretLeft,
        CaretUp,
        LineBreak,  // SplitLine: splits the line in insert and overwrite mode alike
        Tab,        // InsertTab
        CaretToBlockStart,
        CaretToBlockEnd,
    };
    Op op;
    QString text;  // for Op::Text only

    bool operator==(const EditStep&) const = default;
};
using EditScript = std::vector<EditStep>;

// Small helpers that keep the builders readable.
inline EditStep Text(const QString& text) {
    return {EditStep::Op::Text, text};
}
inline EditStep Do(EditStep::Op op) {
    return {op, QString()};
}
// "To end the line": CaretRight, then a line break.
void AppendEndLine(EditScript& script);

// Runs every step on `source` as one undo step, or on the buffer active when it starts
// (nothing when there is none).
void RunEditScript(TMemoSource& source, const EditScript& script);
void RunEditScript(const ActiveSource& active, const EditScript& script);

// The script in a readable form, one step per line ("Text <FORM>", "CaretRight"), for tests
// and failure messages.
QString DescribeEditScript(const EditScript& script);

}  // namespace tw
