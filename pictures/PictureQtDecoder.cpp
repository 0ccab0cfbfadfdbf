// BMP, ICO (and PNG) through Qt's own image readers, after our checks: the declared size is read
// first and a picture whose pixels would take more than a set amount of memory is refused,
// so a lying header cannot make the reader allocate gigabytes.

#include <cstdlib>

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include "pictures/PictureDecoders.h"

namespace tw {

namespace {

constexpr qint64 kMaxQtImageBytes = 128LL * 1024 * 1024;
constexpr int kAllocationLimitMb = 128;

// The icon a picture box shows for an icon file holding several: the one nearest the
// standard 32 x 32 size, the first of equals.
int ChooseIconImage(QImageReader& reader) {
    const int count = reader.imageCount();
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < count && i < 256; ++i) {
        if (!reader.jumpToImage(i))
            break;
        const QSize size = reader.size();
        if (!size.isValid())
            continue;
        const int distance = std::abs(size.width() - 32) + std::abs(size.height() - 32);
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace

LoadedPicture DecodeBmpOrIco(const QByteArray& data, PictureFormat format, QSize clip) {
    clip = BoundedClip(clip);
    const bool icon = format == PictureFormat::Ico;
    const QString kind = icon                           ? QStringLiteral("icon")
                         : format == PictureFormat::Png ? QStringLiteral("PNG picture")
                                                        : QStringLiteral("bitmap");
    QByteArray bytes = data;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, PictureFormatName(format).toLatin1());
    reader.setDecideFormatFromContent(false);
    reader.setAutoTransform(false);
    reader.setAllocationLimit(kAllocationLimitMb);
    if (icon) {
        const int chosen = ChooseIconImage(reader);
        // The icon reader cannot always go back; start again and step to the chosen one.
        buffer.seek(0);
        reader.setDevice(nullptr);
        reader.setDevice(&buffer);
        reader.setFormat("ico");
        if (chosen > 0 && !reader.jumpToImage(chosen))
            return PictureError(QStringLiteral("The icon file cannot be read."));
    }
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() * 4 > kMaxQtImageBytes) {
        return PictureError(QStringLiteral("The %1 is too large to preview (%2 x %3 pixels).")
                                .arg(kind)
                                .arg(declared.width())
                                .arg(declared.height()));
    }
    QImage image;
    if (!reader.read(&image) || image.isNull()) {
        QString why = reader.errorString();
        return PictureError(QStringLiteral("The %1 cannot be read: %2").arg(kind, why));
    }
    LoadedPicture result;
    result.size = image.size();
    const QSize shown = image.size().boundedTo(clip);
    result.preview =
        image.copy(0, 0, shown.width(), shown.height()).convertToFormat(QImage::Format_ARGB32);
    return result;
}

}  // namespace tw
