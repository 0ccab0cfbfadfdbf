#include "workspace/documents/DiskWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QTimer>

#include "base/BusyCursor.h"
#include "base/Prompts.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {

const QString TDiskWatch::kChangedReload =
    QStringLiteral("\"%1\" was changed by another program. Reload it?");
const QString TDiskWatch::kChangedReloadModified = QStringLiteral(
    "\"%1\" was changed by another program, and this document has unsaved changes. Reload it "
    "and replace them? Undo brings them back.");
const QString TDiskWatch::kGoneWhileOpen = QStringLiteral(
    "\"%1\" was deleted or moved by another program. The document stays open; save it to write "
    "the file again.");

TDiskWatch::TDiskWatch(TDocumentSlots& documents, QObject* parent)
    : QObject(parent), slots_(documents) {
    // Coming back to the program is when a user expects it to notice what changed meanwhile.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationActive) {
            CheckFilesOnDisk();
        }
    });
    // The slot holds the file as it is on disk now: what the user was told of it is past.
    connect(&slots_, &TDocumentSlots::fileHeld, this, [this](int slot) {
        const QString path = slots_.Document(slot).Path();
        told_.remove(path);
        watch(path);
    });
    connect(&slots_, &TDocumentSlots::documentClosed, this,
            [this](int, const QString& path) { forgetUnheld(path); });
}

void TDiskWatch::watch(const QString& path) {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        settle_ = new QTimer(this);
        settle_->setSingleShot(true);
        settle_->setInterval(150);
        connect(watcher_, &QFileSystemWatcher::fileChanged, this, &TDiskWatch::fileChanged);
        connect(settle_, &QTimer::timeout, this, &TDiskWatch::CheckFilesOnDisk);
    }
    if (!watcher_->files().contains(path)) {
        watcher_->addPath(path);
    }
}

void TDiskWatch::forgetUnheld(const QString& path) {
    for (int slot = 0; slot < slots_.TabCount(); ++slot) {
        if (slots_.Document(slot).Path() == path) {
            return;
        }
    }
    if (watcher_) {
        watcher_->removePath(path);
    }
    told_.remove(path);
}

void TDiskWatch::fileChanged(const QString& path) {
    // A file replaced by a rename is no longer watched: watch what now stands at its path.
    if (!watcher_->files().contains(path) && QFileInfo::exists(path)) {
        watcher_->addPath(path);
    }
    settle_->start();  // a writer often writes in several steps
}

void TDiskWatch::CheckFilesOnDisk() {
    if (checking_) {
        return;
    }
    // Held off while it runs: its questions let events through.
    const QScopedValueRollback<bool> once(checking_, true);
    // Each file once, however many tabs hold it.
    QStringList paths;
    for (int slot = 0; slot < slots_.TabCount(); ++slot) {
        const TDocument& document = slots_.Document(slot);
        if (document.OnDisk() && !paths.contains(document.Path())) {
            paths << document.Path();
        }
    }
    for (const QString& path : paths) {
        const std::optional<FileIdentity> now = IdentityOf(path);
        QList<int> changed;
        bool modified = false;
        for (int slot = 0; slot < slots_.TabCount(); ++slot) {
            const TDocument& document = slots_.Document(slot);
            if (document.Path() == path && document.OnDisk() && document.OnDisk() != now) {
                changed << slot;
                modified = modified || document.Buffer().IsModified();
            }
        }
        const auto told = told_.constFind(path);
        if (changed.isEmpty() || (told != told_.cend() && *told == now)) {
            continue;  // unchanged, or the user already heard of this change
        }
        told_.insert(path, now);
        const QString name = QFileInfo(path).fileName();
        if (!now) {
            // The document is now all there is of the file: it must be saved to keep it.
            for (const int slot : changed) {
                slots_.Source(slot)->SetModified(true);
            }
            Prompts::get().message(kGoneWhileOpen.arg(name), BoxKind::Warning);
            continue;
        }
        const QString& question = modified ? kChangedReloadModified : kChangedReload;
        if (Prompts::get().ask(question.arg(name), Buttons::YesNo, BoxKind::Warning) ==
            Answer::Yes) {
            reload(path);
        }
    }
    emit checked();
}

void TDiskWatch::reload(const QString& path) {
    TextCollector text;
    ReadResult read;
    {
        const BusyCursor busy;
        read = ReadTextFile(path, text);
    }
    if (!read.ok()) {
        Prompts::get().error(DescribeReadError(path, *read.error));
        return;
    }
    for (int slot = 0; slot < slots_.TabCount(); ++slot) {
        if (slots_.Document(slot).Path() != path || !slots_.Document(slot).OnDisk()) {
            continue;
        }
        // One undo step: the user can take the reload back.
        slots_.Source(slot)->ReloadUtf8(text.text, read.newBreaks);
        slots_.HoldFile(slot, path, read.encoding, read.identity);
    }
}

}  // namespace tw
