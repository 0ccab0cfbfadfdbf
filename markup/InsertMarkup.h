#pragma once
// InsertMarkup: the five fixed sequences of editor operations through which every piece of
// markup enters the active document - from a tag button, a custom button or a tag dialog.
//
//   pair (open, close)  InsertText(open); InsertText(close); CaretToBlockStart
//   single (text)       InsertText(text); CaretToBlockStart
//   step (text)         InsertText(text); CaretRight
//   line (text)         InsertText(text); CaretRight; SplitLine
//   term (text)         InsertText(text); CaretToBlockEnd; CaretRight; CaretLeft
//
// Markup's line breaks split the line at the caret in overwrite mode too (SplitLine): the
// editor's own line break only moves down a line there, and the lines that follow would then
// run into the start of the user's next lines.
//
// Each form comes in two flavours: on a given buffer, or on the active document. The active
// document is asked for afresh before every single operation (ActiveSource), so markup
// always lands in whatever buffer the editor view shows at that moment. When there is no
// buffer at all, the operation is skipped.

#include <QString>

#include <functional>
#include <initializer_list>
#include <vector>

namespace tw {

class TMemoSource;
class TDCMemo;

// Answers the buffer the editor view shows right now (nullptr: none).
using ActiveSource = std::function<TMemoSource*()>;

// The buffer attached to `view` at the moment of each call.
ActiveSource ActiveSourceOf(const TDCMemo& view);

// --- the five forms on a given buffer ---
void InsertPair(TMemoSource& source, const QString& open, const QString& close);
void InsertSingle(TMemoSource& source, const QString& text);
void InsertStep(TMemoSource& source, const QString& text);
void InsertLine(TMemoSource& source, const QString& text);
void InsertTerm(TMemoSource& source, const QString& text);

// --- the five forms on the active document ---
// Their tag and attribute names are written in lower case when the preference says so (see
// MarkupCase.h).
void InsertPair(const ActiveSource& active, const QString& open, const QString& close);
void InsertSingle(const ActiveSource& active, const QString& text);
void InsertStep(const ActiveSource& active, const QString& text);
void InsertLine(const ActiveSource& active, const QString& text);
void InsertTerm(const ActiveSource& active, const QString& text);
// The step form with the user's own text (a custom button's), written exactly as stored.
void InsertStepAsWritten(const ActiveSource& active, const QString& text);

// One link of a handler's chain: one of the five forms, or a bare editor operation (the
// definition list and If / else buttons mix forms with single operations).
struct MarkupStep {
    enum class Op {
        Pair,  // text = open, close = close
        Single,
        Step,
        Line,
        Term,
        Text,               // InsertText(text) alone
        CaretToBlockStart,  // the bare operations take no text
        CaretUp,
    };
    Op op;
    QString text;
    QString close;
};
using MarkupChain = std::vector<MarkupStep>;

// Runs every link of `chain` in order on the active document.
void RunMarkup(const ActiveSource& active, const MarkupChain& chain);
void RunMarkup(TMemoSource& source, const MarkupChain& chain);

}  // namespace tw
