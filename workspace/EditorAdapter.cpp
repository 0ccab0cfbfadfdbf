// Placeholder implementation; the adapter's real work lands in its own change.
#include "workspace/EditorAdapter.h"

namespace tw {

// The view pointer is kept, but the buffer is not attached to it here; with a null view IsAttached
// stays false.
TMemoSource::TMemoSource(TDCMemo* view, const QString& name, QObject* parent)
    : QObject(parent), name_(name), view_(view) {}
TMemoSource::~TMemoSource() = default;
void TMemoSource::InsertText(const QString&) {}
void TMemoSource::CaretLeft() {}
void TMemoSource::CaretRight() {}
void TMemoSource::CaretUp() {}
void TMemoSource::CaretDown() {}
void TMemoSource::CaretToBlockStart() {}
void TMemoSource::CaretToBlockEnd() {}
void TMemoSource::InsertLineBreak() {}
void TMemoSource::InsertTab() {}
int TMemoSource::CaretLine() const { return 0; }
void TMemoSource::SetCaretLine(int) {}
void TMemoSource::SetSearchText(const QString& text) { searchText_ = text; }
bool TMemoSource::FindText() { return false; }
bool TMemoSource::FindNext() { return false; }
void TMemoSource::Undo() {}
void TMemoSource::Redo() {}
void TMemoSource::CutToClipboard() {}
void TMemoSource::CopyToClipboard() {}
void TMemoSource::PasteFromClipboard() {}
void TMemoSource::DeleteBlock() {}
void TMemoSource::SelectAll() {}
void TMemoSource::ClearAll() {}
// The flag lives in the buffer itself, so IsModified returns what was last set here, and false for
// a new buffer.
void TMemoSource::SetModified(bool modified) { ownModified_ = modified; }
bool TMemoSource::IsModified() const { return ownModified_; }
int TMemoSource::CaretColumn() const { return 0; }
void TMemoSource::SetCaret(int, int) {}
bool TMemoSource::HasBlock() const { return false; }
void TMemoSource::SetBlock(int, int, int, int) {}
QString TMemoSource::BlockText() const { return {}; }
int TMemoSource::LineCount() const { return 1; }
QString TMemoSource::LineText(int) const { return {}; }
QString TMemoSource::Text() const { return {}; }
QStringList TMemoSource::Lines() const { return {}; }
void TMemoSource::SetText(const QString&) {}
void TMemoSource::LoadUtf8(const QByteArray&, LineBreak) {}
QByteArray TMemoSource::Utf8() const { return {}; }
LineBreak TMemoSource::NewLineBreak() const { return LineBreak::LF; }
bool TMemoSource::IsOverwrite() const { return false; }
// The colouring rules are held by the buffer object, not by its document, which is how they stay
// with the slot when documents are exchanged.
void TMemoSource::SetParser(SyntaxParser parser) { parser_ = parser; }
void TMemoSource::SwapDocument(TMemoSource&) {}
// Goes by the view's source_ pointer, reached as a friend: attaching another buffer makes this one
// report false without it being told.
bool TMemoSource::IsAttached() const { return view_ && view_->source_ == this; }
QsciScintilla* TMemoSource::engine() const { return view_; }
long TMemoSource::bytePos(int, int) const { return 0; }

TDCMemo::TDCMemo(QWidget* parent) : QsciScintilla(parent) {}
TDCMemo::~TDCMemo() = default;
// Only records the buffer; after AttachSource(nullptr), MemoSource is null and no buffer counts as
// attached.
void TDCMemo::AttachSource(TMemoSource* source) { source_ = source; }
void TDCMemo::SetEditorFont(const QFont& font) { font_ = font; }
void TDCMemo::SetColor(const QColor& background) { paper_ = background; }
void TDCMemo::SetDrawGutter(bool on) { drawGutter_ = on; }
void TDCMemo::SetLineNumbers(bool on) { lineNumbers_ = on; }
void TDCMemo::SetGutterBrushColor(const QColor& colour) { gutterBrush_ = colour; }
void TDCMemo::SetGutterLineColor(const QColor& colour) { gutterLine_ = colour; }
void TDCMemo::SetWordWrap(bool on) { wordWrap_ = on; }
void TDCMemo::SetHorzMaxPos(int columns) { horzMaxPos_ = columns; }
QsciLexer* TDCMemo::LexerFor(SyntaxParser) { return nullptr; }
// The signal is sent before QScintilla handles the key, so directly connected handlers, such as
// the one marking the document modified, run before the text changes.
void TDCMemo::keyPressEvent(QKeyEvent* event) {
    emit keyDown();
    QsciScintilla::keyPressEvent(event);
}
// As with keys, mouseDown goes out first and only then does the base class handle the press.
void TDCMemo::mousePressEvent(QMouseEvent* event) {
    emit mouseDown();
    QsciScintilla::mousePressEvent(event);
}
void TDCMemo::applyLook() {}

}  // namespace tw
