/*
 * Turns a decoded picture into the helper's reply and turns such a reply back into a picture in
 * the loader. EncodeHelperReply writes either one error line, or a header line followed by the
 * preview's rows as raw ARGB32 pixels. ParseHelperReply, given the same clip the helper was given,
 * checks every header number and the exact pixel byte count before copying rows into a new image.
 * Both sides must agree on the field order and on four bytes per pixel.
 */
#include "pictures/PictureHelperProtocol.h"

#include <cstring>

#include <QList>

#include "pictures/PictureDecoders.h"

namespace tw {

QByteArray EncodeHelperReply(const LoadedPicture& picture) {
    // A successful result with a null preview is sent as an error too, so a reply with pixels
    // always has a preview of at least 1 x 1.
    if (!picture.ok() || picture.preview.isNull()) {
        QString message =
            picture.ok() ? QStringLiteral("The picture has no pixels to show.") : picture.error;
        // The parser cuts the reply at the first newline, so the message must stay on one line.
        message.replace(QLatin1Char('\n'), QLatin1Char(' '));
        return "TWERR " + message.toUtf8() + '\n';
    }
    // After conversion each row is appended as exactly width * 4 bytes, back to back.
    const QImage image = picture.preview.convertToFormat(QImage::Format_ARGB32);
    QByteArray reply = QStringLiteral("TWPIC %1 %2 %3 %4\n")
                           .arg(picture.size.width())
                           .arg(picture.size.height())
                           .arg(image.width())
                           .arg(image.height())
                           .toLatin1();
    for (int y = 0; y < image.height(); ++y)
        reply.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                     static_cast<qsizetype>(image.width()) * 4);
    return reply;
}

LoadedPicture ParseHelperReply(const QByteArray& reply, QSize clip) {
    clip = BoundedClip(clip);
    const qsizetype end = reply.indexOf('\n');
    const QString broken = QStringLiteral("The picture helper gave no usable answer.");
    if (end < 0)
        return PictureError(broken);
    const QByteArray head = reply.left(end);
    if (head.startsWith("TWERR "))
        return PictureError(QString::fromUtf8(head.mid(6)));
    const QList<QByteArray> fields = head.split(' ');
    if (fields.size() != 5 || fields[0] != "TWPIC")
        return PictureError(broken);
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = fields[i + 1].toInt(&ok);
        // Zero, negative or non-numeric fields all count as a broken reply.
        if (!ok || numbers[i] <= 0)
            return PictureError(broken);
    }
    const int width = numbers[2], height = numbers[3];
    // A 90 x 90 preview needs exactly 32400 bytes after the header; one byte more or less, or a
    // preview wider or taller than the clip, is refused. The natural size is not compared with the
    // clip.
    if (width > clip.width() || height > clip.height() ||
        reply.size() - end - 1 != static_cast<qsizetype>(width) * height * 4)
        return PictureError(broken);
    LoadedPicture result;
    result.size = QSize(numbers[0], numbers[1]);
    QImage image(width, height, QImage::Format_ARGB32);
    const char* pixels = reply.constData() + end + 1;
    // Row by row, since the image's scan lines are filled one at a time from the packed reply.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.scanLine(y), pixels + static_cast<qsizetype>(y) * width * 4,
                    static_cast<size_t>(width) * 4);
    result.preview = image;
    return result;
}

}  // namespace tw
