#include "markup/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

namespace tw {

namespace {

constexpr qint64 kMaxFileBytes = 64 * 1024 * 1024;

}  // namespace

LoadedPicture LoadPictureFromBytes(const QByteArray& data, const QString& formatHint, QSize clip) {
    LoadedPicture result;
    if (data.isEmpty()) {
        result.error = QStringLiteral("The file is empty.");
        return result;
    }
    QByteArray copy = data;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatHint.toLower().toLatin1());
    reader.setAllocationLimit(256);
    reader.setDecideFormatFromContent(true);
    const QSize declared = reader.size();
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        result.error = reader.errorString();
        if (result.error.isEmpty())
            result.error = QStringLiteral("The picture could not be read.");
        return result;
    }
    result.size = declared.isValid() ? declared : image.size();
    const QSize part = image.size().boundedTo(clip);
    result.preview = image.copy(0, 0, part.width(), part.height());
    return result;
}

LoadedPicture LoadPicture(const QString& path, QSize clip) {
    LoadedPicture result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = file.errorString();
        return result;
    }
    if (file.size() > kMaxFileBytes) {
        result.error = QStringLiteral("The file is too large for a picture preview.");
        return result;
    }
    return LoadPictureFromBytes(file.readAll(), QFileInfo(path).suffix(), clip);
}

}  // namespace tw
