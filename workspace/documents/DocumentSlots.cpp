/*
 * Keeps four document records beside four fixed buffers and one tab bar, and shows one slot at a
 * time through the shared view. Tab changes the program makes itself run inside a QuietTabs guard,
 * so the currentChanged handler only recolours the tabs then and leaves slot selection to the
 * caller (Activate, OpenNewDocument, CloseDocument). Closing a document bubbles its emptied slot
 * to the end by exchanging neighbours, so the open documents keep the first slots in tab order.
 * Record changes go out through fileHeld and documentClosed, sent after the record is updated, and
 * buffer edits reach listeners as slot-indexed textChanged and modifiedChanged.
 */
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/Documents.h"

#include <QColor>
#include <QEvent>
#include <QFileInfo>
#include <QFont>
#include <QPalette>
#include <QTabBar>

#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {

namespace {

const QColor kNavy(0x00, 0x00, 0x80);

// Holds off the tab change handler while the program itself adds, removes or picks tabs.
class QuietTabs {
  public:
    // A counter rather than a flag lets guards nest: the handler stays quiet until the outermost
    // guard is destroyed.
    explicit QuietTabs(int& depth) : depth_(depth) { ++depth_; }
    ~QuietTabs() { --depth_; }
    QuietTabs(const QuietTabs&) = delete;
    QuietTabs& operator=(const QuietTabs&) = delete;

  private:
    int& depth_;
};

// The document tab control: white, tabs at the bottom edge, hot-tracking, navy "MS Sans
// Serif" 11 pixels high for the active tab and the window text colour for the others, no
// tool tips (the file name goes to the status bar instead).
void StyleTabBar(QTabBar& tabs) {
    tabs.setObjectName(QStringLiteral("Tab95Control1"));
    tabs.setShape(QTabBar::RoundedSouth);
    tabs.setMouseTracking(true);
    // With hover on, the bar sends HoverMove as well as MouseMove, and eventFilter turns both into
    // a status bar update.
    tabs.setAttribute(Qt::WA_Hover, true);
    tabs.setAutoFillBackground(true);
    QPalette palette = tabs.palette();
    palette.setColor(QPalette::Window, Qt::white);
    palette.setColor(QPalette::Base, Qt::white);
    tabs.setPalette(palette);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    tabs.setFont(font);
    tabs.setExpanding(false);
}

void ColourTabs(QTabBar& tabs) {
    for (int i = 0; i < tabs.count(); ++i) {
        // An invalid QColor() gives a tab back the bar's default text colour, so only the current
        // tab stays navy after each change.
        tabs.setTabTextColor(i, i == tabs.currentIndex() ? kNavy : QColor());
        tabs.setTabToolTip(i, QString());
    }
}

}  // namespace

TDocumentSlots::TDocumentSlots(TDCMemo& view, std::array<TMemoSource*, kSlots> sources,
                               QTabBar& tabs, TStatusBar& statusBar, QObject* parent)
    : QObject(parent), view_(view), sources_(sources), tabs_(tabs), statusBar_(statusBar) {
    // Each lambda captures its slot index by value, so a buffer's signals keep that index even
    // after exchangeSlots moves documents between buffers.
    for (int i = 0; i < kSlots; ++i) {
        TMemoSource* buffer = sources_[static_cast<size_t>(i)];
        record(i).buffer_ = buffer;
        // The buffers stay in their slots (documents move between them), so a buffer's news
        // is its slot's.
        connect(buffer, &TMemoSource::textChanged, this, [this, i] { emit textChanged(i); });
        connect(buffer, &TMemoSource::modifiedChanged, this,
                [this, i](bool modified) { emit modifiedChanged(i, modified); });
    }
    StyleTabBar(tabs_);
    {
        QuietTabs quiet(quietTabs_);
        // Any tabs already on the bar are removed and one Untitled tab is added under the guard,
        // so none of this counts as the user picking a tab.
        while (tabs_.count() > 0) {
            tabs_.removeTab(tabs_.count() - 1);
        }
        tabs_.addTab(kUntitled);
        tabs_.setCurrentIndex(0);
    }
    ColourTabs(tabs_);
    // At start the view shows the first slot; ActiveFileName stays empty (never saved).
    if (!view_.MemoSource()) {
        view_.AttachSource(Source(0));
    }
    // The filter goes on once the tabs exist: mouse moves over the bar update the message panel
    // and tool tips are swallowed.
    tabs_.installEventFilter(this);
    connect(&tabs_, &QTabBar::currentChanged, this, &TDocumentSlots::Tab95Control1Change);
    connect(&view_, &TDCMemo::stateChanged, this, &TDocumentSlots::DCMemo1StateChange);
    connect(&view_, &TDCMemo::keyDown, this, &TDocumentSlots::dcmemo1KeyDown);
    connect(&view_, &TDCMemo::mouseDown, this, &TDocumentSlots::dcmemo1MouseDown);
}

int TDocumentSlots::TabCount() const {
    return tabs_.count();
}

int TDocumentSlots::ActiveTab() const {
    return tabs_.currentIndex();
}

QString TDocumentSlots::TabCaption(int i) const {
    return tabs_.tabText(i);
}

void TDocumentSlots::SetTabCaption(int i, const QString& caption) {
    tabs_.setTabText(i, caption);
}

// The new tab becomes current under the guard, so no slot is selected here; OpenNewDocument
// selects it after naming it.
int TDocumentSlots::AppendTab(const QString& caption) {
    QuietTabs quiet(quietTabs_);
    const int index = tabs_.addTab(caption);
    tabs_.setCurrentIndex(index);
    ColourTabs(tabs_);
    return index;
}

// Removing the current tab makes the bar pick another current index; the guard keeps that from
// selecting a slot, which CloseDocument does itself through Activate(0).
void TDocumentSlots::DeleteTab(int i) {
    QuietTabs quiet(quietTabs_);
    tabs_.removeTab(i);
    ColourTabs(tabs_);
}

void TDocumentSlots::SetActiveTab(int i) {
    QuietTabs quiet(quietTabs_);
    tabs_.setCurrentIndex(i);
    ColourTabs(tabs_);
}

TMemoSource* TDocumentSlots::ActiveSource() const {
    return view_.MemoSource();
}

LineBreak TDocument::LineBreaks() const {
    return buffer_->NewLineBreak();
}

// Only UTF-8 with a mark and the two UTF-16 kinds count; plain UTF-8 and any other kind report no
// mark.
bool TDocument::HasByteOrderMark() const {
    return encoding_.kind == TextEncoding::Kind::Utf8Bom ||
           encoding_.kind == TextEncoding::Kind::Utf16LE ||
           encoding_.kind == TextEncoding::Kind::Utf16BE;
}

// Reads the records, not the tabs, so there are four items even with fewer documents open; a free
// slot gives the name it last kept.
QStringList TDocumentSlots::TabHints() const {
    QStringList hints;
    hints.reserve(kSlots);
    for (const TDocument& document : records_) {
        hints << document.Path();
    }
    return hints;
}

void TDocumentSlots::SelectSlot(int i) {
    // ShowFormat reads ActiveTab, so the tab has to be changed before the slot is selected, as
    // Activate does.
    view_.AttachSource(Source(i));
    activeFileName_ = Document(i).Path();
    ShowFormat();
}

void TDocumentSlots::Activate(int i) {
    SetActiveTab(i);
    SelectSlot(i);
}

int TDocumentSlots::OpenNewDocument() {
    // Tabs and slots stay in step, so the tab count is the next free slot: three tabs give slot 3.
    if (TabCount() >= kSlots) {
        return -1;
    }
    // The new slot is free, so its buffer is empty; it keeps the colouring rules it last had.
    const int slot = AppendTab(kUntitled);
    NameSlot(slot, kUntitled);
    SelectSlot(slot);
    return slot;
}

void TDocumentSlots::CloseDocument(int closed) {
    // Read before the exchanges below move another document's name into this slot.
    const QString path = Document(closed).Path();
    EmptySlot(closed);
    // The later documents move down one slot, whole; the closed one's name ends as item 3.
    for (int j = closed + 1; j < kSlots; ++j) {
        exchangeSlots(j, j - 1);
    }
    // Leaves the last slot empty whatever the exchanges moved into it.
    EmptySlot(kSlots - 1);
    DeleteTab(closed);
    if (TabCount() > 0) {
        Activate(0);
    }
    // Sent last, so listeners find the records already shifted; `closed` is the index the document
    // had before.
    emit documentClosed(closed, path);
}

bool TDocumentSlots::Pristine() const {
    const TDocument& first = Document(0);
    return TabCount() == 1 && !first.HasFile() && !first.Buffer().IsModified() &&
           first.Buffer().Utf8View().isEmpty();
}

void TDocumentSlots::SetEncoding(int i, const TextEncoding& encoding) {
    record(i).encoding_ = encoding;
    ShowFormat();
}

void TDocumentSlots::ShowFormat() {
    const int active = ActiveTab();
    // No tab (index -1) leaves the status bar as it was.
    if (active < 0 || active >= kSlots) {
        return;
    }
    const TDocument& document = Document(active);
    statusBar_.SetDocumentFormat(document.Encoding().Describe(),
                                 DescribeLineBreak(document.LineBreaks()));
}

void TDocumentSlots::NameSlot(int i, const QString& hint) {
    // The kept disk state is dropped; the tab caption is left to the caller.
    record(i).path_ = hint;
    record(i).onDisk_.reset();
}

void TDocumentSlots::HoldFile(int i, const QString& path, const TextEncoding& encoding,
                              const std::optional<FileIdentity>& onDisk) {
    TDocument& document = record(i);
    document.path_ = path;
    document.encoding_ = encoding;
    document.onDisk_ = onDisk;
    SetTabCaption(i, QFileInfo(path).fileName());
    // Cleared after the record is filled, so modifiedChanged listeners find the new path and disk
    // state in place.
    Source(i)->SetModified(false);
    if (i == ActiveTab()) {
        activeFileName_ = path;
        ShowFormat();
    }
    emit fileHeld(i);
}

void TDocumentSlots::SetSlotParser(int slot, SyntaxParser parser) {
    TMemoSource* source = Source(slot);
    if (source->Parser() != parser) {
        source->SetParser(parser);
    }
}

void TDocumentSlots::EmptySlot(int i) {
    // Loading empty bytes with LF resets the text while the path stays, so a closed document's
    // name survives in TabHints.
    Source(i)->LoadUtf8(QByteArray(), LineBreak::LF);
    record(i).encoding_ = TextEncoding{};
    record(i).onDisk_.reset();
    if (i == ActiveTab()) {
        ShowFormat();
    }
}

void TDocumentSlots::exchangeSlots(int from, int to) {
    // Only contents move between the buffers; each buffer and each record's buffer_ stay in their
    // slot, matching the fixed indices set in the constructor.
    Source(to)->SwapDocument(*Source(from));
    TDocument& a = record(from);
    TDocument& b = record(to);
    std::swap(a.path_, b.path_);
    std::swap(a.encoding_, b.encoding_);
    std::swap(a.onDisk_, b.onDisk_);
}

void TDocumentSlots::ClearAllBuffers() {
    if (TMemoSource* shown = ActiveSource()) {
        shown->ClearAll();
    }
    for (TMemoSource* source : sources_) {
        source->ClearAll();
    }
}

void TDocumentSlots::Tab95Control1Change(int index) {
    ColourTabs(tabs_);
    // Colours follow every change, quiet or not; a slot is selected only for a user change to a
    // valid index.
    if (quietTabs_ > 0 || index < 0 || index >= kSlots) {
        return;
    }
    SelectSlot(index);
}

void TDocumentSlots::Tab95Control1MouseMove() {
    const int active = ActiveTab();
    if (active >= 0 && active < kSlots) {
        // The active tab's path is shown wherever the mouse is on the bar, not the path of the tab
        // under it.
        statusBar_.SetPanelText(kMessagePanel, Document(active).Path());
    }
}

void TDocumentSlots::DCMemo1StateChange(int changeBits) {
    StatusBarHelper(statusBar_, view_, changeBits);
}

void TDocumentSlots::dcmemo1KeyDown() {
    // The panel follows through the view's state change.
    if (TMemoSource* source = ActiveSource()) {
        // Unconditional: any key or click marks the document modified, even one that changes no
        // text.
        source->SetModified(true);
    }
}

void TDocumentSlots::dcmemo1MouseDown() {
    dcmemo1KeyDown();
}

bool TDocumentSlots::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &tabs_) {
        if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
            Tab95Control1MouseMove();
        } else if (event->type() == QEvent::ToolTip) {
            return true;  // the file name goes to the status bar, never into a tool tip
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tw
