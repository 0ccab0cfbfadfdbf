/*
 * Filters events on watched widgets. Drags whose data is only local files are accepted as copies,
 * and on a drop their paths go to the opener on the next turn of the event loop. Any other drag
 * passes on to the widget unchanged.
 */
#include "app/FileDrop.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace tw {

QStringList DroppedFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls()) {
        return files;
    }
    for (const QUrl& url : data->urls()) {
        if (!url.isLocalFile()) {
            // One non-local URL discards the whole list, so a mixed drop is never partly opened.
            return {};
        }
        files.append(url.toLocalFile());
    }
    return files;
}

TFileDrop::TFileDrop(Opener open, QObject* parent) : QObject(parent), open_(std::move(open)) {}

void TFileDrop::Watch(QWidget* widget) {
    widget->setAcceptDrops(true);
    widget->installEventFilter(this);
}

bool TFileDrop::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(event);
            if (!DroppedFiles(drag->mimeData()).isEmpty()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
                // Returning true keeps the widget from also handling a file drag.
                return true;
            }
            break;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = DroppedFiles(drop->mimeData());
            if (!files.isEmpty()) {
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
                // Opened once the drag is over: opening may ask questions, and the file
                // manager is still waiting for the drop's answer.
                QTimer::singleShot(0, this, [this, files] { open_(files); });
                return true;
            }
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace tw
