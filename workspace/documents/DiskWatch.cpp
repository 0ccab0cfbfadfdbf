#include "workspace/documents/DiskWatch.h"

#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QScopedValueRollback>
#include <QTimer>

#include <algorithm>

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

const QString TDiskWatch::kCannotLook = QStringLiteral(
    "\"%1\" cannot be looked at: %2. The document stays open as it is and is checked for "
    "changes again once the file can be looked at.");

const QString TDiskWatch::kNotAnswering = QStringLiteral(
    "\"%1\" cannot be looked at: the file system at \"%2\" is not answering. Its documents "
    "stay open as they are and are not checked for changes until it answers again; the other "
    "documents can be saved as usual.");

QString TDiskWatch::PlaceOf(const QString& path, dev_t device) {
    const QString mountPoint = MountPointOf(device);
    return mountPoint.isEmpty() ? QFileInfo(path).path() : mountPoint;
}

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
        answerPoll_ = new QTimer(this);
        answerPoll_->setInterval(1000);
        connect(answerPoll_, &QTimer::timeout, this, &TDiskWatch::pollNotAnswering);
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
    failing_.remove(path);
}

void TDiskWatch::fileChanged(const QString&) {
    // A file replaced by a rename is no longer watched: the look that follows watches what
    // now stands at its path (from here, the window would wait on the file system).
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
        QList<int> holders;
        for (int slot = 0; slot < slots_.TabCount(); ++slot) {
            if (slots_.Document(slot).Path() == path && slots_.Document(slot).OnDisk()) {
                holders << slot;
            }
        }
        const FileIdentity kept = *slots_.Document(holders.first()).OnDisk();
        const FileLook look = looker_.Look(path, kept);
        if (look.kind == FileLook::Kind::NotAnswering) {
            // Once for each time it stops answering; its files wait until it answers.
            if (!notAnswering_.contains(kept.device)) {
                notAnswering_.insert(kept.device);
                if (answerPoll_) {
                    answerPoll_->start();
                }
                Prompts::get().message(kNotAnswering.arg(path, PlaceOf(path, kept.device)),
                                       BoxKind::Warning);
            }
            continue;
        }
        notAnswering_.remove(kept.device);
        if (look.kind == FileLook::Kind::Failed) {
            // The file system answers, with an error: the file is neither there nor gone. Said
            // once, until the file can be looked at again; the document stays as it is.
            if (!failing_.contains(path)) {
                failing_.insert(path);
                Prompts::get().message(kCannotLook.arg(path, qt_error_string(look.error)),
                                       BoxKind::Warning);
            }
            continue;
        }
        failing_.remove(path);
        if (look.kind == FileLook::Kind::There) {
            watch(path);
        }
        const std::optional<FileIdentity>& now = look.identity;
        QList<int> changed;
        bool modified = false;
        for (const int slot : holders) {
            const TDocument& document = slots_.Document(slot);
            if (!Unchanged(document.OnDisk(), now)) {
                changed << slot;
                modified = modified || document.Buffer().IsModified();
            } else if (now && now->changedNs != document.OnDisk()->changedNs) {
                // The same bytes (its rights or links changed): kept as it is now, so that they
                // are not read again at the next look.
                FileIdentity same = *now;
                same.bytesHash = document.OnDisk()->bytesHash;
                slots_.KeepOnDisk(slot, same);
            }
        }
        const auto told = told_.constFind(path);
        if (changed.isEmpty() || (told != told_.cend() && Unchanged(*told, now))) {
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

void TDiskWatch::pollNotAnswering() {
    const bool answers = std::any_of(notAnswering_.cbegin(), notAnswering_.cend(),
                                     [this](dev_t device) { return looker_.Answering(device); });
    if (answers) {
        CheckFilesOnDisk();
    }
    if (notAnswering_.isEmpty()) {
        answerPoll_->stop();
    }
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
