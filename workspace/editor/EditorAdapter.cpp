// The document buffers (TMemoSource): every edit, caret move and load of a document. The view
// (TDCMemo) lives in EditorAdapterView.cpp, the search in TextSearch.cpp.
//
// Scintilla works in UTF-8 byte positions; the program counts lines and columns in characters
// (UTF-16 code units, as QString does). The conversions happen here and nowhere else. A caret
// beyond the end of its line is a line-end position plus columns of virtual space.
#include "workspace/editor/EditorAdapter.h"

#include <QClipboard>
#include <QGuiApplication>

#include <algorithm>
#include <utility>

#include "workspace/files/TextCodec.h"

namespace tw {

namespace {
constexpr int kTabSpaces = 8;
// Spans up to this many bytes are counted character by character when a column is converted.
constexpr long kCountedSpan = kLongLine;

// Widths of short runs of text are remembered by their text and style: a minified page on one
// line of megabytes repeats the same tags and words over and over, and measuring it again
// after an edit then costs about a third less with room for 65 536 runs (1 MB) than with
// Scintilla's 1 024. An editor gets that room once it holds a document with a long line (one
// that has the character index, see singleByteLine), and keeps it.
constexpr unsigned long kLongLinePositionCache = 65536;

void WidenPositionCache(QsciScintilla& editor) {
    if (static_cast<unsigned long>(editor.SendScintilla(QsciScintillaBase::SCI_GETPOSITIONCACHE)) <
        kLongLinePositionCache) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETPOSITIONCACHE, kLongLinePositionCache);
    }
}

bool HasCharacterIndex(QsciScintilla& editor) {
    return (editor.SendScintilla(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) &
            QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16) != 0;
}

int eolMode(LineBreak lineBreak) {
    switch (lineBreak) {
        case LineBreak::CRLF:
            return QsciScintillaBase::SC_EOL_CRLF;
        case LineBreak::CR:
            return QsciScintillaBase::SC_EOL_CR;
        case LineBreak::LF:
            break;
    }
    return QsciScintillaBase::SC_EOL_LF;
}

// The QScintilla document an editor holds while it shows a text-only document in its place.
constexpr const char* kStandIn = "tagwrightStandIn";
}  // namespace

// ---------------------------------------------------------------------------------------------
// Pure text helpers

QByteArray LineBreakBytes(LineBreak lineBreak) {
    switch (lineBreak) {
        case LineBreak::CRLF:
            return QByteArrayLiteral("\r\n");
        case LineBreak::CR:
            return QByteArrayLiteral("\r");
        case LineBreak::LF:
            break;
    }
    return QByteArrayLiteral("\n");
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < n) {
        lines << text.mid(start);
    }
    return lines;
}

QByteArray PrepareInsertion(const QString& text, LineBreak lineBreak) {
    const QStringList lines = SplitLines(text);
    const QByteArray eol = LineBreakBytes(lineBreak);
    const QByteArray tab(kTabSpaces, ' ');
    QByteArray out;
    out.reserve(text.size() + lines.size() * 2);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            out += eol;
        }
        QByteArray line = lines[i].toUtf8();
        line.replace('\t', tab);
        out += line;
    }
    return out;
}

// ---------------------------------------------------------------------------------------------
// Buffer set-up and the engine

TMemoSource::TMemoSource(TDCMemo* view, const QString& name, QObject* parent)
    : QObject(parent), name_(name), view_(view) {
    setObjectName(name);
    renewDocument();
}

TMemoSource::~TMemoSource() {
    emit documentEnded(documentId_);
    if (IsAttached()) {
        if (textDoc_) {
            leaveTextOnly(*view_);
            view_->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, textDoc_);
            textDoc_ = nullptr;  // gone with the last editor that shows it
        }
        view_->source_ = nullptr;
    } else {
        // QScintilla releases a document that no editor displays through any live editor it
        // finds, and crashes when there is none (at exit the view may be gone already). Let
        // the hidden editor display the document while this buffer lets go of it; deleting
        // that editor then frees the document. A document never shown does not exist yet.
        if (displayed_) {
            engine();
            doc_ = QsciDocument();
        }
    }
    if (hidden_) {
        leaveTextOnly(*hidden_);
        if (textDoc_) {
            hidden_->SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, textDoc_);
        }
    }
    delete hidden_;
}

void TMemoSource::SetTextOnly() {
    textOnly_ = true;
}

void TMemoSource::showIn(QsciScintilla& editor) {
    leaveTextOnly(editor);
    editor.setDocument(doc_);
    if (!textOnly_) {
        return;
    }
    if (!textDoc_) {
        textDoc_ = reinterpret_cast<void*>(  // NOLINT(performance-no-int-to-ptr)
            editor.SendScintilla(QsciScintillaBase::SCI_CREATEDOCUMENT, 0UL,
                                 long{QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE}));
    }
    // QScintilla's document stays alive (our reference) while the editor shows the other one.
    void* const standIn = editor.SendScintillaPtrResult(QsciScintillaBase::SCI_GETDOCPOINTER);
    editor.SendScintilla(QsciScintillaBase::SCI_ADDREFDOCUMENT, 0UL, standIn);
    editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, textDoc_);
    editor.setProperty(kStandIn, QVariant::fromValue(standIn));
}

void TMemoSource::leaveTextOnly(QsciScintilla& editor) {
    const QVariant kept = editor.property(kStandIn);
    if (!kept.isValid()) {
        return;
    }
    void* const standIn = kept.value<void*>();
    editor.setProperty(kStandIn, QVariant());
    editor.SendScintilla(QsciScintillaBase::SCI_SETDOCPOINTER, 0UL, standIn);
    editor.SendScintilla(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0UL, standIn);
}

bool TMemoSource::IsAttached() const {
    return view_ && view_->source_ == this;
}

QsciScintilla* TMemoSource::engine() const {
    if (IsAttached()) {
        return view_.data();
    }
    if (!hidden_) {
        // A private editor that is never shown, so that every operation works on buffers the
        // view does not show. It shares the document and keeps this buffer's caret.
        displayed_ = true;
        hidden_ = new QsciScintilla();
        hidden_->setAttribute(Qt::WA_DontShowOnScreen);
        const_cast<TMemoSource*>(this)->showIn(*hidden_);
        prepareEngine(*hidden_);
        const_cast<TMemoSource*>(this)->connectHidden();
        const Spot caret = spotAt(savedLine_, savedColumn_);
        hidden_->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                               static_cast<unsigned long>(caret.pos));
        hidden_->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL,
                               caret.virt);
        hidden_->SendScintilla(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL,
                               caret.virt);
    }
    return hidden_;
}

void TMemoSource::prepareEngine(QsciScintilla& editor) const {
    // Code page, end-of-line mode and tab settings belong to the document in Scintilla, and a
    // switch of documents resets some of them: set them again after every switch.
    editor.SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    editor.SendScintilla(QsciScintillaBase::SCI_SETEOLMODE, eolMode(lineBreak_));
    editor.SendScintilla(QsciScintillaBase::SCI_SETTABWIDTH, kTabSpaces);
    editor.SendScintilla(QsciScintillaBase::SCI_SETUSETABS, 0UL);
    editor.SendScintilla(
        QsciScintillaBase::SCI_SETVIRTUALSPACEOPTIONS,
        QsciScintillaBase::SCVS_USERACCESSIBLE | QsciScintillaBase::SCVS_RECTANGULARSELECTION);
    editor.SendScintilla(QsciScintillaBase::SCI_SETPASTECONVERTENDINGS, 1UL);
    // No text-change notifications: QScintilla's accessibility support answers each of them
    // by counting the characters from the start of the document, which makes every edit cost
    // as much as the document is long. The adapter reports changes itself.
    editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, 0UL);
    if (HasCharacterIndex(editor)) {
        WidenPositionCache(editor);
    }
    applyEditMask();
}

void TMemoSource::connectHidden() {
    QObject::disconnect(hidden_, &QsciScintilla::modificationChanged, nullptr, nullptr);
    QObject::disconnect(hidden_, &QsciScintillaBase::SCN_MODIFIED, nullptr, nullptr);
    QObject::connect(hidden_, &QsciScintilla::modificationChanged, this,
                     [this](bool) { checkModified(); });
    QsciScintilla* const editor = hidden_;
    QObject::connect(
        hidden_, &QsciScintillaBase::SCN_MODIFIED, this,
        [this, editor](int position, int type, const char*, int length, int, int, int, int, int,
                       int) { noteModification(editor, position, type, length); });
}

void TMemoSource::applyEditMask() const {
    // Only the notices before a change: those after it (SC_MOD_INSERTTEXT, SC_MOD_DELETETEXT)
    // make QScintilla count the characters up to the change for its accessibility events,
    // half a second at the end of a 20 MB page.
    const unsigned long reports =
        reportEdits_ && !loading_
            ? QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE
            : 0UL;
    if (IsAttached()) {
        view_->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK, reports);
    }
    if (hidden_) {
        hidden_->SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                               IsAttached() ? 0UL : reports);
    }
}

void TMemoSource::SetReportEdits(bool on) {
    if (reportEdits_ != on) {
        FlushEdits();
        reportEdits_ = on;
        pendingAt_ = -1;
        applyEditMask();
    }
}

void TMemoSource::noteModification(const QsciScintilla* from, int position, int type, int length) {
    // Every editor showing the document hears of its changes; the one working on it reports.
    if (!reportEdits_ || loading_ || from != (IsAttached() ? view_.data() : hidden_)) {
        return;
    }
    FlushEdits();  // the insertion before this change is in by now
    if ((type & QsciScintillaBase::SC_MOD_BEFOREINSERT) != 0 && length > 0) {
        pendingAt_ = position;
        pendingLength_ = length;
    } else if ((type & QsciScintillaBase::SC_MOD_BEFOREDELETE) != 0 && length > 0) {
        emit edited(position, length, QByteArray());
    }
}

void TMemoSource::FlushEdits() {
    if (pendingAt_ < 0) {
        return;
    }
    const long at = std::exchange(pendingAt_, -1);
    const char* p = rangePointer(at, pendingLength_);
    if (p) {
        emit edited(at, 0, QByteArray(p, pendingLength_));
    }
}

long TMemoSource::sci(unsigned int msg, unsigned long wParam, long lParam) const {
    return engine()->SendScintilla(msg, wParam, lParam);
}

const char* TMemoSource::rangePointer(long from, long length) const {
    // Scintilla hands the address back as the message's integer result.
    return reinterpret_cast<const char*>(  // NOLINT(performance-no-int-to-ptr): see above
        sci(QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(from), length));
}

// ---------------------------------------------------------------------------------------------
// Positions: bytes <-> characters

long TMemoSource::lineStart(long line) const {
    return sci(QsciScintillaBase::SCI_POSITIONFROMLINE, static_cast<unsigned long>(line));
}
long TMemoSource::lineEnd(long line) const {
    return sci(QsciScintillaBase::SCI_GETLINEENDPOSITION, static_cast<unsigned long>(line));
}
long TMemoSource::lineOf(long pos) const {
    return sci(QsciScintillaBase::SCI_LINEFROMPOSITION, static_cast<unsigned long>(pos));
}

// Columns are counted from the text itself over short spans. Over longer ones a line whose
// characters are all one byte long needs no counting, which a character index per line tells
// at once; Scintilla keeps that index up to date on every edit, and building it while a page
// is loaded costs more than half of the load, so a document gets it only when a long line is
// first asked about (a minified page on one line of megabytes).
bool TMemoSource::singleByteLine(long line) const {
    if (!HasCharacterIndex(*engine())) {
        sci(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
            QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
        WidenPositionCache(*engine());
    }
    const long bytes = lineStart(line + 1) - lineStart(line);
    const long units =
        sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line + 1),
            QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16) -
        sci(QsciScintillaBase::SCI_INDEXPOSITIONFROMLINE, static_cast<unsigned long>(line),
            QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    return bytes == units;
}

long TMemoSource::unitsBetween(long from, long to) const {
    if (to <= from) {
        return 0;
    }
    if (to - from > kCountedSpan) {
        const long line = lineOf(from);
        if (line == lineOf(to) && singleByteLine(line)) {
            return to - from;
        }
    }
    return sci(QsciScintillaBase::SCI_COUNTCODEUNITS, static_cast<unsigned long>(from), to);
}

long TMemoSource::posAfterUnits(long from, long units) const {
    if (units <= 0) {
        return from;
    }
    if (units > kCountedSpan && singleByteLine(lineOf(from))) {
        return from + units;
    }
    return sci(QsciScintillaBase::SCI_POSITIONRELATIVECODEUNITS, static_cast<unsigned long>(from),
               units);
}

long TMemoSource::bytePos(int line, int column) const {
    return spotAt(line, column).pos;
}

TMemoSource::Spot TMemoSource::spotAt(int line, int column) const {
    const long lines = sci(QsciScintillaBase::SCI_GETLINECOUNT);
    const long l = std::clamp<long>(line, 0, lines - 1);
    const long start = lineStart(l);
    const long end = lineEnd(l);
    const long length = unitsBetween(start, end);
    const long col = std::max(column, 0);
    if (col >= length) {
        return {end, col - length};
    }
    return {posAfterUnits(start, col), 0};
}

int TMemoSource::columnOf(const Spot& spot) const {
    return static_cast<int>(unitsBetween(lineStart(lineOf(spot.pos)), spot.pos) + spot.virt);
}

TMemoSource::Spot TMemoSource::caretSpot() const {
    const long main = sci(QsciScintillaBase::SCI_GETMAINSELECTION);
    return {sci(QsciScintillaBase::SCI_GETSELECTIONNCARET, static_cast<unsigned long>(main)),
            sci(QsciScintillaBase::SCI_GETSELECTIONNCARETVIRTUALSPACE,
                static_cast<unsigned long>(main))};
}

TMemoSource::Spot TMemoSource::anchorSpot() const {
    const long main = sci(QsciScintillaBase::SCI_GETMAINSELECTION);
    return {sci(QsciScintillaBase::SCI_GETSELECTIONNANCHOR, static_cast<unsigned long>(main)),
            sci(QsciScintillaBase::SCI_GETSELECTIONNANCHORVIRTUALSPACE,
                static_cast<unsigned long>(main))};
}

void TMemoSource::select(const Spot& anchor, const Spot& caret) {
    sci(QsciScintillaBase::SCI_SETSELECTION, static_cast<unsigned long>(caret.pos), anchor.pos);
    sci(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0UL, caret.virt);
    sci(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0UL, anchor.virt);
    if (IsAttached()) {
        // Up and Down keys go from the caret's x position; it is taken when such a key comes
        // (measuring the line now would cost a layout of it on every operation).
        view_->caretXStale_ = true;
    }
}

void TMemoSource::replaceRange(long from, long to, const QByteArray& bytes) {
    sci(QsciScintillaBase::SCI_SETTARGETRANGE, static_cast<unsigned long>(from), to);
    engine()->SendScintilla(QsciScintillaBase::SCI_REPLACETARGET,
                            static_cast<uintptr_t>(bytes.size()), bytes.constData());
}

void TMemoSource::afterMove() {
    if (IsAttached()) {
        view_->scrollCaretSoon();
        view_->noteCaret();
    }
}

void TMemoSource::noteTextChanged() {
    emit textChanged();
    if (IsAttached()) {
        emit view_->shownTextChanged();
    }
}

void TMemoSource::renewDocument() {
    static quint64 next = 0;
    const quint64 ended = std::exchange(documentId_, ++next);
    if (ended != 0) {
        emit documentEnded(ended);
    }
}

void TMemoSource::announceEdit() {
    if (IsAttached()) {
        // The view's next look at the content finds it already told.
        view_->lastLength_ = view_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    }
    noteTextChanged();
}

void TMemoSource::afterEdit() {
    announceEdit();
    checkModified();
    if (IsAttached()) {
        view_->noteLines();
    }
    afterMove();
}

void TMemoSource::checkModified() {
    const bool modified = IsModified();
    if (modified == lastModified_) {
        return;
    }
    lastModified_ = modified;
    emit modifiedChanged(modified);
    if (IsAttached()) {
        emit view_->stateChanged(kModifiedChanged);
    }
}

void TMemoSource::keepCaret(int line, int column, int firstVisible) {
    savedLine_ = line;
    savedColumn_ = column;
    savedFirstVisible_ = firstVisible;
    if (hidden_) {
        const Spot caret = spotAt(line, column);
        const auto send = [this](unsigned int msg, unsigned long w, long l) {
            hidden_->SendScintilla(msg, w, l);
        };
        send(QsciScintillaBase::SCI_SETEMPTYSELECTION, static_cast<unsigned long>(caret.pos), 0);
        send(QsciScintillaBase::SCI_SETSELECTIONNCARETVIRTUALSPACE, 0, caret.virt);
        send(QsciScintillaBase::SCI_SETSELECTIONNANCHORVIRTUALSPACE, 0, caret.virt);
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

void TMemoSource::InsertText(const QString& text) {
    const QByteArray bytes = PrepareInsertion(text, lineBreak_);
    if (bytes.isEmpty()) {
        return;
    }
    // A marked block is left alone: the text goes in at the caret and the block is unmarked.
    const Spot caret = caretSpot();
    long pos = caret.pos;
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    if (caret.virt > 0) {
        replaceRange(pos, pos, QByteArray(caret.virt, ' '));
        pos += caret.virt;
    }
    replaceRange(pos, pos, bytes);
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    moveCaret({pos + bytes.size(), 0});
    afterEdit();
}

void TMemoSource::InsertLineBreak() {
    const Spot caret = caretSpot();
    const QByteArray eol = LineBreakBytes(lineBreak_);
    if (IsOverwrite()) {
        // Overwrite mode splits nothing: the caret goes to column 0 of the next line. On the
        // last line there is no next line, so one is added at the end of the document.
        const long line = lineOf(caret.pos);
        if (line + 1 >= LineCount()) {
            const long end = sci(QsciScintillaBase::SCI_GETLENGTH);
            sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
            replaceRange(end, end, eol);
            sci(QsciScintillaBase::SCI_ENDUNDOACTION);
        }
        moveCaret({lineStart(line + 1), 0});
        afterEdit();
        return;
    }
    SplitLine();
}

void TMemoSource::SplitLine() {
    const Spot caret = caretSpot();
    const QByteArray eol = LineBreakBytes(lineBreak_);
    // Splitting beyond the line end adds no trailing spaces.
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    replaceRange(caret.pos, caret.pos, eol);
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    moveCaret({caret.pos + eol.size(), 0});
    afterEdit();
}

void TMemoSource::InsertTab() {
    const int column = CaretColumn();
    InsertText(QString(kTabSpaces - column % kTabSpaces, u' '));
}

void TMemoSource::Undo() {
    sci(QsciScintillaBase::SCI_UNDO);
    afterEdit();
}

void TMemoSource::BeginUndoGroup() {
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
}

void TMemoSource::EndUndoGroup() {
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
}

void TMemoSource::Redo() {
    sci(QsciScintillaBase::SCI_REDO);
    afterEdit();
}

void TMemoSource::CutToClipboard() {
    if (!HasBlock()) {
        return;
    }
    sci(QsciScintillaBase::SCI_CUT);
    afterEdit();
}

void TMemoSource::CopyToClipboard() {
    if (!HasBlock()) {
        return;
    }
    sci(QsciScintillaBase::SCI_COPY);
}

void TMemoSource::PasteFromClipboard() {
    sci(QsciScintillaBase::SCI_PASTE);
    afterEdit();
}

void TMemoSource::DeleteBlock() {
    if (!HasBlock()) {
        return;
    }
    sci(QsciScintillaBase::SCI_CLEAR);
    afterEdit();
}

void TMemoSource::SelectAll() {
    // The whole text marked, the caret at its end.
    select({0, 0}, {sci(QsciScintillaBase::SCI_GETLENGTH), 0});
    afterMove();
}

void TMemoSource::ClearAll() {
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    sci(QsciScintillaBase::SCI_CLEARALL);
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    moveCaret({0, 0});
    afterEdit();
}

void TMemoSource::ConvertLineBreaks(LineBreak lineBreak) {
    const int line = CaretLine();
    const int column = CaretColumn();
    lineBreak_ = lineBreak;
    sci(QsciScintillaBase::SCI_SETEOLMODE, static_cast<unsigned long>(eolMode(lineBreak_)));
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    sci(QsciScintillaBase::SCI_CONVERTEOLS, static_cast<unsigned long>(eolMode(lineBreak_)));
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    moveCaret(spotAt(line, column));
    afterEdit();
}

void TMemoSource::SetText(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    replaceRange(0, sci(QsciScintillaBase::SCI_GETLENGTH), bytes);
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    moveCaret({0, 0});
    afterEdit();
}

// ---------------------------------------------------------------------------------------------
// The caret and the block

void TMemoSource::CaretLeft() {
    Spot caret = caretSpot();
    if (caret.virt > 0) {
        --caret.virt;
    } else if (caret.pos > lineStart(lineOf(caret.pos))) {
        caret.pos =
            sci(QsciScintillaBase::SCI_POSITIONBEFORE, static_cast<unsigned long>(caret.pos));
    }
    moveCaret(caret);
    afterMove();
}

void TMemoSource::CaretRight() {
    Spot caret = caretSpot();
    if (caret.virt > 0 || caret.pos >= lineEnd(lineOf(caret.pos))) {
        ++caret.virt;  // on into the space beyond the line end
    } else {
        caret.pos =
            sci(QsciScintillaBase::SCI_POSITIONAFTER, static_cast<unsigned long>(caret.pos));
    }
    moveCaret(caret);
    afterMove();
}

void TMemoSource::CaretUp() {
    SetCaret(CaretLine() - 1, CaretColumn());
}
void TMemoSource::CaretDown() {
    SetCaret(CaretLine() + 1, CaretColumn());
}

void TMemoSource::CaretToBlockStart() {
    if (!HasBlock()) {
        return;
    }
    // The block stays marked; the caret goes to its start.
    const Spot a = anchorSpot(), c = caretSpot();
    select(std::max(a, c), std::min(a, c));
    afterMove();
}

void TMemoSource::CaretToBlockEnd() {
    if (!HasBlock()) {
        return;
    }
    const Spot a = anchorSpot(), c = caretSpot();
    select(std::min(a, c), std::max(a, c));
    afterMove();
}

int TMemoSource::CaretLine() const {
    return static_cast<int>(lineOf(caretSpot().pos));
}
int TMemoSource::CaretColumn() const {
    return columnOf(caretSpot());
}

void TMemoSource::SetCaretLine(int line) {
    SetCaret(line, CaretColumn());
}

void TMemoSource::SetCaret(int line, int column) {
    moveCaret(spotAt(std::max(line, 0), column));
    afterMove();
}

bool TMemoSource::HasBlock() const {
    return anchorSpot() != caretSpot();
}
int TMemoSource::AnchorLine() const {
    return static_cast<int>(lineOf(anchorSpot().pos));
}
int TMemoSource::AnchorColumn() const {
    return columnOf(anchorSpot());
}

void TMemoSource::SetBlock(int line1, int col1, int line2, int col2) {
    select(spotAt(line1, col1), spotAt(line2, col2));
    afterMove();
}

QString TMemoSource::BlockText() const {
    const Spot a = anchorSpot(), c = caretSpot();
    const long from = std::min(a.pos, c.pos), to = std::max(a.pos, c.pos);
    if (to <= from) {
        return {};
    }
    const char* p = rangePointer(from, to - from);
    return p ? QString::fromUtf8(p, to - from) : QString();
}

// ---------------------------------------------------------------------------------------------
// The text

int TMemoSource::LineCount() const {
    return static_cast<int>(sci(QsciScintillaBase::SCI_GETLINECOUNT));
}

QString TMemoSource::LineText(int line) const {
    if (line < 0 || line >= LineCount()) {
        return {};
    }
    const long from = lineStart(line), to = lineEnd(line);
    if (to <= from) {
        return {};
    }
    const char* p = rangePointer(from, to - from);
    return QString::fromUtf8(p, to - from);
}

QString TMemoSource::Text() const {
    return QString::fromUtf8(Utf8());
}
QStringList TMemoSource::Lines() const {
    return SplitLines(Text());
}

void TMemoSource::LoadUtf8(const QByteArray& utf8, LineBreak newBreaks) {
    LongLineFinder longLines(kLongLine);
    longLines.Feed(utf8);
    BeginLoad(utf8.size(), newBreaks, longLines.Found());
    AppendLoaded(utf8);
    EndLoad();
}

void TMemoSource::BeginLoad(qsizetype size, LineBreak newBreaks, bool longLines) {
    pendingAt_ = -1;  // the edits of the text going are of no interest any more
    loading_ = true;
    renewDocument();
    lineBreak_ = newBreaks;
    prepareEngine(*engine());
    sci(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    sci(QsciScintillaBase::SCI_CLEARALL);
    // The new text starts without a character index (see singleByteLine).
    while ((sci(QsciScintillaBase::SCI_GETLINECHARACTERINDEX) &
            QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16) != 0) {
        sci(QsciScintillaBase::SCI_RELEASELINECHARACTERINDEX,
            QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
    }
    // Room for edits beyond the text itself: when the buffer is full, the first insertion
    // grows it by a sixth of its size, copying the text and its styles into new memory (over
    // 100 ms on a 20 MB page). A little slack keeps that out of the first key or tag press;
    // the text and its styles each get it, so it stays small beside a large page (256 KB is
    // thousands of tags).
    const qsizetype slack = std::clamp<qsizetype>(size / 64, 4096, 1 << 18);
    sci(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(size + slack));
    // A text with long lines gets its character index now: kept up as the text goes in, it
    // costs no more than made afterwards, and needs no copy of a line of megabytes.
    if (longLines) {
        sci(QsciScintillaBase::SCI_ALLOCATELINECHARACTERINDEX,
            QsciScintillaBase::SC_LINECHARACTERINDEX_UTF16);
        WidenPositionCache(*engine());
    }
}

void TMemoSource::AppendLoaded(QByteArrayView bytes) {
    if (!bytes.isEmpty()) {
        engine()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                                static_cast<uintptr_t>(bytes.size()), bytes.data());
    }
}

void TMemoSource::EndLoad() {
    loading_ = false;
    applyEditMask();
    sci(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    sci(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    moveCaret({0, 0});
    sci(QsciScintillaBase::SCI_SETFIRSTVISIBLELINE, 0UL);
    ownModified_ = false;
    sci(QsciScintillaBase::SCI_SETSAVEPOINT);
    // No scrolling to the caret: it stands at the top, and measuring a line of megabytes for
    // it would cost as much as painting it.
    announceEdit();
    checkModified();
    if (IsAttached()) {
        view_->noteLines();
        view_->noteCaret();
    }
}

void TMemoSource::ReloadUtf8(const QByteArray& utf8, LineBreak newBreaks) {
    const int line = CaretLine();
    // No edit reports: the text becomes its file's again, which is where a journal of it
    // starts anew.
    FlushEdits();
    loading_ = true;
    applyEditMask();
    sci(QsciScintillaBase::SCI_BEGINUNDOACTION);
    replaceRange(0, sci(QsciScintillaBase::SCI_GETLENGTH), utf8);
    sci(QsciScintillaBase::SCI_ENDUNDOACTION);
    loading_ = false;
    applyEditMask();
    lineBreak_ = newBreaks;
    sci(QsciScintillaBase::SCI_SETEOLMODE, static_cast<unsigned long>(eolMode(lineBreak_)));
    moveCaret(spotAt(std::min(line, LineCount() - 1), 0));
    afterEdit();
    SetModified(false);
}

QByteArray TMemoSource::Utf8() const {
    return Utf8View().toByteArray();
}

qsizetype TMemoSource::Utf8Length() const {
    return sci(QsciScintillaBase::SCI_GETLENGTH);
}

QByteArrayView TMemoSource::Utf8View() const {
    const long length = sci(QsciScintillaBase::SCI_GETLENGTH);
    const auto* p = static_cast<const char*>(
        engine()->SendScintillaPtrResult(QsciScintillaBase::SCI_GETCHARACTERPOINTER));
    return {p, length};
}

LineBreak TMemoSource::NewLineBreak() const {
    return lineBreak_;
}

void TMemoSource::AppendUntracked(qsizetype front, QByteArrayView utf8, qsizetype back) {
    sci(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 0UL);
    long length = sci(QsciScintillaBase::SCI_GETLENGTH);
    const long chop = static_cast<long>(std::clamp<qsizetype>(back, 0, length));
    if (chop > 0) {
        length -= chop;
        sci(QsciScintillaBase::SCI_DELETERANGE, static_cast<unsigned long>(length), chop);
    }
    const long drop = static_cast<long>(std::clamp<qsizetype>(front, 0, length));
    if (drop > 0) {
        sci(QsciScintillaBase::SCI_DELETERANGE, 0UL, drop);
    }
    if (!utf8.isEmpty()) {
        engine()->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT,
                                static_cast<uintptr_t>(utf8.size()), utf8.data());
    }
    sci(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
    sci(QsciScintillaBase::SCI_SETUNDOCOLLECTION, 1UL);
    moveCaret({sci(QsciScintillaBase::SCI_GETLENGTH), 0});
    afterEdit();
}

void TMemoSource::Reserve(qsizetype bytes) {
    sci(QsciScintillaBase::SCI_ALLOCATE, static_cast<unsigned long>(std::max<qsizetype>(bytes, 0)));
}

bool TMemoSource::IsOverwrite() const {
    // The mode is the editor's: it applies to whichever buffer is edited.
    if (view_) {
        return view_->SendScintilla(QsciScintillaBase::SCI_GETOVERTYPE) != 0;
    }
    return sci(QsciScintillaBase::SCI_GETOVERTYPE) != 0;
}

// ---------------------------------------------------------------------------------------------
// The modified flag

void TMemoSource::SetModified(bool modified) {
    if (modified) {
        ownModified_ = true;
    } else {
        ownModified_ = false;
        sci(QsciScintillaBase::SCI_SETSAVEPOINT);
    }
    checkModified();
}

bool TMemoSource::IsModified() const {
    if (!displayed_ && !IsAttached()) {
        return ownModified_;  // an empty document that nothing has touched
    }
    return ownModified_ || sci(QsciScintillaBase::SCI_GETMODIFY) != 0;
}

// ---------------------------------------------------------------------------------------------
// Colouring rules and moving documents between slots

void TMemoSource::SetParser(SyntaxParser parser) {
    parser_ = parser;
    if (IsAttached()) {
        view_->attach(this, true);
    }
}

void TMemoSource::SwapDocument(TMemoSource& other) {
    if (&other == this) {
        return;
    }
    TMemoSource* attached = IsAttached() ? this : other.IsAttached() ? &other : nullptr;
    if (attached) {
        // Keep the shown buffer's caret where the swap can carry it.
        attached->keepCaret(
            attached->CaretLine(), attached->CaretColumn(),
            static_cast<int>(view_->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE)));
        view_->source_ = nullptr;
    }
    FlushEdits();  // reported as edits of the buffer that holds them now
    other.FlushEdits();
    std::swap(doc_, other.doc_);
    std::swap(textOnly_, other.textOnly_);
    std::swap(textDoc_, other.textDoc_);
    std::swap(documentId_, other.documentId_);
    std::swap(hidden_, other.hidden_);
    std::swap(displayed_, other.displayed_);
    std::swap(lexedBy_, other.lexedBy_);
    std::swap(ownModified_, other.ownModified_);
    std::swap(lineBreak_, other.lineBreak_);
    std::swap(savedLine_, other.savedLine_);
    std::swap(savedColumn_, other.savedColumn_);
    std::swap(savedFirstVisible_, other.savedFirstVisible_);
    std::swap(search_.scopeStart, other.search_.scopeStart);
    std::swap(search_.scopeEnd, other.search_.scopeEnd);
    // The hidden editors changed owners: their signals must reach the new one.
    for (TMemoSource* s : {this, &other}) {
        if (s->hidden_) {
            s->connectHidden();
        }
    }
    if (attached) {
        view_->attach(attached, true);
    }
    applyEditMask();
    other.applyEditMask();
    checkModified();
    other.checkModified();
}

// ---------------------------------------------------------------------------------------------
// The word a search offers first

QString TMemoSource::WordAtCaret() const {
    if (HasBlock()) {
        return AnchorLine() == CaretLine() ? BlockText() : QString();
    }
    const auto pos = static_cast<unsigned long>(caretSpot().pos);
    const long from = sci(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, 1);
    const long to = sci(QsciScintillaBase::SCI_WORDENDPOSITION, pos, 1);
    if (to <= from) {
        return {};
    }
    const char* p = rangePointer(from, to - from);
    return p ? QString::fromUtf8(p, to - from) : QString();
}

}  // namespace tw
