// The main window's side of the writing help: switching its parts on and off, the documents
// it works in, and the menu items that step through the checker's findings.
#include <QAction>

#include <utility>

#include "app/Unit1.h"
#include "settings/EditorAssist.h"
#include "workspace/assist/FindingMarkers.h"
#include "workspace/assist/TagAssist.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {

void TForm1::ConnectEditorAssist() {
    // Pages coloured as HTML, and pages of HTML with server blocks (PHP, SSI, XHTML ...) that
    // the colouring leaves plain.
    tagAssist_->SetHtmlPage([this](const TMemoSource& doc) {
        if (doc.Parser() == SyntaxParser::HTML) {
            return true;
        }
        for (int slot = 0; slot < TDocumentSlots::kSlots; ++slot) {
            if (slots_->Source(slot) == &doc) {
                return IsServerPageExtension(slots_->Document(slot).Path());
            }
        }
        return false;
    });
    // The finding named in the status bar is forgotten once the caret leaves its line.
    connect(DCMemo1, &TDCMemo::stateChanged, this, [this](int changeBits) {
        if (!(changeBits & kCaretMoved) || shownFinding_.line < 0) {
            return;
        }
        const TMemoSource* doc = slots_->ActiveSource();
        if (doc && doc->DocumentId() == shownFinding_.document &&
            doc->CaretLine() == shownFinding_.line) {
            return;
        }
        if (StatusBar1->PanelText(kMessagePanel) == shownFinding_.text) {
            StatusBar1->SetPanelText(kMessagePanel, QString());
        }
        shownFinding_ = {};
    });
}

void TForm1::ApplyEditorAssist(const EditorAssist& assist) {
    CurrentEditorAssist() = assist;
    findings_->SetEnabled(assist.markFindings);
    tagAssist_->SetCloseTags(assist.closeTags);
    tagAssist_->SetCompletion(assist.complete);
    tagAssist_->SetMatchTag(assist.matchTag);
    const std::pair<const char*, bool> items[] = {{"mnuNextFinding1", assist.markFindings},
                                                  {"mnuPrevFinding1", assist.markFindings},
                                                  {"mnuMatchingTag1", assist.matchTag}};
    // The keys of these commands, added beyond plain editing, do not mark the document.
    QList<QKeyCombination> quiet;
    for (const auto& [name, on] : items) {
        if (QAction* item = Action(QLatin1String(name))) {
            item->setVisible(on);
            item->setEnabled(on);
            if (on) {
                for (const QKeySequence& keys : item->shortcuts()) {
                    if (keys.count() == 1) {
                        quiet.append(keys[0]);
                    }
                }
            }
        }
    }
    DCMemo1->SetQuietKeys(quiet);
}

void TForm1::ShowFindingStep(const FindingStep& step) {
    const QString text = FindingStepText(step);
    StatusBar1->SetPanelText(kMessagePanel, text);
    const TMemoSource* doc = slots_->ActiveSource();
    shownFinding_ = {doc ? doc->DocumentId() : 0, step.count > 0 ? step.line : -1, text};
}

void TForm1::mnuNextFinding1Click() {
    if (TMemoSource* doc = slots_->ActiveSource(); doc && findings_->Enabled()) {
        ShowFindingStep(findings_->Next(*doc));
    }
}

void TForm1::mnuPrevFinding1Click() {
    if (TMemoSource* doc = slots_->ActiveSource(); doc && findings_->Enabled()) {
        ShowFindingStep(findings_->Previous(*doc));
    }
}

void TForm1::mnuMatchingTag1Click() {
    if (!tagAssist_->GoToMatch()) {
        StatusBar1->SetPanelText(kMessagePanel, QStringLiteral("No matching tag near the caret"));
    }
}

}  // namespace tw
