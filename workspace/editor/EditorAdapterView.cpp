// The editor view DCMemo1 (TDCMemo): which buffer it shows, its look, and the state signals
// the status bar follows.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QShowEvent>

#include <Qsci/qscilexer.h>
#include <Qsci/qsciprinter.h>  // the view owns its printer

#include <algorithm>
#include <utility>

#include "workspace/editor/EditorAdapter.h"

namespace tw {

namespace {
constexpr int kNumbersMargin = 0;   // line numbers, leftmost
constexpr int kGutterMargin = 1;    // the gutter strip
constexpr int kGutterLine = 2;      // the thin line at the gutter's right edge
constexpr int kFindingsMargin = 3;  // the checker's findings, next to the text
constexpr int kFindingsWidth = 14;
constexpr int kFindingsMask = (1 << 20) | (1 << 21);  // the markers of FindingMarkers.h
constexpr int kGutterWidth = 16;
constexpr int kGutterLineWidth = 1;
constexpr int kLexerSlots = 8;

// QScintilla's accessibility support counts the characters from the start of the document on
// every caret move once an accessible object exists for the editor, and Qt creates one as
// soon as the editor is shown. While no assistive technology is listening, the view gets a
// plain accessible object instead, so that caret moves cost the same on every document size.
//
// Qt keeps the object it got for a widget, and switches accessibility on only once the
// accessibility bus has answered, which may be after the window is shown, or when a screen
// reader starts later. So the plain objects handed out are remembered, and dropped when
// assistive technology becomes active: the next query then gets QScintilla's object with the
// text interface a screen reader reads the document through.
// Kept for the life of the program (views may outlive static destruction).
QHash<QObject*, QAccessibleInterface*>& PlainViews() {
    static auto* views = new QHash<QObject*, QAccessibleInterface*>;
    return *views;
}

// Whether assistive technology is active, as last announced to the observer below (the
// platform announces it right after it switches accessibility on or off).
bool& AnnouncedActive() {
    static bool active = false;
    return active;
}

QAccessibleInterface* PlainAccessibleView(const QString& className, QObject* object) {
    if (className != QLatin1String("tw::TDCMemo") || !object->isWidgetType() ||
        QAccessible::isActive() || AnnouncedActive()) {
        return nullptr;
    }
    auto* plain = new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::EditableText);
    if (!PlainViews().contains(object)) {
        QObject::connect(object, &QObject::destroyed, [object] { PlainViews().remove(object); });
    }
    PlainViews().insert(object, plain);
    return plain;
}

class DropPlainViewsOnActivation final : public QAccessible::ActivationObserver {
  public:
    void accessibilityActiveChanged(bool active) override {
        AnnouncedActive() = active;
        if (!active) {
            return;
        }
        const QHash<QObject*, QAccessibleInterface*> views = std::exchange(PlainViews(), {});
        for (auto it = views.begin(); it != views.end(); ++it) {
            // Qt's cache answers with the object it keeps for the view.
            QAccessibleInterface* kept = QAccessible::queryAccessibleInterface(it.key());
            if (kept != it.value()) {
                continue;
            }
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(kept));
            // A screen reader already in the editor learns of the object it now has.
            auto* view = static_cast<QWidget*>(it.key());
            if (view->hasFocus()) {
                QAccessibleEvent focus(view, QAccessible::Focus);
                QAccessible::updateAccessibility(&focus);
            }
        }
    }
};
}  // namespace

TDCMemo::TDCMemo(QWidget* parent) : QsciScintilla(parent) {
    static const bool factoryInstalled = [] {
        // Installed after QScintilla's own factory, so it is asked first.
        QAccessible::installFactory(PlainAccessibleView);
        // Lives until the program ends; Qt keeps only a pointer to it.
        static DropPlainViewsOnActivation observer;
        QAccessible::installActivationObserver(&observer);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setObjectName(QStringLiteral("DCMemo1"));
    font_ = QFont(QStringLiteral("Courier New"));
    font_.setStyleHint(QFont::TypeWriter);
    font_.setPixelSize(13);

    setUtf8(true);
    setAutoIndent(false);
    setTabWidth(8);
    setIndentationsUseTabs(false);
    SendScintilla(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE | SCVS_RECTANGULARSELECTION);
    SendScintilla(SCI_SETCURSOR, static_cast<unsigned long>(SC_CURSORNORMAL));  // I-beam
    SendScintilla(SCI_SETHSCROLLBAR, 1UL);
    SendScintilla(SCI_SETSCROLLWIDTHTRACKING, 1UL);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Huge files and very long lines: keep the layout of the page shown, and colour what comes
    // into view in idle time rather than inside a paint (a line of megabytes would otherwise
    // block the window). Text below the view is coloured when it is scrolled to, so an edit
    // near the top of a huge file does not restyle the rest of it.
    SendScintilla(SCI_SETLAYOUTCACHE, static_cast<unsigned long>(SC_CACHE_PAGE));
    SendScintilla(SCI_SETIDLESTYLING, static_cast<unsigned long>(SC_IDLESTYLING_TOVISIBLE));
    // The widths of short runs of text are remembered (1 024 runs); a view that shows a page
    // with long lines remembers more (see WidenPositionCache).

    // QsciScintilla answers every caret move or repaint with a column count from the start of
    // the caret's line (for its cursorPositionChanged signal and brace matching, neither of
    // which is used here): on a page of megabytes on one line that is tens of milliseconds for
    // each key. The view reports the caret itself, from a per-line character index.
    disconnect(this, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(handleUpdateUI(int)));
    connect(this, &QsciScintillaBase::SCN_UPDATEUI, this, [this](int updated) {
        if (updated & SC_UPDATE_CONTENT) {
            noteContent();
        }
        noteCaret();
        noteOvertype();
        noteLines();
    });
    connect(this, &QsciScintillaBase::SCN_CHARADDED, this, &TDCMemo::charAdded);
    connect(this, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char*, int length, int, int, int, int, int, int) {
                if (source_) {
                    source_->noteModification(this, position, type, length);
                }
            });
    connect(this, &QsciScintillaBase::SCN_DWELLSTART, this, &TDCMemo::dwellStart);
    connect(this, &QsciScintillaBase::SCN_DWELLEND, this,
            [this](int, int, int) { emit dwellEnd(); });
    connect(this, &QsciScintilla::modificationChanged, this, [this](bool) {
        if (source_) {
            source_->checkModified();
        }
    });
    connect(this, &QsciScintilla::marginClicked, this,
            [this](int, int line, Qt::KeyboardModifiers) { emit clickGutter(line); });
    applyLook();
    SetHorzMaxPos(horzMaxPos_);
    lastOvertype_ = SendScintilla(SCI_GETOVERTYPE) != 0;
}

TDCMemo::~TDCMemo() {
    if (source_) {
        source_->keepCaret(source_->CaretLine(), source_->CaretColumn(), 0);
        source_ = nullptr;
    }
    TMemoSource::leaveTextOnly(*this);
}

void TDCMemo::AttachSource(TMemoSource* source) {
    attach(source, false);
}

void TDCMemo::attach(TMemoSource* source, bool force) {
    if (!source) {
        return;
    }
    if (source == source_ && !force) {
        emit stateChanged(kAllChanges);
        return;
    }
    if (!source->view_) {
        // A buffer made without a view (collecting text before any window showed it) belongs
        // to the first view that shows it.
        source->view_ = this;
    }
    if (source_ && source_ != source) {
        // The buffer going out of view keeps its caret and scroll position.
        source_->keepCaret(source_->CaretLine(), source_->CaretColumn(),
                           static_cast<int>(SendScintilla(SCI_GETFIRSTVISIBLELINE)));
    }
    QsciLexer* const rules = LexerFor(source->parser_);
    if (rules && rules == source->lexedBy_) {
        // The document already holds these rules (language, keywords, properties) and the
        // colours they gave its text. Setting a lexer colours the whole document shown at
        // that moment again (half a second on a 20 MB page), so the view takes the rules'
        // styles while showing an empty document; the page then keeps its colouring and
        // only what changes is coloured again, as it comes into view.
        if (lexer() != rules) {
            QsciDocument blank;
            TMemoSource::leaveTextOnly(*this);
            setDocument(blank);
            setLexer(rules);
            source->showIn(*this);
        } else {
            source->showIn(*this);
        }
        rules->refreshProperties();  // settings changed meanwhile reach this document too
        source->prepareEngine(*this);
    } else {
        source->showIn(*this);
        source->prepareEngine(*this);
        setLexer(rules);
        source->lexedBy_ = rules;
    }
    source->displayed_ = true;
    TMemoSource* const previous = std::exchange(source_, source);
    if (previous && previous != source) {
        previous->applyEditMask();  // its hidden editor works on it from now on
    }
    source->applyEditMask();
    applyLook();

    if (source->hidden_) {
        // The hidden editor has been working on this buffer: take over its caret and block.
        const auto h = [&](unsigned int msg) {
            return source->hidden_->SendScintilla(msg, 0UL, 0L);
        };
        const long caret = h(SCI_GETSELECTIONNCARET), anchor = h(SCI_GETSELECTIONNANCHOR);
        const long cv = h(SCI_GETSELECTIONNCARETVIRTUALSPACE);
        const long av = h(SCI_GETSELECTIONNANCHORVIRTUALSPACE);
        source->select({anchor, av}, {caret, cv});
    } else {
        source->moveCaret(source->spotAt(source->savedLine_, source->savedColumn_));
    }
    SendScintilla(SCI_SETFIRSTVISIBLELINE, static_cast<unsigned long>(source->savedFirstVisible_));
    scrollCaretSoon();

    lastLine_ = source->CaretLine();
    lastColumn_ = source->CaretColumn();
    lastOvertype_ = SendScintilla(SCI_GETOVERTYPE) != 0;
    lastLength_ = SendScintilla(SCI_GETLENGTH);  // a switch is not a change of the text
    inputSinceUpdate_ = false;
    source->checkModified();
    emit stateChanged(kAllChanges);
}

QFont TDCMemo::ScintillaFont() const {
    // Scintilla sizes fonts in points only.
    QFont f = font_;
    if (f.pixelSize() > 0) {
        const int dpi = logicalDpiY() > 0 ? logicalDpiY() : 96;
        f.setPointSizeF(f.pixelSize() * 72.0 / dpi);
    }
    return f;
}

QsciLexer* TDCMemo::LexerFor(SyntaxParser parser) {
    const int i = static_cast<int>(parser);
    if (parser == SyntaxParser::None || i < 0 || i >= kLexerSlots) {
        return nullptr;
    }
    if (!lexers_[i]) {
        lexers_[i] = CreateLexer(parser, ScintillaFont(), paper_, this);
    }
    return lexers_[i];
}

void TDCMemo::applyLook() {
    const QFont f = ScintillaFont();
    if (!lexer()) {
        // Scintilla's plain-text lexer marks the text as styled; without it every paint would
        // ask to style the document from its start again.
        SendScintilla(SCI_SETLEXER, static_cast<unsigned long>(SCLEX_NULL));
        // No colouring: the editor font and paper on the default style, copied to all styles.
        setColor(Qt::black);
        setPaper(paper_);
        setFont(f);
        SendScintilla(SCI_STYLESETFONT, static_cast<unsigned long>(STYLE_DEFAULT),
                      f.family().toUtf8().constData());
        SendScintilla(
            SCI_STYLESETSIZEFRACTIONAL, static_cast<unsigned long>(STYLE_DEFAULT),
            static_cast<long>(f.pointSizeF() * static_cast<int>(SC_FONT_SIZE_MULTIPLIER)));
        SendScintilla(SCI_STYLESETFORE, static_cast<unsigned long>(STYLE_DEFAULT),
                      QColor(Qt::black));
        SendScintilla(SCI_STYLESETBACK, static_cast<unsigned long>(STYLE_DEFAULT), paper_);
        SendScintilla(SCI_STYLECLEARALL);
    }
    applyMargins();
}

void TDCMemo::applyMargins() {
    setMargins(4);
    setMarginsFont(ScintillaFont());
    setMarginsForegroundColor(Qt::gray);
    setMarginsBackgroundColor(Qt::white);

    setMarginType(kNumbersMargin, NumberMargin);
    numberDigits_ = -1;  // sized again below, also to nothing when the numbers go off
    noteLines();
    setMarginType(kGutterMargin, SymbolMarginColor);
    setMarginBackgroundColor(kGutterMargin, gutterBrush_);
    setMarginWidth(kGutterMargin, drawGutter_ ? kGutterWidth : 0);
    setMarginType(kGutterLine, SymbolMarginColor);
    setMarginBackgroundColor(kGutterLine, gutterLine_);
    setMarginWidth(kGutterLine, drawGutter_ ? kGutterLineWidth : 0);
    for (int m = 0; m < 3; ++m) {
        setMarginMarkerMask(m, 0);
        setMarginSensitivity(m, true);
    }
    setMarginType(kFindingsMargin, SymbolMargin);
    setMarginMarkerMask(kFindingsMargin, kFindingsMask);
    setMarginWidth(kFindingsMargin, findingsMargin_ ? kFindingsWidth : 0);
    setMarginSensitivity(kFindingsMargin, true);
}

void TDCMemo::SetFindingsMargin(bool on) {
    findingsMargin_ = on;
    setMarginWidth(kFindingsMargin, on ? kFindingsWidth : 0);
}

void TDCMemo::SetEditorFont(const QFont& font) {
    font_ = font;
    for (int i = 0; i < kLexerSlots; ++i) {
        if (lexers_[i]) {
            ApplyLexerLook(lexers_[i], static_cast<SyntaxParser>(i), ScintillaFont(), paper_);
        }
    }
    applyLook();
    SetHorzMaxPos(horzMaxPos_);
}

void TDCMemo::SetColor(const QColor& background) {
    paper_ = background;
    for (int i = 0; i < kLexerSlots; ++i) {
        if (lexers_[i]) {
            ApplyLexerLook(lexers_[i], static_cast<SyntaxParser>(i), ScintillaFont(), paper_);
        }
    }
    applyLook();
}

void TDCMemo::SetDrawGutter(bool on) {
    drawGutter_ = on;
    applyMargins();
}

void TDCMemo::SetLineNumbers(bool on) {
    lineNumbers_ = on;
    applyMargins();
}

void TDCMemo::SetGutterBrushColor(const QColor& colour) {
    gutterBrush_ = colour;
    applyMargins();
}

void TDCMemo::SetGutterLineColor(const QColor& colour) {
    gutterLine_ = colour;
    applyMargins();
}

void TDCMemo::SetWordWrap(bool on) {
    wordWrap_ = on;
    setWrapMode(on ? WrapWord : WrapNone);
}

void TDCMemo::SetHorzMaxPos(int columns) {
    horzMaxPos_ = std::max(columns, 1);
    // Measuring a column loads the editor's font; a view not shown yet measures when it first
    // shows, so that the window can appear before the font is loaded.
    scrollWidthPending_ = !isVisible();
    if (scrollWidthPending_) {
        return;
    }
    const long column =
        SendScintilla(SCI_TEXTWIDTH, static_cast<unsigned long>(STYLE_DEFAULT), "W");
    SendScintilla(SCI_SETSCROLLWIDTH,
                  static_cast<unsigned long>(horzMaxPos_ * std::max(column, 1L)));
}

void TDCMemo::showEvent(QShowEvent* event) {
    QsciScintilla::showEvent(event);
    if (scrollWidthPending_) {
        SetHorzMaxPos(horzMaxPos_);
    }
}

void TDCMemo::noteCaret() {
    if (!source_) {
        return;
    }
    const int line = source_->CaretLine(), column = source_->CaretColumn();
    if (line != lastLine_ || column != lastColumn_) {
        lastLine_ = line;
        lastColumn_ = column;
        emit stateChanged(kCaretMoved);
    }
}

void TDCMemo::scrollCaretSoon() {
    if (scrollPending_) {
        return;
    }
    scrollPending_ = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            scrollPending_ = false;
            SendScintilla(SCI_SCROLLCARET);
        },
        Qt::QueuedConnection);
}

void TDCMemo::noteLines() {
    const int digits =
        lineNumbers_ ? std::max(4, static_cast<int>(QString::number(lines()).size())) : 0;
    if (digits != numberDigits_) {
        numberDigits_ = digits;
        if (digits > 0) {
            setMarginWidth(kNumbersMargin, QString(digits + 1, u'9'));
        } else {
            setMarginWidth(kNumbersMargin, 0);
        }
    }
}

void TDCMemo::noteOvertype() {
    const bool overtype = SendScintilla(SCI_GETOVERTYPE) != 0;
    if (overtype != lastOvertype_) {
        lastOvertype_ = overtype;
        emit stateChanged(kModeChanged);
    }
}

void TDCMemo::noteContent() {
    const bool input = std::exchange(inputSinceUpdate_, false);
    if (!source_) {
        return;
    }
    const long length = SendScintilla(SCI_GETLENGTH);
    if (input || length != lastLength_) {
        lastLength_ = length;
        source_->noteTextChanged();
    }
}

void TDCMemo::inputMethodEvent(QInputMethodEvent* event) {
    inputSinceUpdate_ = true;
    QsciScintilla::inputMethodEvent(event);
}

void TDCMemo::dropEvent(QDropEvent* event) {
    inputSinceUpdate_ = true;
    QsciScintilla::dropEvent(event);
}

void TDCMemo::contextMenuEvent(QContextMenuEvent* event) {
    inputSinceUpdate_ = true;  // its Undo, Cut, Paste and Delete edit the text
    QsciScintilla::contextMenuEvent(event);
}

namespace {

bool IsModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
           key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

constexpr Qt::KeyboardModifiers kChordModifiers =
    Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

Qt::KeyboardModifiers ModifierOfKey(int key) {
    switch (key) {
        case Qt::Key_Shift:
            return Qt::ShiftModifier;
        case Qt::Key_Control:
            return Qt::ControlModifier;
        case Qt::Key_Alt:
            return Qt::AltModifier;
        case Qt::Key_Meta:
            return Qt::MetaModifier;
        default:
            return Qt::NoModifier;
    }
}

}  // namespace

bool TDCMemo::worksCompletionList(const QKeyEvent& event) {
    if ((event.modifiers() & kChordModifiers) != Qt::NoModifier ||
        SendScintilla(SCI_AUTOCACTIVE) == 0) {
        return false;
    }
    switch (event.key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Escape:
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // Choosing; with nothing chosen the key does what it does without the list.
            return SendScintilla(SCI_AUTOCGETCURRENT) >= 0;
        default:
            return false;
    }
}

bool TDCMemo::mayHoldForQuietKey(const QKeyEvent& event) const {
    const Qt::KeyboardModifiers held =
        (event.modifiers() & kChordModifiers) | ModifierOfKey(event.key());
    if (held == Qt::NoModifier) {
        return false;
    }
    return std::any_of(quietKeys_.begin(), quietKeys_.end(), [held](QKeyCombination quiet) {
        return (quiet.keyboardModifiers() & held) == held;
    });
}

void TDCMemo::pressHeldModifier() {
    if (modifierHeld_) {
        modifierHeld_ = false;
        emit keyDown();
    }
}

bool TDCMemo::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride && modifierHeld_) {
        // The key pressed with the held modifier: a quiet key's shortcut leaves the modifier
        // uncounted; any other key makes it count, before the key's own work (a Save that
        // follows clears the mark as it would have).
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (!IsModifierKey(key->key())) {
            const QKeyCombination combination(key->modifiers() & kChordModifiers,
                                              static_cast<Qt::Key>(key->key()));
            if (quietKeys_.contains(combination)) {
                modifierHeld_ = false;
            } else {
                pressHeldModifier();
            }
        }
    }
    return QsciScintilla::event(event);
}

void TDCMemo::keyPressEvent(QKeyEvent* event) {
    inputSinceUpdate_ = true;
    if (IsModifierKey(event->key())) {
        // A modifier counts once it is clear that it was not held for a quiet key: at the
        // next key, at its release, or when the editor loses the focus.
        if (!(modifierHeld_ && event->isAutoRepeat())) {
            const bool held = mayHoldForQuietKey(*event);
            if (!held) {
                modifierHeld_ = false;
                emit keyDown();
            } else {
                modifierHeld_ = true;
            }
        }
    } else {
        modifierHeld_ = false;
        if (!worksCompletionList(*event)) {
            emit keyDown();
        }
    }
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            if (caretXStale_) {
                SendScintilla(SCI_CHOOSECARETX);
                caretXStale_ = false;
            }
            break;
        default:
            break;
    }
    if (!keyTaker_ || !keyTaker_(*event)) {
        QsciScintilla::keyPressEvent(event);
    }
    noteOvertype();
    noteCaret();
}

void TDCMemo::keyReleaseEvent(QKeyEvent* event) {
    if (IsModifierKey(event->key()) && !event->isAutoRepeat()) {
        pressHeldModifier();
    }
    QsciScintilla::keyReleaseEvent(event);
}

void TDCMemo::focusOutEvent(QFocusEvent* event) {
    pressHeldModifier();
    QsciScintilla::focusOutEvent(event);
}

void TDCMemo::mousePressEvent(QMouseEvent* event) {
    inputSinceUpdate_ = true;  // a middle click pastes the selection
    modifierHeld_ = false;     // the press counts anyway
    emit mouseDown();
    caretXStale_ = false;
    QsciScintilla::mousePressEvent(event);
    noteCaret();
}

}  // namespace tw
