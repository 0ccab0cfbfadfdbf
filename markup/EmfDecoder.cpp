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

#include "markup/PictureDecoders.h"

namespace tw {

namespace {

constexpr double kMaxNaturalSide = 1000000.0;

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
    const qint64 declaredSize = static_cast<quint32>(S32(data, 48));
    if (headerSize < 88 || headerSize > data.size())
        return PictureError(QStringLiteral("The enhanced metafile (EMF) has no valid header."));
    if (declaredSize > data.size())
        return PictureError(QStringLiteral("The enhanced metafile (EMF) is cut short."));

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

    generatorOptions options;
    std::memset(&options, 0, sizeof options);
    char nameSpace[] = "svg";
    options.nameSpace = nameSpace;
    options.svgDelimiter = true;
    options.emfplus = true;
    options.imgWidth = width;
    options.imgHeight = height;
    QByteArray bytes = data.left(declaredSize > 0 ? declaredSize : data.size());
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
