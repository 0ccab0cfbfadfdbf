// The main window's side of the writing help: switching its parts on and off, and the menu
// items that step through the checker's findings.
#include <QAction>

#include <utility>

#include "app/Unit1.h"
#include "settings/EditorAssist.h"
#include "workspace/assist/FindingMarkers.h"
#include "workspace/assist/TagAssist.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {

void TForm1::ApplyEditorAssist(const EditorAssist& assist) {
    CurrentEditorAssist() = assist;
    findings_->SetEnabled(assist.markFindings);
    tagAssist_->SetCloseTags(assist.closeTags);
    tagAssist_->SetCompletion(assist.complete);
    tagAssist_->SetMatchTag(assist.matchTag);
    const std::pair<const char*, bool> items[] = {{"mnuNextFinding1", assist.markFindings},
                                                  {"mnuPrevFinding1", assist.markFindings},
                                                  {"mnuMatchingTag1", assist.matchTag}};
    for (const auto& [name, on] : items) {
        if (QAction* item = Action(QLatin1String(name))) {
            item->setVisible(on);
            item->setEnabled(on);
        }
    }
}

void TForm1::mnuNextFinding1Click() {
    if (TMemoSource* doc = slots_->ActiveSource(); doc && findings_->Enabled()) {
        StatusBar1->SetPanelText(kMessagePanel, FindingStepText(findings_->Next(*doc)));
    }
}

void TForm1::mnuPrevFinding1Click() {
    if (TMemoSource* doc = slots_->ActiveSource(); doc && findings_->Enabled()) {
        StatusBar1->SetPanelText(kMessagePanel, FindingStepText(findings_->Previous(*doc)));
    }
}

}  // namespace tw

namespace tw {

void TForm1::mnuMatchingTag1Click() {
    if (!tagAssist_->GoToMatch()) {
        StatusBar1->SetPanelText(kMessagePanel, QStringLiteral("No matching tag near the caret"));
    }
}

}  // namespace tw
