#pragma once
// The editor adapter: the one place that knows QScintilla. Every other part of the program
// reads and changes documents through these operations only.
//
// TDCMemo is the one editor view (DCMemo1). TMemoSource is a document buffer (MemoSource1 to
// MemoSource4): its text, undo history, modified flag and colouring rules. A buffer is shown
// by the view when attached; its operations also work while it is not attached (they then run
// on a hidden editor of the buffer's own, created on first use).
//
// Lines and columns count from 0 and are characters as QString counts them (UTF-16 code units,
// not UTF-8 bytes). The caret may stand beyond the end of its line (virtual space); InsertText
// pads such a line with spaces first.

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include <Qsci/qscidocument.h>
#include <Qsci/qsciscintilla.h>

#include "workspace/editor/SyntaxParsers.h"
#include "workspace/editor/TextSearch.h"
#include "workspace/files/LineBreak.h"

class QPrinter;
class QsciLexer;
class QsciPrinter;

namespace tw {

class TDCMemo;

// Bits of TDCMemo::stateChanged.
enum StateChange : int {
    kCaretMoved = 1,
    kModeChanged = 2,  // insert / overwrite
    kModifiedChanged = 4,
    kAllChanges = kCaretMoved | kModeChanged | kModifiedChanged,
};

// The bytes InsertText puts into a document for `text`: split into lines at CR, LF and CR LF
// (one trailing break adds no empty line), tabs turned into eight spaces, lines joined with
// `lineBreak`. Empty when nothing would be inserted.
QByteArray PrepareInsertion(const QString& text, LineBreak lineBreak);

// The text of a document as a string list: split at CR, LF and CR LF; a trailing break adds
// no empty item, an empty text gives no item.
QStringList SplitLines(const QString& text);

// The bytes of one line break of `lineBreak`.
QByteArray LineBreakBytes(LineBreak lineBreak);

class TMemoSource : public QObject {
    Q_OBJECT
  public:
    // A buffer belonging to `view` (which it may be attached to later).
    explicit TMemoSource(TDCMemo* view, const QString& name, QObject* parent = nullptr);
    ~TMemoSource() override;

    // --- the editor operations every command uses, on this buffer ---
    void InsertText(const QString& text);  // one undo step; unmarks any block
    void CaretLeft();
    void CaretRight();  // at a line end moves one column into the space beyond it
    void CaretUp();
    void CaretDown();
    void CaretToBlockStart();  // nothing without a marked block
    void CaretToBlockEnd();
    void InsertLineBreak();  // insert mode splits; overwrite mode moves to column 0 of next line
    void InsertTab();        // spaces up to the next tab stop
    // The line break markup writes: splits the line at the caret in insert and overwrite mode
    // alike, so that written lines never run into the user's; caret to column 0 of the new line.
    void SplitLine();
    int CaretLine() const;
    void SetCaretLine(int line);  // at most the last line; column kept
    // The text FindText, FindNext and ReplaceText (TextSearch.h) look for in this buffer.
    void SetSearchText(const QString& text) { search_.text = text; }
    QString SearchText() const { return search_.text; }
    // The marked text when it is on one line, else the word at the caret (what a search
    // dialog offers first).
    QString WordAtCaret() const;
    void Undo();
    void Redo();
    // Everything between BeginUndoGroup and the matching EndUndoGroup is one undo step for the
    // user (groups nest). UndoGroup below does both for a scope.
    void BeginUndoGroup();
    void EndUndoGroup();
    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    void DeleteBlock();
    void SelectAll();
    void ClearAll();  // deletes all text as one undo step
    void SetModified(bool modified);
    bool IsModified() const;

    // --- the caret, the block and the text, for the program's commands and for tests ---
    int CaretColumn() const;              // may be beyond the line end
    void SetCaret(int line, int column);  // column may be beyond the line end
    bool HasBlock() const;
    // The other end of the marked block (where marking began); the caret when none is marked.
    int AnchorLine() const;
    int AnchorColumn() const;
    // Marks the characters from (line1, col1) to (line2, col2); the caret ends at the second.
    void SetBlock(int line1, int col1, int line2, int col2);
    QString BlockText() const;
    int LineCount() const;              // lines the caret can stand on (at least 1)
    QString LineText(int line) const;   // without its line break
    QString Text() const;               // whole text, line breaks as stored
    QStringList Lines() const;          // the text as a string list (see SplitLines)
    void SetText(const QString& text);  // replaces the text as one undo step; caret to 0,0

    // Loading and saving: the text as UTF-8 bytes, exactly as stored (NUL bytes and every
    // kind of line break kept). Load replaces the text, empties the undo history, clears the
    // modified flag and sets the end-of-line mode that new breaks follow.
    void LoadUtf8(const QByteArray& utf8, LineBreak newBreaks);
    // The same load in pieces, so that a large file need not be held whole beside the
    // buffer: BeginLoad empties the buffer and makes room for `size` bytes, AppendLoaded adds
    // bytes at the end, and EndLoad finishes as LoadUtf8 does. Nothing else may touch the
    // buffer in between.
    // `longLines`: some line is longer than kLongLine bytes.
    void BeginLoad(qsizetype size, LineBreak newBreaks, bool longLines);
    void AppendLoaded(QByteArrayView bytes);
    void EndLoad();
    // Replaces the text with `utf8`, read again from the document's file, as one undo step
    // that the user can take back; the caret goes to the start of the line it was on (or the
    // last line), and the document counts as saved.
    void ReloadUtf8(const QByteArray& utf8, LineBreak newBreaks);
    QByteArray Utf8() const;
    // The same bytes where the buffer keeps them, without a copy: valid until the document
    // next changes (saving a 20 MB page need not hold a second copy of it).
    QByteArrayView Utf8View() const;
    qsizetype Utf8Length() const;  // the text's length in bytes, without touching the text
    LineBreak NewLineBreak() const;
    // Writes every line break of the text as `lineBreak` (one undo step; the caret stays on
    // its line) and makes it the break new lines get.
    void ConvertLineBreaks(LineBreak lineBreak);
    // The clipboard history's way in: removes the first `front` bytes of the text (at most
    // all of it) and appends `utf8` at the end exactly as given (no line-break or tab rule),
    // collecting no undo; the undo history is emptied, its steps no longer fitting the text.
    // The caret goes to the end. `back`: bytes removed from the end first (at most all of it).
    void AppendUntracked(qsizetype front, QByteArrayView utf8, qsizetype back = 0);
    // Makes room for a text of `bytes` bytes at once, so that appending up to that size never
    // moves the text into new memory (which holds the old and the new copy at once).
    void Reserve(qsizetype bytes);
    // The buffer keeps no colouring: one byte of memory for each byte of text, where Scintilla
    // otherwise keeps a style byte beside each. For a buffer that is never coloured (its
    // parser None); call before the buffer is first used or shown.
    void SetTextOnly();

    // Insert or overwrite mode of the editor as it applies to this buffer.
    bool IsOverwrite() const;

    // Colouring rules of this slot; they stay with the slot.
    SyntaxParser Parser() const { return parser_; }
    void SetParser(SyntaxParser parser);

    // Exchanges the whole document (text, undo history, modified flag, caret) with `other`;
    // the colouring rules stay where they are. Used when closing moves documents down.
    void SwapDocument(TMemoSource& other);

    bool IsAttached() const;
    TDCMemo* View() const { return view_.data(); }
    const QString& Name() const { return name_; }

    // The document handle (for the view only).
    QsciDocument& Document() { return doc_; }

    // Which document the buffer holds: a number of its own for every text loaded into a buffer
    // (a new document, a file opened), which goes with the text, its undo history and its
    // markers when documents move between buffers. What other parts keep about a document is
    // kept under this number.
    quint64 DocumentId() const { return documentId_; }

    // Edit reports, off at first: while on, every change of the text after a load (typing, the
    // program's edits, undo and redo) comes as `edited`, in the order the changes were made.
    // Loads and reloads are no edits: they give the document a new number (loads) or leave it
    // as its file has it (reloads). Scintilla is asked only for the notices before a change,
    // which cost the size of the change: the notices after one make QScintilla count the
    // characters from the start of the document for its accessibility events.
    void SetReportEdits(bool on);
    // Reports the last insertion, whose text Scintilla has only once it is in; `edited` for it
    // comes at the latest with the next change or this call.
    void FlushEdits();

  signals:
    void modifiedChanged(bool modified);
    // The text changed: typing, the program's edits, undo and redo, a load or a reload.
    void textChanged();
    // The document `documentId` is no longer in this buffer: another text was loaded in its
    // place, or the buffer is going.
    void documentEnded(quint64 documentId);
    // With SetReportEdits: `removed` bytes at byte `position` of the UTF-8 text were taken out,
    // or `inserted` was put in there (one edit does one of the two).
    void edited(qint64 position, qint64 removed, const QByteArray& inserted);

  private:
    friend class TDCMemo;
    friend struct TextSearcher;
    friend class TEngineAccess;
    // A caret or anchor as Scintilla sees it: a byte position and columns of virtual space.
    struct Spot {
        long pos = 0;
        long virt = 0;
        bool operator==(const Spot&) const = default;
        // NOLINTNEXTLINE(modernize-use-nullptr): the check misreads a defaulted <=>.
        auto operator<=>(const Spot&) const = default;
    };
    QsciScintilla* engine() const;  // the view when attached, else the hidden editor
    long sci(unsigned int msg, unsigned long wParam = 0, long lParam = 0) const;
    // The text of [from, from + length) where it lies in the buffer, without moving the gap.
    const char* rangePointer(long from, long length) const;
    long bytePos(int line, int column) const;  // clamped to the line end
    long lineStart(long line) const;
    long lineEnd(long line) const;
    long lineOf(long pos) const;
    bool singleByteLine(long line) const;         // every character of the line one byte
    long unitsBetween(long from, long to) const;  // UTF-16 code units in [from, to)
    long posAfterUnits(long from, long units) const;
    Spot spotAt(int line, int column) const;
    int columnOf(const Spot& spot) const;
    Spot caretSpot() const;
    Spot anchorSpot() const;
    void select(const Spot& anchor, const Spot& caret);
    void moveCaret(const Spot& caret) { select(caret, caret); }
    void replaceRange(long from, long to, const QByteArray& bytes);
    void afterMove();
    void afterEdit();
    void noteTextChanged();  // textChanged, and the view's shownTextChanged when attached
    void announceEdit();     // noteTextChanged for an edit of the adapter's own
    void renewDocument();    // a new text: a new document number
    void checkModified();
    void prepareEngine(QsciScintilla& editor) const;  // per-document settings after a switch
    // The notices Scintilla sends `editor` before a change: only to the editor that works on
    // the document now, and none while a text is loaded or reports are off.
    void applyEditMask() const;
    void noteModification(const QsciScintilla* from, int position, int type, int length);
    void connectHidden();  // the hidden editor's signals reach this buffer
    // `editor` shows this buffer's document (with its text-only document in place of doc_'s
    // when it keeps no colouring).
    void showIn(QsciScintilla& editor);
    // `editor` shows QScintilla's document again if it showed a text-only one in its place, as
    // QScintilla expects before it switches documents or goes.
    static void leaveTextOnly(QsciScintilla& editor);
    // Caret of this buffer while the view shows another one.
    void keepCaret(int line, int column, int firstVisible);

    QString name_;
    QPointer<TDCMemo> view_;
    QsciDocument doc_;
    // A buffer that keeps no colouring: the Scintilla document without styles that editors
    // show in place of doc_'s (which stays as QScintilla's stand-in); one reference is ours.
    bool textOnly_ = false;
    void* textDoc_ = nullptr;
    quint64 documentId_ = 0;
    mutable QsciScintilla* hidden_ = nullptr;  // created on first use while unattached
    mutable bool displayed_ = false;           // some editor has shown the document yet
    // The view's lexer whose language, keywords and properties the document holds (nullptr
    // before the view first coloured it); it goes with the document.
    QsciLexer* lexedBy_ = nullptr;
    bool ownModified_ = false;   // set by key / mouse presses, or'ed with the
                                 // document's save point
    bool lastModified_ = false;  // IsModified() as last announced
    LineBreak lineBreak_ = LineBreak::LF;
    bool reportEdits_ = false;
    bool loading_ = false;  // a load or reload: no edit reports
    long pendingAt_ = -1;   // an insertion announced and not yet reported
    long pendingLength_ = 0;
    SyntaxParser parser_ = SyntaxParser::HTML;
    // Caret and scroll kept while not attached and without a hidden editor.
    int savedLine_ = 0, savedColumn_ = 0, savedFirstVisible_ = 0;
    SearchState search_;
};

// The door into a buffer's own Scintilla editor for the parts of the editor that keep their
// state in the document itself or need Scintilla's calls for speed: the findings markers
// (FindingMarkers.cpp) and the writing help (TagAssist.cpp). Everything else uses the
// operations above.
class TEngineAccess {
  public:
    // The view when the buffer is shown, else the buffer's hidden editor.
    static QsciScintilla& Engine(const TMemoSource& doc) { return *doc.engine(); }
};

// Keeps every edit made during its lifetime in one undo step of `doc`.
class UndoGroup {
  public:
    explicit UndoGroup(TMemoSource& doc) : doc_(doc) { doc_.BeginUndoGroup(); }
    ~UndoGroup() { doc_.EndUndoGroup(); }
    UndoGroup(const UndoGroup&) = delete;
    UndoGroup& operator=(const UndoGroup&) = delete;

  private:
    TMemoSource& doc_;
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
    // The margin of the checker's findings, right of the gutter (see FindingMarkers.h).
    void SetFindingsMargin(bool on);
    bool FindingsMargin() const { return findingsMargin_; }

    // The writing help's look at a key before the editor takes it: true when it dealt with the
    // key itself (typing over a closing tag it wrote). The key still counts as pressed in the
    // editor (keyDown).
    void SetKeyTaker(std::function<bool(const QKeyEvent&)> take) { keyTaker_ = std::move(take); }
    // The keys of the commands added beyond plain editing (stepping through the checker's
    // findings, the matching tag): neither they nor a modifier held down for them count as
    // keys pressed in the editor (no keyDown), and nor do the keys that work an open
    // completion list (moving in it, choosing from it, closing it). Every other key does.
    // None at first.
    void SetQuietKeys(const QList<QKeyCombination>& keys) { quietKeys_ = keys; }

    // The lexer the view uses for `parser` (created on first use, nullptr for None).
    QsciLexer* LexerFor(SyntaxParser parser);

    // The editor font as Scintilla takes it: a pixel size turned into points for this screen.
    QFont ScintillaFont() const;

    // PrintDocument: the print dialog (through the prompts) on the view's printer, then the
    // attached buffer printed with its colours on white paper. True when printed; a printer
    // that cannot be opened is reported. The printer keeps its settings between prints.
    bool PrintDocument();
    QPrinter& Printer();

  signals:
    // OnStateChange: caret moved, insert/overwrite mode changed, modified state changed.
    void stateChanged(int changeBits);
    // OnKeyDown and OnMouseDown: any key or mouse button pressed in the editor.
    void keyDown();
    void mouseDown();
    // OnClickGutter: a click into the gutter or the line numbers, on `line`.
    void clickGutter(int line);
    // The text of the shown buffer changed (its own textChanged, for those who follow the view).
    void shownTextChanged();
    // A character typed into the shown buffer (after it went in).
    void charAdded(int ch);
    // The mouse rests at (x, y) over the text position `position` (-1: not over text), and
    // moved again.
    void dwellStart(int position, int x, int y);
    void dwellEnd();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    // The other ways text comes in besides keys: they count as input for noteContent.
    void inputMethodEvent(QInputMethodEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    friend class TMemoSource;
    void attach(TMemoSource* source, bool force);
    void applyLook();
    void applyMargins();
    void noteCaret();     // kCaretMoved when the caret's line or column changed
    void noteOvertype();  // kModeChanged when insert / overwrite changed
    // After Scintilla says the content changed: the shown buffer's textChanged, unless only the
    // colouring or the markers changed (no input came and the length is the same).
    void noteContent();
    bool inputSinceUpdate_ = false;  // a key, input method, drop or menu since the last update
    // Quiet keys: whether `event`, pressed now, works the open completion list; whether a
    // modifier pressed now may be held for a quiet key.
    bool worksCompletionList(const QKeyEvent& event);
    bool mayHoldForQuietKey(const QKeyEvent& event) const;
    void pressHeldModifier();  // the held modifier counts as a key pressed after all
    std::function<bool(const QKeyEvent&)> keyTaker_;
    QList<QKeyCombination> quietKeys_;
    bool modifierHeld_ = false;  // a modifier pressed, not counted yet: it may be for a quiet key
    long lastLength_ = -1;       // the shown buffer's length at the last update
    TMemoSource* source_ = nullptr;
    void noteLines();  // line number margin as wide as the line count needs
    // Brings the caret into view once the current handler is done: a button runs several
    // operations, and each scroll measures the caret's line (slow on a line of megabytes).
    void scrollCaretSoon();
    bool scrollPending_ = false;
    int lastLine_ = -1, lastColumn_ = -1;
    bool lastOvertype_ = false;
    bool caretXStale_ = false;  // the program moved the caret since the last x was taken
    int numberDigits_ = 0;      // digits the line number margin was sized for
    SearchSettings search_;
    QFont font_;
    QColor paper_ = Qt::white;
    bool drawGutter_ = true, lineNumbers_ = false, wordWrap_ = false;
    QColor gutterBrush_ = Qt::white, gutterLine_ = QColor(0xC0, 0xC0, 0xC0);
    int horzMaxPos_ = 512;
    bool findingsMargin_ = false;
    bool scrollWidthPending_ = false;  // the width in pixels waits for the first show
    QsciLexer* lexers_[8] = {};
    std::unique_ptr<QsciPrinter> printer_;  // made on the first print
};

}  // namespace tw
