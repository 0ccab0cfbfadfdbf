/*
 * Carries out the editor's menu commands on whichever buffer the view shows: find, find next,
 * replace, go to line, print, font, word wrap and line numbers. Each dialog is made on first use,
 * connected once and reused; it opens without blocking, its accepted handler does the work and its
 * rejected handler only returns focus to the view. The search term, the search and replacement
 * histories and the font dialog's last choice live in this object, so they carry over between
 * documents. Search settings are kept on the view and written back from a dialog each time it is
 * accepted.
 */
#include "workspace/documents/EditorCommands.h"

#include <QFileInfo>
#include <QPrinter>

#include <cmath>
#include <exception>

#include "base/NamedColors.h"
#include "base/Prompts.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/Documents.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/SearchDialogs.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
constexpr int kWrappedWidth = 50;     // columns of horizontal scrolling with word wrap on
constexpr int kUnwrappedWidth = 512;  // and with it off

// Shows a modal dialog without waiting for it: the dialog acts when it is closed.
void OpenModal(QDialog& dialog) {
    // QDialog::open returns at once and shows the dialog window-modal; raise and activateWindow
    // bring a reused dialog to the front.
    dialog.open();
    dialog.raise();
    dialog.activateWindow();
}

// The size in whole points the settings keep for `font`.
int PointSize(const QFont& font) {
    // pointSize() is -1 for a font sized in pixels, so the checks fall through to the fractional
    // and then the pixel size.
    if (font.pointSize() > 0) {
        return font.pointSize();
    }
    if (font.pointSizeF() > 0) {
        // A fractional size is rounded: 8.5 points becomes 9.
        return static_cast<int>(std::lround(font.pointSizeF()));
    }
    // Pixels become points at 96 dpi: 11 pixels give 11 * 72 / 96 = 8.25, stored as 8.
    return static_cast<int>(std::lround(font.pixelSize() * 72.0 / 96.0));
}

}  // namespace

void TellSearchOutcome(const SearchResult& result) {
    // A hit shows no box; an error result gets an error box and any other miss an information box.
    if (result.found()) {
        return;
    }
    Prompts::get().message(result.message, result.kind == SearchResult::Kind::Error
                                               ? BoxKind::Error
                                               : BoxKind::Information);
}

QString ColorConstantText(const QColor& colour) {
    // Alpha is masked off so only red, green and blue are compared with the named colours.
    const QRgb rgb = colour.rgb() & 0xFFFFFF;
    for (const NamedColor& named : NamedColors()) {
        if (named.rgb == rgb) {
            return QStringLiteral("cl") + QLatin1String(named.name);
        }
    }
    // A colour not in the table is written with blue high and red low: red 0x12, green 0x34, blue
    // 0x56 give $00563412, padded to eight digits.
    const unsigned bgr = static_cast<unsigned>(colour.blue()) << 16 |
                         static_cast<unsigned>(colour.green()) << 8 |
                         static_cast<unsigned>(colour.red());
    return QStringLiteral("$%1").arg(bgr, 8, 16, QLatin1Char('0')).toUpper();
}

QString TEditorCommands::ReplaceQuestion(const QString& text) {
    return QStringLiteral("Replace this occurrence of '%1'?").arg(text);
}

QString TEditorCommands::ReplacedText(int count) {
    // Only a count of 1 takes the singular; 0 reads "0 occurrences replaced".
    return count == 1 ? QStringLiteral("1 occurrence replaced")
                      : QStringLiteral("%1 occurrences replaced").arg(count);
}

TEditorCommands::TEditorCommands(TDocumentSlots& documents, QWidget* dialogParent, QObject* parent)
    : QObject(parent), slots_(documents), view_(documents.View()), dialogParent_(dialogParent) {
    // The font dialog starts on a small dialog font and then keeps the last choice.
    dialogFont_ = QFont(QStringLiteral("MS Sans Serif"));
    dialogFont_.setPointSize(8);  // 11 pixels high on a 96 dpi screen
}

TMemoSource* TEditorCommands::active() const {
    return slots_.ActiveSource();
}

void TEditorCommands::backToEditor() {
    view_.setFocus();
}

// --- find ---

void TEditorCommands::ShowFindDialog() {
    TMemoSource* doc = active();
    if (!doc) {
        return;
    }
    // Made once and parented to the dialog parent, so later calls reuse the same dialog and the
    // fields it last had.
    if (!find_) {
        find_ = new TFindDialog(dialogParent_);
        connect(find_, &QDialog::accepted, this, &TEditorCommands::findAccepted);
        connect(find_, &QDialog::rejected, this, &TEditorCommands::backToEditor);
    }
    // The word at the caret (or the marked text) is offered first.
    const QString word = doc->WordAtCaret();
    // With no word at the caret the last search term is offered; the view's settings seed the
    // options.
    find_->Prepare(word.isEmpty() ? lastSearch_ : word, searched_, view_.Search());
    OpenModal(*find_);
}

void TEditorCommands::findAccepted() {
    const QString text = find_->Text();
    // Settings are taken even for an empty term, so option changes survive.
    view_.Search() = find_->Settings();
    backToEditor();
    TMemoSource* doc = active();
    // An empty term searches nothing and leaves the last term as it was.
    if (!doc || text.isEmpty()) {
        return;
    }
    lastSearch_ = text;
    searched_ = WithHistory(searched_, text);
    doc->SetSearchText(text);
    TellSearchOutcome(FindText(*doc, view_.Search()));
}

void TEditorCommands::FindNext() {
    TMemoSource* doc = active();
    if (!doc) {
        return;
    }
    // With no term here and none on the buffer, the dialog is shown instead of searching.
    if (lastSearch_.isEmpty() && doc->SearchText().isEmpty()) {
        ShowFindDialog();
        return;
    }
    // The last dialog term overrides the buffer's own, so Find Next looks for it in whichever
    // document is shown.
    if (!lastSearch_.isEmpty()) {
        doc->SetSearchText(lastSearch_);
    }
    TellSearchOutcome(tw::FindNext(*doc, view_.Search()));
}

// --- replace ---

void TEditorCommands::ShowReplaceDialog() {
    TMemoSource* doc = active();
    if (!doc) {
        return;
    }
    if (!replace_) {
        replace_ = new TReplaceDialog(dialogParent_);
        connect(replace_, &QDialog::accepted, this, &TEditorCommands::replaceAccepted);
        connect(replace_, &QDialog::rejected, this, &TEditorCommands::backToEditor);
    }
    const QString word = doc->WordAtCaret();
    // value(0) gives the first history entry, or an empty string when there is none.
    replace_->Prepare(word.isEmpty() ? lastSearch_ : word, searched_, replacedWith_.value(0),
                      replacedWith_, view_.Search());
    OpenModal(*replace_);
}

void TEditorCommands::replaceAccepted() {
    const QString text = replace_->Text();
    const QString with = replace_->Replacement();
    view_.Search() = replace_->Settings();
    backToEditor();
    TMemoSource* doc = active();
    if (!doc || text.isEmpty()) {
        return;
    }
    lastSearch_ = text;
    searched_ = WithHistory(searched_, text);
    replacedWith_ = WithHistory(replacedWith_, with);
    doc->SetSearchText(text);
    // Left empty when prompting is off, so ReplaceText gets no confirmation callback.
    std::function<ReplaceAnswer()> confirm;
    if (replace_->PromptOnReplace()) {
        confirm = [text] {
            // Yes replaces, No skips this occurrence, and Cancel or any other answer stops the
            // run.
            switch (Prompts::get().ask(ReplaceQuestion(text), Buttons::YesNoCancel)) {
                case Answer::Yes:
                    return ReplaceAnswer::Replace;
                case Answer::No:
                    return ReplaceAnswer::Skip;
                default:
                    return ReplaceAnswer::Stop;
            }
        };
    }
    const ReplaceResult result =
        ReplaceText(*doc, view_.Search(), with, replace_->ReplaceAll(), confirm);
    TellSearchOutcome(result.search);
    // The count goes to the message panel only after a hit; a miss was already reported above.
    if (result.search.found()) {
        slots_.StatusBar().SetPanelText(kMessagePanel, ReplacedText(result.replaced));
    }
}

// --- go to line ---

void TEditorCommands::ShowGoToLineDialog() {
    TMemoSource* doc = active();
    if (!doc) {
        return;
    }
    if (!goToLine_) {
        goToLine_ = new TGoToLineDialog(dialogParent_);
        connect(goToLine_, &QDialog::accepted, this, &TEditorCommands::goToLineAccepted);
        connect(goToLine_, &QDialog::rejected, this, &TEditorCommands::backToEditor);
    }
    goToLine_->Prepare(doc->CaretLine() + 1, doc->LineCount());
    OpenModal(*goToLine_);
}

void TEditorCommands::goToLineAccepted() {
    backToEditor();
    if (TMemoSource* doc = active()) {
        // Back to 0-based at the start of the line: entering 10 puts the caret on line index 9,
        // column 0.
        doc->SetCaret(goToLine_->Line() - 1, 0);
    }
}

// --- print ---

void TEditorCommands::PrintDocument() {
    if (!active()) {
        return;
    }
    const QString name = slots_.ActiveFileName();
    // A name Save could not use (Untitled, empty, too short) prints as Untitled; a real file gives
    // its name without folders.
    view_.Printer().setDocName(IsUnusableFileName(name) ? kUntitled : QFileInfo(name).fileName());
    view_.PrintDocument();
    backToEditor();
}

// --- view options ---

void TEditorCommands::ChooseFont() {
    const QFont before = view_.EditorFont();
    // The callback applies each Apply to the view while the dialog is open, which is why the old
    // font is kept first.
    const FontChoice choice = Prompts::get().chooseFont(
        dialogFont_, dialogColor_, [this](const QFont& font) { view_.SetEditorFont(font); });
    if (!choice.accepted) {
        // Whatever Apply showed is taken back.
        view_.SetEditorFont(before);
        backToEditor();
        return;
    }
    dialogFont_ = choice.font;
    dialogColor_ = choice.color;
    view_.SetEditorFont(choice.font);
    backToEditor();
    // The settings are written one by one; a failure skips the rest, so earlier ones may already
    // be saved.
    try {
        WriteSetting(kSettingsSection, setting::kFontColor, ColorConstantText(choice.color));
        WriteSetting(kSettingsSection, setting::kFontName, choice.font.family());
        WriteSetting(kSettingsSection, setting::kFontSize, QString::number(PointSize(choice.font)));
    } catch (const std::exception& e) {
        // The font stays for this run; the user learns it will not come back next time.
        Prompts::get().error(QString::fromUtf8(e.what()));
    }
}

bool TEditorCommands::ToggleWordWrap() {
    const bool on = !view_.WordWrap();
    view_.SetWordWrap(on);
    view_.SetHorzMaxPos(on ? kWrappedWidth : kUnwrappedWidth);
    return on;
}

bool TEditorCommands::ToggleLineNumbers() {
    const bool on = !view_.LineNumbers();
    // Numbers and the plain gutter take turns: numbers on stop the gutter drawing, numbers off
    // draw it again with a white fill and silver line.
    if (on) {
        view_.SetDrawGutter(false);
        view_.SetLineNumbers(true);
    } else {
        view_.SetLineNumbers(false);
        view_.SetDrawGutter(true);
        view_.SetGutterBrushColor(Qt::white);
        view_.SetGutterLineColor(kSilver);
    }
    return on;
}

}  // namespace tw
