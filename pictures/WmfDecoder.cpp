// WMF through libwmf's gd device, which draws into pixels. Only the preview's part of the
// picture is drawn: the device gets the clip's size and the matching part of the picture's
// bounding box, so a huge declared size costs nothing.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <QElapsedTimer>
#include <QImage>

#include "pictures/PictureDecoders.h"

// After Qt: libwmf's headers define short macro names that would clash with Qt's.
#include <libwmf/api.h>
#include <libwmf/gd.h>

namespace tw {

namespace {

constexpr size_t kMaxWmfMemory = 256u * 1024 * 1024;
constexpr qint64 kMaxWmfMilliseconds = 4000;
constexpr double kMaxNaturalSide = 1000000.0;

// libwmf's allocations go through here, counted, so a file cannot make it take all memory.
struct WmfMemory {
    size_t used = 0;
};

struct Block {
    size_t size;
    size_t pad;  // keeps the data 16-byte aligned
};

void* WmfMalloc(void* context, size_t size) {
    auto* memory = static_cast<WmfMemory*>(context);
    if (size > kMaxWmfMemory || memory->used + size > kMaxWmfMemory)
        return nullptr;
    auto* block = static_cast<Block*>(std::malloc(sizeof(Block) + size));
    if (block == nullptr)
        return nullptr;
    block->size = size;
    memory->used += size;
    return block + 1;
}

void WmfFree(void* context, void* data) {
    if (data == nullptr)
        return;
    auto* memory = static_cast<WmfMemory*>(context);
    Block* block = static_cast<Block*>(data) - 1;
    memory->used -= block->size;
    std::free(block);
}

void* WmfRealloc(void* context, void* data, size_t size) {
    if (data == nullptr)
        return WmfMalloc(context, size);
    if (size == 0) {
        WmfFree(context, data);
        return nullptr;
    }
    auto* memory = static_cast<WmfMemory*>(context);
    Block* block = static_cast<Block*>(data) - 1;
    const size_t old = block->size;
    if (size > old && (size > kMaxWmfMemory || memory->used - old + size > kMaxWmfMemory))
        return nullptr;
    auto* grown = static_cast<Block*>(std::realloc(block, sizeof(Block) + size));
    if (grown == nullptr)
        return nullptr;
    grown->size = size;
    memory->used = memory->used - old + size;
    return grown + 1;
}

// libwmf asks between records whether to go on; a file that would take too long stops.
int WmfStatus(void* context, float) {
    return static_cast<QElapsedTimer*>(context)->elapsed() > kMaxWmfMilliseconds ? 1 : 0;
}

struct WmfSession {
    wmfAPI* api = nullptr;
    bool open = false;
    ~WmfSession() {
        if (api != nullptr) {
            if (open)
                wmf_mem_close(api);
            wmf_api_destroy(api);
        }
    }
};

QString WmfError(wmf_error_t code) {
    switch (code) {
        case wmf_E_InsMem:
            return QStringLiteral("The metafile (WMF) needs too much memory.");
        case wmf_E_EOF:
            return QStringLiteral("The metafile (WMF) is cut short.");
        case wmf_E_UserExit:
            return QStringLiteral("The metafile (WMF) took too long to read.");
        default:
            return QStringLiteral("The metafile (WMF) is damaged.");
    }
}

qint16 ReadS16(const QByteArray& d, int at) {
    return static_cast<qint16>(static_cast<uchar>(d[at]) | (static_cast<uchar>(d[at + 1]) << 8));
}

quint32 ReadU32(const QByteArray& d, int at) {
    return static_cast<quint16>(ReadS16(d, at)) |
           (static_cast<quint32>(static_cast<quint16>(ReadS16(d, at + 2))) << 16);
}

void WriteU32(QByteArray& d, int at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        d[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

LoadedPicture DecodeWmf(const QByteArray& data, QSize clip) {
    clip = BoundedClip(clip);
    if (data.size() < 18)
        return PictureError(QStringLiteral("The metafile (WMF) is cut short."));

    WmfMemory memory;
    wmfAPI_Options options;
    std::memset(&options, 0, sizeof options);
    options.context = &memory;
    options.malloc = WmfMalloc;
    options.realloc = WmfRealloc;
    options.free = WmfFree;
    options.function = wmf_gd_function;
    const unsigned long flags = WMF_OPT_ALLOC | WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL |
                                WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
    WmfSession session;
    wmf_error_t err = wmf_api_create(&session.api, flags, &options);
    if (err != wmf_E_None || session.api == nullptr)
        return PictureError(WmfError(err));
    wmfAPI* api = session.api;
    QElapsedTimer clock;
    clock.start();
    wmf_status_function(api, &clock, WmfStatus);

    const bool placeable = ReadU32(data, 0) == 0x9AC6CDD7u;
    const int start = placeable ? 22 : 0;  // the metafile header follows the placeable one
    if (data.size() < start + 18)
        return PictureError(QStringLiteral("The metafile (WMF) is cut short."));
    // Walk the records before libwmf sees them: each must fit in the file, and the last must
    // be the end-of-file record. libwmf then gets exactly those records, with the header's
    // largest-record and file-size fields set to what the records really are.
    const qint64 headerWords = static_cast<quint16>(ReadS16(data, start + 2));
    if (headerWords < 9)
        return PictureError(QStringLiteral("The metafile (WMF) is damaged."));
    qint64 end = -1;
    qint64 largest = 0;
    for (qint64 at = start + headerWords * 2; at + 6 <= data.size();) {
        const qint64 words = ReadU32(data, static_cast<int>(at));
        const int function = static_cast<quint16>(ReadS16(data, static_cast<int>(at + 4)));
        if (words < 3 || words > (data.size() - at) / 2)
            return PictureError(
                QStringLiteral("The metafile (WMF) is damaged: a record runs past its end."));
        largest = std::max(largest, words);
        at += words * 2;
        if (function == 0) {
            end = at;
            break;
        }
    }
    if (end < 0)
        return PictureError(QStringLiteral("The metafile (WMF) is cut short."));
    QByteArray bytes = data.left(end);  // libwmf reads through a non-const pointer
    WriteU32(bytes, start + 6, static_cast<quint32>((end - start) / 2));
    WriteU32(bytes, start + 12, static_cast<quint32>(largest));
    int inch = placeable ? static_cast<quint16>(ReadS16(data, 14)) : 0;
    if (placeable && inch == 0) {
        // libwmf divides by the units per inch; a file giving none is read as twips.
        inch = 1440;
        bytes[14] = static_cast<char>(inch & 0xFF);
        bytes[15] = static_cast<char>(inch >> 8);
    }
    err = wmf_mem_open(api, reinterpret_cast<unsigned char*>(bytes.data()),
                       static_cast<long>(bytes.size()));
    if (err != wmf_E_None)
        return PictureError(WmfError(err));
    session.open = true;

    wmfD_Rect box;
    err = wmf_scan(api, 0, &box);
    if (err != wmf_E_None)
        return PictureError(WmfError(err));

    // libwmf draws in points (1/72 inch). The natural size is the placeable header's frame at
    // its units per inch, shown at 96 pixels per inch; a metafile without that header has no
    // frame, and what it draws is taken as the picture.
    constexpr double kPointsPerPixel = 72.0 / 96.0;
    double originX = 0, originY = 0, width = 0, height = 0;
    if (placeable) {
        const int left = ReadS16(data, 6), top = ReadS16(data, 8);
        const int right = ReadS16(data, 10), bottom = ReadS16(data, 12);
        width = std::abs(right - left) * 96.0 / inch;
        height = std::abs(bottom - top) * 96.0 / inch;
    } else {
        originX = box.TL.x;
        originY = box.TL.y;
        width = (static_cast<double>(box.BR.x) - box.TL.x) / kPointsPerPixel;
        height = (static_cast<double>(box.BR.y) - box.TL.y) / kPointsPerPixel;
    }
    if (!std::isfinite(originX) || !std::isfinite(originY) || !std::isfinite(width) ||
        !std::isfinite(height) || width < 0.5 || height < 0.5)
        return PictureError(QStringLiteral("The metafile (WMF) declares no size."));
    width = std::clamp(std::round(width), 1.0, kMaxNaturalSide);
    height = std::clamp(std::round(height), 1.0, kMaxNaturalSide);
    const QSize natural(static_cast<int>(width), static_cast<int>(height));
    const QSize shown = natural.boundedTo(clip);

    // The device gets only the preview's part of the picture.
    wmf_gd_t* device = WMF_GD_GetData(api);
    device->type = wmf_gd_image;
    device->width = static_cast<unsigned int>(shown.width());
    device->height = static_cast<unsigned int>(shown.height());
    device->bbox.TL.x = static_cast<float>(originX);
    device->bbox.TL.y = static_cast<float>(originY);
    device->bbox.BR.x = static_cast<float>(originX + shown.width() * kPointsPerPixel);
    device->bbox.BR.y = static_cast<float>(originY + shown.height() * kPointsPerPixel);
    err = wmf_play(api, 0, &box);
    if (err != wmf_E_None || device->gd_image == nullptr)
        return PictureError(WmfError(err));
    const int* pixels = wmf_gd_image_pixels(device->gd_image);
    if (pixels == nullptr)
        return PictureError(WmfError(wmf_E_DeviceError));

    QImage image(shown, QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < shown.width(); ++x) {
            const unsigned int p = static_cast<unsigned int>(pixels[y * shown.width() + x]);
            const int alpha = 255 - static_cast<int>(((p >> 24) & 0x7F) * 255 / 127);
            line[x] = qRgba((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF, alpha);
        }
    }
    LoadedPicture result;
    result.size = natural;
    result.preview = image;
    return result;
}

}  // namespace tw
