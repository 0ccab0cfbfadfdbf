// Writes small real pictures of each format into a folder, as seeds for the fuzz targets:
//   make_seeds <folder>
#include <cstdio>

#include <cstdlib>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>

#include <QColor>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace {

// Paints three colours with sharp edges: a white background, the left half red and the
// bottom-right quarter blue. At 24 x 16, red covers columns 0 to 11, and blue covers columns 12 to
// 23 on rows 8 to 15.
QImage Sample(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(200, 30, 30));
    painter.fillRect(width / 2, height / 2, width / 2, height / 2, QColor(20, 40, 220));
    return image;
}

// A negative quality leaves the writer's own default, because setQuality is called only for 0 and
// up; the result is false whenever the writer fails.
bool WriteQt(const QImage& image, const QString& path, const char* format, int quality = -1,
             bool progressive = false) {
    QImageWriter writer(path, format);
    if (quality >= 0)
        writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    return writer.write(image);
}

// A 16 x 12 GIF: colour 0 transparent, left half colour 1 (red), right half colour 2 (blue).
bool WriteGif(const QString& path, bool interlaced) {
    int error = 0;
    // The false argument lets an existing file of the same name be overwritten rather than
    // refused.
    GifFileType* gif = EGifOpenFileName(path.toLocal8Bit().constData(), false, &error);
    if (gif == nullptr)
        return false;
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 0, 255}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    // Asks for the GIF89 header, which the graphics control extension written below needs.
    EGifSetGifVersion(gif, true);
    // A 16 x 12 screen with colour resolution 2, background index 0 and the four-colour map as
    // global palette.
    bool ok = EGifPutScreenDesc(gif, 16, 12, 2, 0, map) == GIF_OK;
    // The fields are disposal mode, user input flag, delay and transparent index, so index 0
    // becomes the transparent colour.
    GraphicsControlBlock control{0, false, 0, 0};
    GifByteType block[4];
    const size_t length = EGifGCBToExtension(&control, block);
    ok = ok &&
         EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block) == GIF_OK;
    ok = ok && EGifPutImageDesc(gif, 0, 0, 16, 12, interlaced, nullptr) == GIF_OK;
    // Interlaced rows go out in four passes; for 12 rows that is 0 and 8, then 4, then 2, 6 and
    // 10, then every odd row, 12 lines in all, each written once.
    static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < (interlaced ? 4 : 1); ++pass) {
        for (int y = interlaced ? kStart[pass] : 0; y < 12; y += interlaced ? kStep[pass] : 1) {
            GifPixelType line[16];
            for (int x = 0; x < 16; ++x)
                line[x] = y == 0 && x == 0 ? 0 : (x < 8 ? 1 : 2);
            ok = ok && EGifPutLine(gif, line, 16) == GIF_OK;
        }
    }
    // The file is closed and the map freed on the failure path too; the result still reports the
    // first failed call.
    EGifCloseFile(gif, &error);
    GifFreeMapObject(map);
    return ok;
}

// A CMYK JPEG with the Adobe marker, written by libjpeg (Qt writes none).
bool WriteCmykJpeg(const QString& path) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    FILE* file = std::fopen(path.toLocal8Bit().constData(), "wb");
    if (file == nullptr)
        return false;
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = 24;
    cinfo.image_height = 16;
    // Components and colour space are set before jpeg_set_defaults, because libjpeg derives its
    // default settings from in_color_space.
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<JSAMPLE> row(24 * 4);
    // One row serves every scanline; columns 0 to 11 and 12 to 23 get different CMYK bytes, so the
    // picture has two halves.
    for (int x = 0; x < 24; ++x) {
        row[x * 4] = 255;
        row[x * 4 + 1] = x < 12 ? 0 : 255;
        row[x * 4 + 2] = x < 12 ? 0 : 255;
        row[x * 4 + 3] = x < 12 ? 255 : 0;
    }
    // next_scanline advances by one with each call, so the loop writes all 16 rows.
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    return std::fclose(file) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The offscreen platform must be set before QGuiApplication exists, so the tool runs without a
    // display while QPainter and the image writer plugins stay available.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong usage, 1 means a seed failed to write, and 0 means every file was
    // written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds <folder>\n");
        return 2;
    }
    QDir dir(QString::fromLocal8Bit(argv[1]));
    // Creates the folder itself, with any missing parents; it does nothing if the folder exists.
    dir.mkpath(QStringLiteral("."));
    const QImage small = Sample(24, 16);
    // The && chain stops at the first failed write, so no later seed is attempted.
    bool ok = WriteQt(small, dir.filePath("baseline.jpg"), "jpeg", 80);
    ok = ok && WriteQt(small, dir.filePath("progressive.jpg"), "jpeg", 80, true);
    ok = ok && WriteQt(small.convertToFormat(QImage::Format_Grayscale8), dir.filePath("gray.jpg"),
                       "jpeg", 80);
    ok = ok && WriteCmykJpeg(dir.filePath("cmyk.jpg"));
    // A larger picture at lower quality, so the decoder also sees a bigger scaled case.
    ok = ok && WriteQt(Sample(120, 100), dir.filePath("large.jpg"), "jpeg", 50);
    ok = ok && WriteQt(small, dir.filePath("rgb.bmp"), "bmp");
    // The 8-bit indexed form makes the BMP writer store a palette.
    ok = ok && WriteQt(small.convertToFormat(QImage::Format_Indexed8), dir.filePath("indexed.bmp"),
                       "bmp");
    ok = ok && WriteQt(Sample(32, 32), dir.filePath("icon.ico"), "ico");
    ok = ok && WriteQt(small, dir.filePath("small.png"), "png");
    ok = ok && WriteGif(dir.filePath("plain.gif"), false);
    ok = ok && WriteGif(dir.filePath("interlaced.gif"), true);
    return ok ? 0 : 1;
}
