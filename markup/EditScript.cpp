/*
 * RunEditScript opens one undo group, builds a MarkupCaser from the lower-case markup setting and
 * hands each step to RunStep, which maps its Op to one TMemoSource call; only Text steps pass
 * through the caser. The ActiveSource overload resolves the buffer once, then delegates.
 * DescribeEditScript uses OpName to print steps for tests.
 */
#include "markup/EditScript.h"

#include <QStringList>

#include "markup/MarkupCase.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// Only Op::Text reads step.text and applies the caser; every other op is a single editor call with
// no argument.
void RunStep(TMemoSource& source, const EditStep& step, MarkupCaser& cased) {
    switch (step.op) {
        case EditStep::Op::Text:
            source.InsertText(cased(step.text));
            break;
        case EditStep::Op::CaretRight:
            source.CaretRight();
            break;
        case EditStep::Op::CaretLeft:
            source.CaretLeft();
            break;
        case EditStep::Op::CaretUp:
            source.CaretUp();
            break;
        case EditStep::Op::LineBreak:
            source.SplitLine();
            break;
        case EditStep::Op::Tab:
            source.InsertTab();
            break;
        case EditStep::Op::CaretToBlockStart:
            source.CaretToBlockStart();
            break;
        case EditStep::Op::CaretToBlockEnd:
            source.CaretToBlockEnd();
            break;
    }
}

const char* OpName(EditStep::Op op) {
    switch (op) {
        case EditStep::Op::Text:
            return "Text";
        case EditStep::Op::CaretRight:
            return "CaretRight";
        case EditStep::Op::CaretLeft:
            return "CaretLeft";
        case EditStep::Op::CaretUp:
            return "CaretUp";
        case EditStep::Op::LineBreak:
            return "LineBreak";
        case EditStep::Op::Tab:
            return "Tab";
        case EditStep::Op::CaretToBlockStart:
            return "CaretToBlockStart";
        case EditStep::Op::CaretToBlockEnd:
            return "CaretToBlockEnd";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

}  // namespace

// The caret moves right one place before the split, so the break falls after the current position.
void AppendEndLine(EditScript& script) {
    script.push_back(Do(EditStep::Op::CaretRight));
    script.push_back(Do(EditStep::Op::LineBreak));
}

void RunEditScript(TMemoSource& source, const EditScript& script) {
    // One undo step for the whole piece of markup.
    UndoGroup group(source);
    // The casing setting is read once per run, so every Text step in a script shares the same case
    // rule.
    MarkupCaser cased(LowerCaseMarkupOn());
    for (const EditStep& step : script) {
        RunStep(source, step, cased);
    }
}

void RunEditScript(const ActiveSource& active, const EditScript& script) {
    // The handler runs at one go, so the document shown at its start is the one written.
    if (TMemoSource* source = active ? active() : nullptr) {
        RunEditScript(*source, script);
    }
}

QString DescribeEditScript(const EditScript& script) {
    QStringList lines;
    for (const EditStep& step : script) {
        QString line = QLatin1String(OpName(step.op));
        if (step.op == EditStep::Op::Text) {
            // A Text step with "<FORM>" prints as "Text <FORM>".
            line += QLatin1Char(' ') + step.text;
        }
        lines.append(line);
    }
    // Lines are joined with no trailing newline; an empty script gives an empty string.
    return lines.join(QLatin1Char('\n'));
}

}  // namespace tw
