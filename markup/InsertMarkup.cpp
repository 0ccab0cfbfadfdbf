/*
 * Feeds markup into an editor buffer through a few fixed orders of buffer calls. The overloads
 * that take a buffer wrap it in a lambda returning that buffer and pass it on to the ActiveSource
 * forms, so each form has one body. Every single buffer call goes through onActive, which asks the
 * ActiveSource for the buffer again and skips the call when there is none. Text is lower-cased by
 * MarkupCaser according to LowerCaseMarkupOn, except in InsertStepAsWritten. RunMarkup walks a
 * MarkupChain and sends each step to the matching form or bare operation.
 */
#include "markup/InsertMarkup.h"

#include "markup/MarkupCase.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {

// Runs `op` on the buffer shown right now, if there is one.
template <typename Op>
void onActive(const ActiveSource& active, Op op) {
    // Calling an empty std::function would throw std::bad_function_call, so it is checked before
    // the buffer is asked for.
    if (!active)
        return;
    if (TMemoSource* source = active())
        op(*source);
}

}  // namespace

ActiveSource ActiveSourceOf(const TDCMemo& view) {
    // The lambda captures a pointer to the view, not the buffer. The view must therefore outlive
    // the returned ActiveSource, which reads the view's buffer on every call.
    const TDCMemo* v = &view;
    return [v] { return v->MemoSource(); };
}

void InsertPair(TMemoSource& source, const QString& open, const QString& close) {
    // The lambda holds a reference to source, and it is used only within this call.
    InsertPair([&source] { return &source; }, open, close);
}
void InsertSingle(TMemoSource& source, const QString& text) {
    InsertSingle([&source] { return &source; }, text);
}
void InsertStep(TMemoSource& source, const QString& text) {
    InsertStep([&source] { return &source; }, text);
}
void InsertLine(TMemoSource& source, const QString& text) {
    InsertLine([&source] { return &source; }, text);
}
void InsertTerm(TMemoSource& source, const QString& text) {
    InsertTerm([&source] { return &source; }, text);
}

void InsertPair(const ActiveSource& active, const QString& open, const QString& close) {
    // One caser serves both halves, so the lower-case preference is read once for the whole pair.
    MarkupCaser cased(LowerCaseMarkupOn());
    onActive(active, [&](TMemoSource& s) { s.InsertText(cased(open)); });
    onActive(active, [&](TMemoSource& s) { s.InsertText(cased(close)); });
    onActive(active, [](TMemoSource& s) { s.CaretToBlockStart(); });
}

void InsertSingle(const ActiveSource& active, const QString& text) {
    onActive(active, [&](TMemoSource& s) { s.InsertText(MarkupCaser(LowerCaseMarkupOn())(text)); });
    onActive(active, [](TMemoSource& s) { s.CaretToBlockStart(); });
}

void InsertStep(const ActiveSource& active, const QString& text) {
    InsertStepAsWritten(active, MarkupCaser(LowerCaseMarkupOn())(text));
}

void InsertStepAsWritten(const ActiveSource& active, const QString& text) {
    // The text goes in without MarkupCaser, so a custom button's text keeps its own case.
    onActive(active, [&](TMemoSource& s) { s.InsertText(text); });
    onActive(active, [](TMemoSource& s) { s.CaretRight(); });
}

void InsertLine(const ActiveSource& active, const QString& text) {
    onActive(active, [&](TMemoSource& s) { s.InsertText(MarkupCaser(LowerCaseMarkupOn())(text)); });
    onActive(active, [](TMemoSource& s) { s.CaretRight(); });
    onActive(active, [](TMemoSource& s) { s.SplitLine(); });
}

void InsertTerm(const ActiveSource& active, const QString& text) {
    onActive(active, [&](TMemoSource& s) { s.InsertText(MarkupCaser(LowerCaseMarkupOn())(text)); });
    onActive(active, [](TMemoSource& s) { s.CaretToBlockEnd(); });
    onActive(active, [](TMemoSource& s) { s.CaretRight(); });
    onActive(active, [](TMemoSource& s) { s.CaretLeft(); });
}

void RunMarkup(const ActiveSource& active, const MarkupChain& chain) {
    using Op = MarkupStep::Op;
    // The steps run strictly in chain order. Each step asks for the active buffer again, so a
    // chain can move on to a different buffer partway through.
    for (const MarkupStep& step : chain) {
        switch (step.op) {
            case Op::Pair:
                InsertPair(active, step.text, step.close);
                break;
            case Op::Single:
                InsertSingle(active, step.text);
                break;
            case Op::Step:
                InsertStep(active, step.text);
                break;
            case Op::Line:
                InsertLine(active, step.text);
                break;
            case Op::Term:
                InsertTerm(active, step.text);
                break;
            case Op::Text:
                // A Text step is cased like the forms are, but no caret move follows it.
                onActive(active, [&](TMemoSource& s) {
                    s.InsertText(MarkupCaser(LowerCaseMarkupOn())(step.text));
                });
                break;
            case Op::CaretToBlockStart:
                onActive(active, [](TMemoSource& s) { s.CaretToBlockStart(); });
                break;
            case Op::CaretUp:
                onActive(active, [](TMemoSource& s) { s.CaretUp(); });
                break;
        }
    }
}

void RunMarkup(TMemoSource& source, const MarkupChain& chain) {
    // The chain runs on this one buffer the whole time, through a lambda that always returns it.
    RunMarkup([&source] { return &source; }, chain);
}

}  // namespace tw
