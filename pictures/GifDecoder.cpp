// GIF through giflib: the first frame, placed on the logical screen, with its transparent
// colour and interlacing. Only the rows that reach the preview are decoded.

#include <algorithm>
#include <cstring>
#include <vector>

#include <gif_lib.h>

#include <QImage>

#include "pictures/PictureDecoders.h"

namespace tw {

namespace {

// Interlaced rows come in four passes; reaching the preview's last odd row means decoding
// about half the frame, so a frame of huge declared size is cut off after this many pixels
// (the rows not reached by then stay transparent).
constexpr qint64 kMaxInterlacedPixels = 32LL * 1024 * 1024;

// A read cursor over the picture bytes, handed to giflib as the file's user data.
struct MemoryInput {
    const GifByteType* data;
    qint64 size;
    qint64 position;
};

// Copies at most the bytes left, so near the end it returns fewer than wanted: with 10 bytes,
// position 8 and 5 wanted, it copies 2. A negative request copies none.
int ReadGifBytes(GifFileType* gif, GifByteType* buffer, int wanted) {
    auto* input = static_cast<MemoryInput*>(gif->UserData);
    const qint64 left = input->size - input->position;
    const int count = static_cast<int>(std::min<qint64>(std::max(wanted, 0), left));
    if (count > 0) {
        std::memcpy(buffer, input->data + input->position, static_cast<size_t>(count));
        input->position += count;
    }
    return count;
}

// Closes the giflib handle on every return path out of DecodeGif, the error returns included.
struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        if (gif != nullptr) {
            int error = 0;
            DGifCloseFile(gif, &error);
        }
    }
};

QString GifError(int code) {
    const char* text = GifErrorString(code);
    return QStringLiteral("The GIF file cannot be read: %1")
        .arg(text != nullptr ? QString::fromLatin1(text) : QStringLiteral("unknown error"));
}

}  // namespace

LoadedPicture DecodeGif(const QByteArray& data, QSize clip) {
    clip = BoundedClip(clip);
    MemoryInput input{reinterpret_cast<const GifByteType*>(data.constData()), data.size(), 0};
    int openError = 0;
    // On failure DGifOpen returns null and leaves its error code in openError.
    GifCloser file{DGifOpen(&input, ReadGifBytes, &openError)};
    GifFileType* gif = file.gif;
    if (gif == nullptr)
        return PictureError(GifError(openError));

    // The last graphics control extension before the first image sets the transparent index.
    int transparent = NO_TRANSPARENT_COLOR;
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &record) == GIF_ERROR)
            return PictureError(GifError(gif->Error));
        if (record == TERMINATE_RECORD_TYPE)
            return PictureError(QStringLiteral("The GIF file holds no picture."));
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return PictureError(GifError(gif->Error));
            // block[0] is the block's length byte, and the data follows it.
            if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr) {
                GraphicsControlBlock control;
                if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
                    transparent = control.TransparentColor;
            }
            // Reads the remaining sub-blocks, so the next record type is read from the right
            // place.
            while (block != nullptr) {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return PictureError(GifError(gif->Error));
            }
            continue;
        }
        // The first image descriptor ends the walk, so later frames are never read.
        if (record == IMAGE_DESC_RECORD_TYPE)
            break;
        return PictureError(GifError(D_GIF_ERR_WRONG_RECORD));
    }
    if (DGifGetImageDesc(gif) == GIF_ERROR)
        return PictureError(GifError(gif->Error));

    const GifImageDesc& frame = gif->Image;
    const int left = frame.Left, top = frame.Top;
    const int frameWidth = frame.Width, frameHeight = frame.Height;
    LoadedPicture result;
    // The logical screen gives the size; when that is empty, the frame's right and bottom edges
    // do.
    result.size = QSize(gif->SWidth, gif->SHeight);
    if (result.size.width() <= 0 || result.size.height() <= 0)
        result.size = QSize(left + frameWidth, top + frameHeight);
    if (result.size.width() <= 0 || result.size.height() <= 0)
        return PictureError(QStringLiteral("The GIF file declares an empty picture."));

    // A frame's local colour table takes precedence over the global one.
    const ColorMapObject* colours = frame.ColorMap != nullptr ? frame.ColorMap : gif->SColorMap;
    QRgb palette[256];
    for (int i = 0; i < 256; ++i)
        palette[i] = qRgb(i, i, i);  // no colour table at all: grey levels
    if (colours != nullptr && colours->Colors != nullptr) {
        const int count = std::min(colours->ColorCount, 256);
        for (int i = 0; i < count; ++i)
            palette[i] =
                qRgb(colours->Colors[i].Red, colours->Colors[i].Green, colours->Colors[i].Blue);
        // Indexes past the table's count map to black.
        for (int i = count; i < 256; ++i)
            palette[i] = qRgb(0, 0, 0);
    }
    // Applied after the table, so the transparent index wins over any colour it held.
    if (transparent >= 0 && transparent < 256)
        palette[transparent] = qRgba(0, 0, 0, 0);

    const QSize shown = result.size.boundedTo(clip);
    QImage image(shown, QImage::Format_ARGB32);
    image.fill(Qt::transparent);

    // Frame rows that land inside the preview: frame row y lies at top + y.
    const int neededRows = std::clamp(shown.height() - top, 0, frameHeight);
    // Example: preview height 100, top 30 and frame height 200 give 70 needed rows; with top 120
    // there are none, and nothing is decoded.
    const bool visible = neededRows > 0 && left < shown.width() && frameWidth > 0;
    if (visible) {
        std::vector<GifPixelType> line(static_cast<size_t>(frameWidth));
        auto place = [&](int y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(top + y));
            // Columns are clipped on both sides: a negative left skips the first -left frame
            // columns, and columns past the preview's width are dropped.
            const int right = std::min(frameWidth, shown.width() - left);
            for (int x = std::max(0, -left); x < right; ++x)
                out[left + x] = palette[line[static_cast<size_t>(x)]];
        };
        // Rows arrive in order, so decoding stops after the last needed row.
        if (!frame.Interlace) {
            for (int y = 0; y < neededRows; ++y) {
                if (DGifGetLine(gif, line.data(), frameWidth) == GIF_ERROR)
                    return PictureError(GifError(gif->Error));
                place(y);
            }
        } else {
            // Pass p decodes rows kStart[p], kStart[p]+kStep[p] and so on, in the order giflib
            // delivers them.
            static constexpr int kStart[4] = {0, 4, 2, 1};
            static constexpr int kStep[4] = {8, 8, 4, 2};
            int filled = 0;
            qint64 budget = kMaxInterlacedPixels;
            for (int pass = 0; pass < 4 && filled < neededRows && budget > 0; ++pass) {
                for (int y = kStart[pass]; y < frameHeight && filled < neededRows && budget > 0;
                     y += kStep[pass]) {
                    if (DGifGetLine(gif, line.data(), frameWidth) == GIF_ERROR)
                        return PictureError(GifError(gif->Error));
                    budget -= frameWidth;
                    // Rows from neededRows on must still be read to reach later passes, but they
                    // are not placed. With 16 rows and 5 needed, rows 0, 8, 4, 12, 2, 6, 10, 14, 1
                    // and 3 are read, and the loop ends once 0, 4, 2, 1 and 3 are placed.
                    if (y < neededRows) {
                        place(y);
                        ++filled;
                    }
                }
            }
        }
    }
    result.preview = image;
    return result;
}

}  // namespace tw
