/*
 * Fills three menus on aboutToShow. The reopen menu and the status bar's save-encoding menu each
 * list EncodingChoices as mutually exclusive checkable items, and the save menu adds a
 * byte-order-mark toggle. The line-break menu offers three fixed breaks. Each item forwards its
 * index or break to TFileCommands. Before each showing, the check marks are reset from the active
 * slot's encoding or line breaks, read through TDocumentSlots.
 */
#include "app/EncodingMenus.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QToolButton>

#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/StatusBarHelper.h"
#include "workspace/files/TextCodec.h"

namespace tw {

namespace {

// One checkable item for each encoding, `chosen` called with its index.
template <typename Chosen>
void AddEncodingItems(QMenu& menu, const QString& namePrefix, Chosen chosen) {
    // The group is owned by the menu and is exclusive by default, so at most one encoding is
    // checked.
    auto* group = new QActionGroup(&menu);
    const QList<EncodingChoice>& choices = EncodingChoices();
    for (int i = 0; i < choices.size(); ++i) {
        QAction* item = menu.addAction(choices[i].name);
        // The prefix is followed by the choice's name without hyphens; a choice named UTF-8 would
        // give "mnuReopenAsUTF8".
        item->setObjectName(namePrefix + QString(choices[i].name).remove(QLatin1Char('-')));
        item->setCheckable(true);
        group->addAction(item);
        // i is captured by value, so each item reports its own index.
        QObject::connect(item, &QAction::triggered, &menu, [chosen, i] { chosen(i); });
    }
}

}  // namespace

TEncodingMenus::TEncodingMenus(QMenu& reopenWith, TStatusBar& statusBar, TDocumentSlots& docs,
                               TFileCommands& files, QObject* parent)
    : QObject(parent), reopen_(reopenWith), slots_(docs), files_(files) {
    // Each menu is a child of its status bar button, so it is deleted with that button.
    saveEncoding_ = new QMenu(statusBar.EncodingButton());
    saveEncoding_->setObjectName(QStringLiteral("pmnSaveEncoding"));
    lineBreak_ = new QMenu(statusBar.LineBreakButton());
    lineBreak_->setObjectName(QStringLiteral("pmnLineBreak"));
    statusBar.EncodingButton()->setMenu(saveEncoding_);
    statusBar.LineBreakButton()->setMenu(lineBreak_);
    connect(&reopen_, &QMenu::aboutToShow, this, &TEncodingMenus::fillReopen);
    connect(saveEncoding_, &QMenu::aboutToShow, this, &TEncodingMenus::fillSaveEncoding);
    connect(lineBreak_, &QMenu::aboutToShow, this, &TEncodingMenus::fillLineBreak);
}

void TEncodingMenus::checkEncoding(QMenu& menu) const {
    const int active = slots_.ActiveTab();
    // When the encoding is not among the choices the index is negative, and every item ends up
    // unchecked.
    const int index = EncodingChoiceIndex(slots_.Encoding(active));
    const QList<QAction*> items = menu.actions();
    // Both bounds keep the loop on the encoding items, so the separator and byte-order-mark item
    // after them are never changed.
    for (int i = 0; i < items.size() && i < EncodingChoices().size(); ++i) {
        items[i]->setChecked(i == index);
    }
}

void TEncodingMenus::fillReopen() {
    // An empty menu means it has not been filled yet; later openings only move the check mark.
    if (reopen_.isEmpty()) {
        AddEncodingItems(reopen_, QStringLiteral("mnuReopenAs"),
                         [this](int i) { files_.ReopenWithEncoding(i); });
    }
    checkEncoding(reopen_);
}

void TEncodingMenus::fillSaveEncoding() {
    if (saveEncoding_->isEmpty()) {
        AddEncodingItems(*saveEncoding_, QStringLiteral("mnuSaveAs"), [this](int i) {
            // The toggle's state is read when the item fires; byteOrderMark_ is created a few
            // steps later in this same branch, before the menu can show.
            files_.ChooseSaveEncoding(i, byteOrderMark_->isChecked());
        });
        saveEncoding_->addSeparator();
        byteOrderMark_ = saveEncoding_->addAction(QStringLiteral("Byte-order mark"));
        byteOrderMark_->setObjectName(QStringLiteral("mnuByteOrderMark"));
        byteOrderMark_->setCheckable(true);
        // Toggling the mark keeps the active document's encoding and changes only whether a mark
        // is written.
        connect(byteOrderMark_, &QAction::triggered, this, [this](bool on) {
            const int index = EncodingChoiceIndex(slots_.Encoding(slots_.ActiveTab()));
            files_.ChooseSaveEncoding(index, on);
        });
    }
    checkEncoding(*saveEncoding_);
    const TextEncoding& encoding = slots_.Encoding(slots_.ActiveTab());
    const int index = EncodingChoiceIndex(encoding);
    byteOrderMark_->setChecked(WritesByteOrderMark(encoding));
    // The toggle is unusable when the encoding is not a listed choice or the choice offers no
    // mark.
    byteOrderMark_->setEnabled(index >= 0 && OffersByteOrderMark(EncodingChoices()[index]));
}

void TEncodingMenus::fillLineBreak() {
    // The position i ties each break to its object name and caption in the arrays below.
    const LineBreak breaks[] = {LineBreak::LF, LineBreak::CRLF, LineBreak::CR};
    if (lineBreak_->isEmpty()) {
        auto* group = new QActionGroup(lineBreak_);
        const char* names[] = {"mnuBreakLF", "mnuBreakCRLF", "mnuBreakCR"};
        const char* captions[] = {"LF (Linux, macOS)", "CR LF (Windows)", "CR (classic Mac OS)"};
        for (int i = 0; i < 3; ++i) {
            QAction* item = lineBreak_->addAction(QString::fromLatin1(captions[i]));
            item->setObjectName(QLatin1String(names[i]));
            item->setCheckable(true);
            group->addAction(item);
            const LineBreak lineBreak = breaks[i];
            connect(item, &QAction::triggered, this,
                    [this, lineBreak] { files_.ChooseLineBreak(lineBreak); });
        }
    }
    const LineBreak now = slots_.Document(slots_.ActiveTab()).LineBreaks();
    const QList<QAction*> items = lineBreak_->actions();
    // The menu holds exactly these three items, added in this order the first time.
    for (int i = 0; i < 3; ++i) {
        items[i]->setChecked(breaks[i] == now);
    }
}

}  // namespace tw
