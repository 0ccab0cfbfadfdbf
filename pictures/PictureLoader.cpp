/*
 * Recognises a picture's format from its first bytes and dispatches the raster formats to their
 * decoders. It also holds the format names shared with the helper's command line, the clip bound
 * and the error builder. U16 and U32 read little-endian values and give all-ones when the bytes
 * run out, so a short file cannot match a check that needs other values. DetectPictureFormat tests
 * the signatures in a fixed order, and the first match wins.
 */
#include "pictures/PictureLoader.h"

#include <algorithm>
#include <cstring>

#include "pictures/PictureDecoders.h"
#include "pictures/PictureHelperProtocol.h"

namespace tw {

namespace {

// Reading past the end gives 0xFFFF rather than failing; the ICO check below refuses that value.
quint16 U16(const QByteArray& d, qsizetype at) {
    if (at + 2 > d.size())
        return 0xFFFF;
    return static_cast<quint16>(static_cast<uchar>(d[at]) | (static_cast<uchar>(d[at + 1]) << 8));
}

// Built from two U16 halves: bytes 01 00 00 00 give 1.
quint32 U32(const QByteArray& d, qsizetype at) {
    if (at + 4 > d.size())
        return 0xFFFFFFFFu;
    return static_cast<quint32>(U16(d, at)) | (static_cast<quint32>(U16(d, at + 2)) << 16);
}

}  // namespace

// A clip of (0, 10000) becomes (1, 4096).
QSize BoundedClip(QSize clip) {
    return QSize(std::clamp(clip.width(), 1, kMaxPreviewSide),
                 std::clamp(clip.height(), 1, kMaxPreviewSide));
}

LoadedPicture PictureError(const QString& text) {
    LoadedPicture result;
    // An empty text still gets a message, so an error result never looks ok().
    result.error = text.isEmpty() ? QStringLiteral("The picture cannot be read.") : text;
    return result;
}

PictureFormat DetectPictureFormat(const QByteArray& data, const QString& extension) {
    if (data.isEmpty())
        return PictureFormat::Empty;
    if (data.startsWith("\xFF\xD8\xFF"))
        return PictureFormat::Jpeg;
    if (data.startsWith("GIF87a") || data.startsWith("GIF89a"))
        return PictureFormat::Gif;
    if (data.startsWith("\x89PNG\r\n\x1A\n"))
        return PictureFormat::Png;
    if (U32(data, 0) == 0x9AC6CDD7u)  // the placeable metafile key
        return PictureFormat::Wmf;
    if (U32(data, 0) == 1 && U32(data, 40) == 0x464D4520u)  // EMR_HEADER and " EMF"
        return PictureFormat::Emf;
    // BMP also needs 26 bytes, so a bare "BM" is not taken for a bitmap.
    if (data.startsWith("BM") && data.size() >= 26)
        return PictureFormat::Bmp;
    // Reserved word 0, type 1 and at least one image. A count of 0xFFFF is refused, which also
    // covers a file too short to hold the count.
    if (U16(data, 0) == 0 && U16(data, 2) == 1 && U16(data, 4) >= 1 && U16(data, 4) != 0xFFFF)
        return PictureFormat::Ico;
    // A metafile without the placeable header starts with a plain record: type 1 or 2, a
    // header of 9 words, version 0x100 or 0x300. Too plain to tell alone; the name decides.
    if (extension.compare(QLatin1String("wmf"), Qt::CaseInsensitive) == 0 &&
        (U16(data, 0) == 1 || U16(data, 0) == 2) && U16(data, 2) == 9 &&
        (U16(data, 4) == 0x100 || U16(data, 4) == 0x300))
        return PictureFormat::Wmf;
    return PictureFormat::Unknown;
}

// PictureFormatFromName searches this table, so each name here must be unique.
QString PictureFormatName(PictureFormat format) {
    switch (format) {
        case PictureFormat::Jpeg:
            return QStringLiteral("jpeg");
        case PictureFormat::Gif:
            return QStringLiteral("gif");
        case PictureFormat::Bmp:
            return QStringLiteral("bmp");
        case PictureFormat::Ico:
            return QStringLiteral("ico");
        case PictureFormat::Wmf:
            return QStringLiteral("wmf");
        case PictureFormat::Emf:
            return QStringLiteral("emf");
        case PictureFormat::Png:
            return QStringLiteral("png");
        case PictureFormat::Empty:
            return QStringLiteral("empty");
        case PictureFormat::Unknown:
            break;
    }
    // Unknown is reached through the break, and "unknown" maps back to Unknown.
    return QStringLiteral("unknown");
}

// The comparison is case-sensitive, so "JPEG" or "Wmf" gives Unknown.
PictureFormat PictureFormatFromName(const QString& name) {
    for (PictureFormat f :
         {PictureFormat::Jpeg, PictureFormat::Gif, PictureFormat::Bmp, PictureFormat::Ico,
          PictureFormat::Wmf, PictureFormat::Emf, PictureFormat::Png, PictureFormat::Empty}) {
        if (PictureFormatName(f) == name)
            return f;
    }
    return PictureFormat::Unknown;
}

LoadedPicture DecodeRaster(const QByteArray& data, PictureFormat format, QSize clip) {
    switch (format) {
        case PictureFormat::Jpeg:
            return DecodeJpeg(data, clip);
        case PictureFormat::Gif:
            return DecodeGif(data, clip);
        case PictureFormat::Bmp:
        case PictureFormat::Ico:
        case PictureFormat::Png:
            // PNG goes to the same Qt-based decoder as BMP and ICO.
            return DecodeBmpOrIco(data, format, clip);
        case PictureFormat::Empty:
            return PictureError(QStringLiteral("The file is empty."));
        case PictureFormat::Wmf:
        case PictureFormat::Emf:
        // Metafiles are refused here too, since this path never decodes them.
        case PictureFormat::Unknown:
            break;
    }
    return PictureError(
        QStringLiteral("The file is not a picture that can be shown (JPEG, GIF, BMP, ICO, WMF "
                       "or EMF)."));
}

}  // namespace tw
