// JPEG through libjpeg, with an error manager of our own: libjpeg's default one ends the
// program on a damaged file. Only the rows and columns the preview shows are decoded.

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
// jerror.h after jpeglib.h, which it needs.
#include <jerror.h>

#include <QImage>

#include "pictures/PictureDecoders.h"

namespace tw {

namespace {

// Memory libjpeg may take for whole-picture buffers (progressive and multi-scan files keep
// every coefficient of the picture): a larger file is refused rather than decoded.
constexpr long kMaxJpegMemory = 96L * 1024 * 1024;
// A progressive file may hold any number of scans; real ones hold a dozen or so.
constexpr int kMaxJpegScans = 500;

struct ErrorManager {
    jpeg_error_mgr pub;  // first, so the libjpeg pointer converts to ours
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void OnJpegError(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    std::longjmp(err->jump, 1);
}

// Warnings (corrupt data, a premature end) are counted by libjpeg and otherwise ignored: the
// preview shows what could be decoded, as a browser would.
void OnJpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0)
        cinfo->err->num_warnings++;
}

void OnJpegOutput(j_common_ptr) {}

void OnJpegProgress(j_common_ptr cinfo) {
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->is_decompressor && dinfo->input_scan_number > kMaxJpegScans) {
        auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
        std::snprintf(err->message, sizeof err->message, "The JPEG file holds more than %d scans.",
                      kMaxJpegScans);
        std::longjmp(err->jump, 1);
    }
}

// Plain data only: DecodeJpegRows is left by longjmp on errors, so nothing in it may need a
// destructor.
struct JpegRows {
    int width = 0;
    int height = 0;
    int rowsWidth = 0;
    int rowsHeight = 0;
    bool cmyk = false;
    bool invertedCmyk = false;
    unsigned char* pixels = nullptr;  // rowsWidth * rowsHeight * 4 bytes, malloc'ed
    char message[JMSG_LENGTH_MAX] = {};
    int messageCode = 0;
};

bool DecodeJpegRows(const unsigned char* data, unsigned long size, int clipWidth, int clipHeight,
                    JpegRows* out) {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    std::memset(&cinfo, 0, sizeof cinfo);
    std::memset(&progress, 0, sizeof progress);
    unsigned char* volatile row = nullptr;

    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = OnJpegError;
    err.pub.emit_message = OnJpegMessage;
    err.pub.output_message = OnJpegOutput;
    err.message[0] = '\0';
    if (setjmp(err.jump)) {
        std::memcpy(out->message, err.message, sizeof out->message);
        out->messageCode = err.pub.msg_code;
        jpeg_destroy_decompress(&cinfo);
        std::free(row);
        std::free(out->pixels);
        out->pixels = nullptr;
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.mem->max_memory_to_use = kMaxJpegMemory;
    progress.progress_monitor = OnJpegProgress;
    cinfo.progress = &progress;
    jpeg_mem_src(&cinfo, data, size);
    jpeg_read_header(&cinfo, TRUE);
    out->width = static_cast<int>(cinfo.image_width);
    out->height = static_cast<int>(cinfo.image_height);

    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        cinfo.out_color_space = JCS_CMYK;
        out->cmyk = true;
        out->invertedCmyk = cinfo.saw_Adobe_marker;
    } else {
        cinfo.out_color_space = JCS_EXT_RGBX;
    }
    cinfo.dct_method = JDCT_ISLOW;
    jpeg_start_decompress(&cinfo);

    JDIMENSION xOffset = 0;
    JDIMENSION cropWidth = cinfo.output_width;
    if (static_cast<int>(cropWidth) > clipWidth) {
        cropWidth = static_cast<JDIMENSION>(clipWidth);
        jpeg_crop_scanline(&cinfo, &xOffset, &cropWidth);
    }
    const int decodedWidth = static_cast<int>(cinfo.output_width);
    const int rowsWidth = decodedWidth < clipWidth ? decodedWidth : clipWidth;
    const int allRows = static_cast<int>(cinfo.output_height);
    const int rowsHeight = allRows < clipHeight ? allRows : clipHeight;
    if (cinfo.output_components != 4 || rowsWidth <= 0 || rowsHeight <= 0) {
        std::snprintf(err.message, sizeof err.message, "The JPEG file has no pixels to show.");
        std::longjmp(err.jump, 1);
    }
    row = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(decodedWidth) * 4));
    out->pixels =
        static_cast<unsigned char*>(std::calloc(static_cast<size_t>(rowsWidth) * rowsHeight, 4));
    if (row == nullptr || out->pixels == nullptr) {
        std::snprintf(err.message, sizeof err.message, "Out of memory reading the JPEG file.");
        std::longjmp(err.jump, 1);
    }
    for (int y = 0; y < rowsHeight; ++y) {
        JSAMPROW rows[1] = {row};
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;  // the rest stays blank
        std::memcpy(out->pixels + static_cast<size_t>(y) * rowsWidth * 4, row,
                    static_cast<size_t>(rowsWidth) * 4);
    }
    out->rowsWidth = rowsWidth;
    out->rowsHeight = rowsHeight;
    // The rows below are not needed: destroying without finishing skips them.
    jpeg_destroy_decompress(&cinfo);
    std::free(row);
    return true;
}

}  // namespace

LoadedPicture DecodeJpeg(const QByteArray& data, QSize clip) {
    clip = BoundedClip(clip);
    if (data.isEmpty())
        return PictureError(QStringLiteral("The JPEG file is empty."));
    JpegRows rows;
    if (!DecodeJpegRows(reinterpret_cast<const unsigned char*>(data.constData()),
                        static_cast<unsigned long>(data.size()), clip.width(), clip.height(),
                        &rows)) {
        if (rows.messageCode == JERR_NO_BACKING_STORE || rows.messageCode == JERR_OUT_OF_MEMORY)
            return PictureError(
                QStringLiteral("The JPEG picture is too large to preview (%1 x %2 pixels).")
                    .arg(rows.width)
                    .arg(rows.height));
        return PictureError(QStringLiteral("The JPEG file cannot be read: %1")
                                .arg(QString::fromLocal8Bit(rows.message)));
    }
    LoadedPicture result;
    result.size = QSize(rows.width, rows.height);
    QImage image(rows.rowsWidth, rows.rowsHeight, QImage::Format_RGB32);
    for (int y = 0; y < rows.rowsHeight; ++y) {
        const unsigned char* in = rows.pixels + static_cast<size_t>(y) * rows.rowsWidth * 4;
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < rows.rowsWidth; ++x, in += 4) {
            if (rows.cmyk) {
                int c = in[0], m = in[1], ye = in[2], k = in[3];
                if (!rows.invertedCmyk) {
                    c = 255 - c;
                    m = 255 - m;
                    ye = 255 - ye;
                    k = 255 - k;
                }
                line[x] = qRgb(c * k / 255, m * k / 255, ye * k / 255);
            } else {
                line[x] = qRgb(in[0], in[1], in[2]);
            }
        }
    }
    std::free(rows.pixels);
    result.preview = image;
    return result;
}

}  // namespace tw
