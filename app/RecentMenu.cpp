/*
 * Shows the stored recent-files list in the ReOpen submenu and writes changes back. Two lists are
 * kept: list_, what the submenu shows, and pending_, paths noted but not yet written. Note only
 * queues a path and schedules Flush for the next event-loop turn. Refresh, run as the File menu
 * opens, flushes first, then reads and rebuilds. Choose and Clear go through store, which writes,
 * takes the list as list_ and rebuilds, so the submenu matches the list last read or written.
 */
#include "app/RecentMenu.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

#include <exception>

#include "base/PlainText.h"
#include "base/Prompts.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/RecentFiles.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {

const QString TRecentMenu::kGone =
    QStringLiteral("\"%1\" no longer exists. It has been removed from the list of recent files.");

TRecentMenu::TRecentMenu(QMenu& reopen, QMenu& fileMenu, TFileCommands& files,
                         TStatusBar& statusBar, QObject* parent)
    : QObject(parent), reopen_(reopen), files_(files), statusBar_(statusBar) {
    reopen_.setToolTipsVisible(true);
    // Nothing is read at start-up: the File menu reads the list as it opens.
    reopen_.menuAction()->setEnabled(false);
    connect(&fileMenu, &QMenu::aboutToShow, this, &TRecentMenu::Refresh);
    connect(&files_, &TFileCommands::fileUsed, this, &TRecentMenu::Note);
}

void TRecentMenu::Refresh() {
    Flush();
    list_ = ReadRecentFiles();
    rebuild();
}

void TRecentMenu::Note(const QString& path) {
    // Only the first note of a turn schedules a Flush; later ones join pending_, so three files
    // dropped at once make a single write.
    if (pending_.isEmpty()) {
        QTimer::singleShot(0, this, &TRecentMenu::Flush);
    }
    pending_ << path;
}

void TRecentMenu::Flush() {
    if (pending_.isEmpty()) {
        return;
    }
    // The stored list, not the one last read: another copy may have changed it meanwhile.
    QStringList list = ReadRecentFiles();
    for (const QString& path : std::as_const(pending_)) {
        list = WithRecentFile(list, path);
    }
    pending_.clear();
    store(list);
}

void TRecentMenu::Choose(int i) {
    // value() returns an empty string for an index outside the list, so a stale index does
    // nothing.
    const QString path = list_.value(i);
    if (path.isEmpty()) {
        return;
    }
    if (!QFileInfo(path).isFile()) {
        // The entry is removed from a fresh read of the stored list, not from list_, so entries
        // written meanwhile by another copy are kept.
        QStringList list = ReadRecentFiles();
        list.removeAll(path);
        store(list);
        Prompts::get().message(kGone.arg(path), BoxKind::Warning);
        return;
    }
    files_.openfile(path);
}

void TRecentMenu::Clear() {
    // Dropping the pending notes makes an already scheduled Flush find nothing, so they do not
    // come back after the clear.
    pending_.clear();
    store({});
}

void TRecentMenu::store(const QStringList& list) {
    try {
        WriteRecentFiles(list);
    } catch (const std::exception& e) {
        statusBar_.SetPanelText(kMessagePanel,
                                QStringLiteral("The recent files list was not stored: %1")
                                    .arg(QString::fromUtf8(e.what())));
    }
    // Reached after a failed write too: the menu then shows the list even though it was not
    // stored.
    list_ = list;
    rebuild();
}

void TRecentMenu::rebuild() {
    // Not deleted at once: the item being chosen may be the one whose handler runs now.
    for (QAction* old : reopen_.actions()) {
        reopen_.removeAction(old);
        // The name is cleared so a lookup of mnuReOpenFile1 and the like finds only the new item
        // while the old one waits for deletion.
        old->setObjectName(QString());
        old->deleteLater();
    }
    for (int i = 0; i < list_.size(); ++i) {
        QAction* item = reopen_.addAction(RecentFileCaption(list_, i));
        item->setObjectName(QStringLiteral("mnuReOpenFile%1").arg(i + 1));
        SetPlainToolTip(*item, list_[i]);
        const QString path = list_[i];
        // The hint goes to the status bar, as the tabs' file names do.
        connect(item, &QAction::hovered, this,
                [this, path] { statusBar_.SetPanelText(kMessagePanel, path); });
        // i is copied into the lambda and stays in step with list_ because every change to list_
        // is followed by a rebuild; item 0 is named mnuReOpenFile1.
        connect(item, &QAction::triggered, this, [this, i] { Choose(i); });
    }
    if (!list_.isEmpty()) {
        reopen_.addSeparator();
        QAction* clear = reopen_.addAction(QStringLiteral("Clear List"));
        clear->setObjectName(QStringLiteral("mnuClearRecent1"));
        connect(clear, &QAction::triggered, this, &TRecentMenu::Clear);
    }
    reopen_.menuAction()->setEnabled(!list_.isEmpty());
}

}  // namespace tw
