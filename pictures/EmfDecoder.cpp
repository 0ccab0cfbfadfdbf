// EMF through libemf2svg, which turns the records into SVG, drawn by Qt SVG at the
// picture's natural size into an image no larger than the preview.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <emf2svg.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include "pictures/PictureDecoders.h"

namespace tw {

namespace {

constexpr double kMaxNaturalSide = 1000000.0;
// Zeros after the records, so a reader that looks a little past a record finds no surprise.
constexpr qint64 kReaderPadding = 4096;

qint32 S32(const QByteArray& d, int at) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<uchar>(d[at + i]);
    return static_cast<qint32>(v);
}

}  // namespace

LoadedPicture DecodeEmf(const QByteArray& data, QSize clip) {
    clip = BoundedClip(clip);
    // The header record: type, size, bounds in pixels, frame in hundredths of a millimetre,
    // the " EMF" signature, version, total size, record count...
    if (data.size() < 88 || S32(data, 0) != 1 || S32(data, 40) != 0x464D4520)
        return PictureError(QStringLiteral("The enhanced metafile (EMF) has no valid header."));
    const qint64 headerSize = S32(data, 4);
    if (headerSize < 88 || headerSize > data.size())
        return PictureError(QStringLiteral("The enhanced metafile (EMF) has no valid header."));

    // The natural size: the frame at 96 pixels per inch, as a picture box shows it; the
    // bounds where the frame is empty.
    double width = (static_cast<double>(S32(data, 32)) - S32(data, 24)) * 96.0 / 2540.0;
    double height = (static_cast<double>(S32(data, 36)) - S32(data, 28)) * 96.0 / 2540.0;
    if (width <= 0 || height <= 0) {
        width = static_cast<double>(S32(data, 16)) - S32(data, 8) + 1;
        height = static_cast<double>(S32(data, 20)) - S32(data, 12) + 1;
    }
    if (width <= 0 || height <= 0)
        return PictureError(QStringLiteral("The enhanced metafile (EMF) declares no size."));
    width = std::clamp(std::round(width), 1.0, kMaxNaturalSide);
    height = std::clamp(std::round(height), 1.0, kMaxNaturalSide);

    // Walk the records before libemf2svg sees them: it trusts each record's size, so a file
    // whose records run past its end, or that ends before its end-of-file record, is
    // refused here. The reader gets the records up to that one, followed by zeros.
    constexpr quint32 kEmrEof = 14;
    qint64 end = 0;
    bool sawEof = false;
    for (qint64 at = 0; at + 8 <= data.size();) {
        const quint32 type = static_cast<quint32>(S32(data, static_cast<int>(at)));
        const qint64 size = static_cast<quint32>(S32(data, static_cast<int>(at + 4)));
        if (size < 8 || size % 4 != 0 || size > data.size() - at)
            break;
        at += size;
        if (type == kEmrEof) {
            end = at;
            sawEof = true;
            break;
        }
    }
    if (!sawEof)
        return PictureError(QStringLiteral("The enhanced metafile (EMF) is cut short or damaged."));
    QByteArray bytes(end + kReaderPadding, '\0');
    std::memcpy(bytes.data(), data.constData(), static_cast<size_t>(end));

    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    char nameSpace[] = "svg";
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    options.emfplus = true;
    options.imgWidth = width;
    options.imgHeight = height;
    char* svg = nullptr;
    size_t svgLength = 0;
    const int converted =
        emf2svg(bytes.data(), static_cast<size_t>(bytes.size()), &svg, &svgLength, &options);
    QByteArray svgText;
    if (svg != nullptr) {
        svgText = QByteArray(svg, static_cast<qsizetype>(svgLength));
        std::free(svg);
    }
    if (!converted || svgText.isEmpty())
        return PictureError(QStringLiteral("The enhanced metafile (EMF) is damaged."));

    QSvgRenderer renderer(svgText);
    if (!renderer.isValid())
        return PictureError(QStringLiteral("The enhanced metafile (EMF) is damaged."));
    const QSize natural(static_cast<int>(width), static_cast<int>(height));
    const QSize shown = natural.boundedTo(clip);
    QImage image(shown, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, width, height));
    }
    LoadedPicture result;
    result.size = natural;
    result.preview = image.convertToFormat(QImage::Format_ARGB32);
    return result;
}

}  // namespace tw
