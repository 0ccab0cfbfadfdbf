#pragma once
// The editor adapter: the one place that knows QScintilla. Every other part of the program
// reads and changes documents through these operations only.
//
// TDCMemo is the one editor view (DCMemo1). TMemoSource is a document buffer (MemoSource1 to
// MemoSource4): its text, undo history, modified flag and colouring rules. A buffer is shown
// by the view when attached; its operations also work while it is not attached (they then run
// on a hidden editor of the buffer's own, created on first use).
//
// Lines and columns count from 0 and are characters (not UTF-8 bytes). The caret may stand
// beyond the end of its line (virtual space); InsertText pads such a line with spaces first.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QString>
#include <QStringList>

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include "workspace/LineBreak.h"
#include "workspace/SyntaxParsers.h"

class QsciLexer;

namespace tw {

class TDCMemo;

// The search settings shared by every search of the editor: those the Find and Replace
// dialogs set and keep, and FindText uses.
struct SearchSettings {
    enum class Scope { WholeText, MarkedBlock };
    enum class Origin { FromCaret, EntireScope };
    bool caseSensitive = false;
    bool wholeWords = false;
    bool regularExpression = false;
    bool forward = true;
    Scope scope = Scope::WholeText;
    Origin origin = Origin::FromCaret;
};

// Bits of TDCMemo::stateChanged.
enum StateChange : int {
    kCaretMoved = 1,
    kModeChanged = 2,    // insert / overwrite
    kModifiedChanged = 4,
};

class TMemoSource : public QObject {
    Q_OBJECT
public:
    // A buffer belonging to `view` (which it may be attached to later).
    explicit TMemoSource(TDCMemo* view, const QString& name, QObject* parent = nullptr);
    ~TMemoSource() override;

    // --- the operations of the design, on this buffer ---
    void InsertText(const QString& text);  // one undo step; unmarks any block
    void CaretLeft();
    void CaretRight();  // at a line end moves one column into the space beyond it
    void CaretUp();
    void CaretDown();
    void CaretToBlockStart();  // nothing without a marked block
    void CaretToBlockEnd();
    void InsertLineBreak();  // insert mode splits; overwrite mode moves to column 0 of next line
    void InsertTab();        // spaces up to the next tab stop
    int CaretLine() const;
    void SetCaretLine(int line);  // at most the last line; column kept
    void SetSearchText(const QString& text);
    bool FindText();  // new search with the shared settings; not found: notice, false
    bool FindNext();  // repeats the last search
    void Undo();
    void Redo();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void DeleteBlock();
    void SelectAll();
    void ClearAll();  // deletes all text as one undo step
    void SetModified(bool modified);
    bool IsModified() const;

    // --- the caret, the block and the text, for the program's commands and for tests ---
    int CaretColumn() const;  // may be beyond the line end
    void SetCaret(int line, int column);  // column may be beyond the line end
    bool HasBlock() const;
    // Marks the characters from (line1, col1) to (line2, col2); the caret ends at the second.
    void SetBlock(int line1, int col1, int line2, int col2);
    QString BlockText() const;
    int LineCount() const;
    QString LineText(int line) const;  // without its line break
    QString Text() const;              // whole text, line breaks as stored
    QStringList Lines() const;         // the text as a string list
    void SetText(const QString& text); // replaces the text as one undo step; caret to 0,0

    // Loading and saving: the text as UTF-8 bytes, exactly as stored (NUL bytes and every
    // kind of line break kept). Load replaces the text, empties the undo history, clears the
    // modified flag and sets the end-of-line mode that new breaks follow.
    void LoadUtf8(const QByteArray& utf8, LineBreak newBreaks);
    QByteArray Utf8() const;
    LineBreak NewLineBreak() const;

    // Insert or overwrite mode of the editor as it applies to this buffer.
    bool IsOverwrite() const;

    // Colouring rules of this slot; they stay with the slot.
    SyntaxParser Parser() const { return parser_; }
    void SetParser(SyntaxParser parser);

    // Exchanges the whole document (text, undo history, modified flag, caret) with `other`;
    // the colouring rules stay where they are. Used when closing moves documents down.
    void SwapDocument(TMemoSource& other);

    bool IsAttached() const;
    TDCMemo* View() const { return view_; }
    const QString& Name() const { return name_; }

    // The document handle (for the view only).
    QsciDocument& Document() { return doc_; }

signals:
    void modifiedChanged(bool modified);

private:
    friend class TDCMemo;
    QsciScintilla* engine() const;  // the view when attached, else the hidden editor
    long bytePos(int line, int column) const;
    QString name_;
    TDCMemo* view_;
    QsciDocument doc_;
    mutable QsciScintilla* hidden_ = nullptr;
    bool ownModified_ = false;
    SyntaxParser parser_ = SyntaxParser::HTML;
    // Caret and scroll kept while not attached.
    int savedLine_ = 0, savedColumn_ = 0, savedFirstVisible_ = 0;
    QString searchText_;
};

class TDCMemo : public QsciScintilla {
    Q_OBJECT
public:
    explicit TDCMemo(QWidget* parent = nullptr);
    ~TDCMemo() override;

    // Shows and edits `source` from now on; sets its lexer, tab width and view settings.
    void AttachSource(TMemoSource* source);
    TMemoSource* MemoSource() const { return source_; }

    // The search settings the Find and Replace dialogs keep.
    SearchSettings& Search() { return search_; }

    // --- look, written by the program ---
    void SetEditorFont(const QFont& font);  // all styles of every lexer
    QFont EditorFont() const { return font_; }
    void SetColor(const QColor& background);  // editor background
    QColor Color() const { return paper_; }
    void SetDrawGutter(bool on);  // the gutter strip left of the text
    bool DrawGutter() const { return drawGutter_; }
    void SetLineNumbers(bool on);
    bool LineNumbers() const { return lineNumbers_; }
    void SetGutterBrushColor(const QColor& colour);
    QColor GutterBrushColor() const { return gutterBrush_; }
    void SetGutterLineColor(const QColor& colour);
    QColor GutterLineColor() const { return gutterLine_; }
    void SetWordWrap(bool on);
    bool WordWrap() const { return wordWrap_; }
    void SetHorzMaxPos(int columns);
    int HorzMaxPos() const { return horzMaxPos_; }

    // The lexer the view uses for `parser` (created on first use, nullptr for None).
    QsciLexer* LexerFor(SyntaxParser parser);

signals:
    // OnStateChange: caret moved, insert/overwrite mode changed, modified state changed.
    void stateChanged(int changeBits);
    // OnKeyDown and OnMouseDown: any key or mouse button pressed in the editor.
    void keyDown();
    void mouseDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class TMemoSource;
    void applyLook();
    TMemoSource* source_ = nullptr;
    SearchSettings search_;
    QFont font_;
    QColor paper_ = Qt::white;
    bool drawGutter_ = true, lineNumbers_ = false, wordWrap_ = false;
    QColor gutterBrush_ = Qt::white, gutterLine_ = QColor(0xC0, 0xC0, 0xC0);
    int horzMaxPos_ = 512;
    QsciLexer* lexers_[8] = {};
};

}  // namespace tw
