// Decoding every format in this process, metafiles included: the picture helper program and
// the fuzz targets. The editor itself never names this, so the metafile libraries stay out of
// its process.
#include "pictures/PictureDecoders.h"

namespace tw {

LoadedPicture DecodePictureInProcess(const QByteArray& data, const QString& extension, QSize clip) {
    clip = BoundedClip(clip);
    if (data.size() > kMaxPictureFileBytes)
        return PictureError(QStringLiteral("The file is too large for a picture."));
    const PictureFormat format = DetectPictureFormat(data, extension);
    switch (format) {
        case PictureFormat::Wmf:
            return DecodeWmf(data, clip);
        case PictureFormat::Emf:
            return DecodeEmf(data, clip);
        default:
            return DecodeRaster(data, format, clip);
    }
}

}  // namespace tw
