// The picture loader behind the image dialog's preview: real files of every format, their
// natural size and the preview's pixels; damaged, lying and huge files; the metafile helper
// crashing or hanging; and every file kept under tests/fixtures/pictures (the fuzzing corpus
// and the inputs that once found faults).
#include <gtest/gtest.h>

#include <cstdio>

#include <gif_lib.h>
#include <jpeglib.h>

#include <signal.h>

#include <QBuffer>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

#include "base/WaitProgress.h"
#include "pictures/PictureDecoders.h"
#include "pictures/PictureHelperProtocol.h"
#include "pictures/PictureLoader.h"

namespace tw {
namespace {

const QString kFixtures = QStringLiteral(TW_SOURCE_DIR "/tests/fixtures/pictures");

const QRgb kRed = qRgb(220, 20, 20);
const QRgb kBlue = qRgb(20, 40, 220);

// Left half red, right half white, bottom-right quarter blue.
QImage Sample(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(kRed));
    painter.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, QColor(kBlue));
    return image;
}

QByteArray Encode(const QImage& image, const char* format, bool progressive = false) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(95);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
    return bytes;
}

QByteArray ReadFixture(const QString& name) {
    QFile file(kFixtures + QLatin1Char('/') + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// A GIF written by giflib: a screen of screenW x screenH, one frame at (left, top) of
// frameW x frameH whose row y has colour index 1 + y % 3 (red, green, blue), except pixel
// (0, 0) which has index 0, the transparent one.
struct GifSpec {
    int screenW = 16, screenH = 12;
    int left = 0, top = 0;
    int frameW = 16, frameH = 12;
    bool interlaced = false;
};

int WriteToBuffer(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
    return length;
}

QByteArray MakeGif(const GifSpec& spec) {
    QByteArray bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, WriteToBuffer, &error);
    EXPECT_NE(gif, nullptr);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(gif, true);
    EXPECT_EQ(EGifPutScreenDesc(gif, spec.screenW, spec.screenH, 2, 0, map), GIF_OK);
    GraphicsControlBlock control{0, false, 0, 0};
    GifByteType block[4];
    const size_t length = EGifGCBToExtension(&control, block);
    EXPECT_EQ(EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), block),
              GIF_OK);
    EXPECT_EQ(EGifPutImageDesc(gif, spec.left, spec.top, spec.frameW, spec.frameH, spec.interlaced,
                               nullptr),
              GIF_OK);
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    std::vector<GifPixelType> line(static_cast<size_t>(spec.frameW));
    for (int pass = 0; pass < (spec.interlaced ? 4 : 1); ++pass) {
        for (int y = spec.interlaced ? start[pass] : 0; y < spec.frameH;
             y += spec.interlaced ? step[pass] : 1) {
            for (int x = 0; x < spec.frameW; ++x)
                line[static_cast<size_t>(x)] =
                    static_cast<GifPixelType>(x == 0 && y == 0 ? 0 : 1 + y % 3);
            EXPECT_EQ(EGifPutLine(gif, line.data(), spec.frameW), GIF_OK);
        }
    }
    EXPECT_EQ(EGifCloseFile(gif, &error), GIF_OK);
    GifFreeMapObject(map);
    return bytes;
}

// A CMYK JPEG written by libjpeg, with the Adobe marker, whose values count as inverted (255
// is no ink): the left half red (no cyan, full magenta and yellow), the right half black.
QByteArray MakeCmykJpeg(int width, int height) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 4;
    cinfo.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 95, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 4);
    for (int x = 0; x < width; ++x) {
        const bool left = x < width / 2;
        const unsigned char pixel[4] = {255, static_cast<unsigned char>(left ? 0 : 255),
                                        static_cast<unsigned char>(left ? 0 : 255),
                                        static_cast<unsigned char>(left ? 255 : 0)};
        std::copy(pixel, pixel + 4, row.begin() + x * 4);
    }
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    QByteArray bytes(reinterpret_cast<const char*>(out), static_cast<qsizetype>(size));
    std::free(out);
    return bytes;
}

QRgb GifRowColour(int y) {
    static const QRgb kRows[3] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)};
    return kRows[y % 3];
}

// The picture's frame (SOFn) declares another size.
QByteArray WithDeclaredJpegSize(QByteArray jpeg, int width, int height) {
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i) {
        const auto marker = static_cast<uchar>(jpeg[i + 1]);
        if (static_cast<uchar>(jpeg[i]) == 0xFF && (marker == 0xC0 || marker == 0xC2)) {
            jpeg[i + 5] = static_cast<char>(height >> 8);
            jpeg[i + 6] = static_cast<char>(height & 0xFF);
            jpeg[i + 7] = static_cast<char>(width >> 8);
            jpeg[i + 8] = static_cast<char>(width & 0xFF);
            return jpeg;
        }
    }
    ADD_FAILURE() << "no frame header found";
    return jpeg;
}

bool Near(QRgb a, QRgb b, int tolerance = 24) {
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance &&
           qAbs(qBlue(a) - qBlue(b)) <= tolerance && qAlpha(a) == qAlpha(b);
}

std::string Hex(QRgb colour) {
    return QStringLiteral("#%1").arg(colour, 8, 16, QLatin1Char('0')).toStdString();
}

// A loaded picture is either an error with a text, or a size and a preview inside the clip
// that shows the top-left part at natural scale.
void ExpectBounded(const LoadedPicture& picture, QSize clip, const std::string& what) {
    if (!picture.ok())
        return;
    EXPECT_TRUE(picture.size.isValid()) << what;
    EXPECT_FALSE(picture.preview.isNull()) << what;
    EXPECT_EQ(picture.preview.size(), picture.size.boundedTo(clip)) << what;
}

class PictureFiles : public ::testing::Test {
  protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    QTemporaryDir dir_;
};

// A real file of every format: its natural size, and the preview's pixels where the picture
// is red, white, blue or transparent.
TEST_F(PictureFiles, EveryFormatGivesSizeAndTopLeftPixels) {
    struct Case {
        QString name;
        QByteArray bytes;
        QSize size;
        QList<std::pair<QPoint, QRgb>> pixels;
    };
    const QImage sample = Sample(40, 30);
    const QImage icon = Sample(32, 32);
    const QRgb white = qRgb(255, 255, 255);
    const QList<Case> cases = {
        {"photo.jpg",
         Encode(sample, "jpeg"),
         {40, 30},
         {{{5, 5}, kRed}, {{35, 5}, white}, {{35, 25}, kBlue}}},
        {"progressive.jpeg",
         Encode(sample, "jpeg", true),
         {40, 30},
         {{{5, 5}, kRed}, {{35, 25}, kBlue}}},
        {"gray.jpg",
         Encode(sample.convertToFormat(QImage::Format_Grayscale8), "jpeg"),
         {40, 30},
         {{{35, 5}, white}}},
        {"cmyk.jpg",
         MakeCmykJpeg(40, 30),
         {40, 30},
         {{{5, 5}, qRgb(255, 0, 0)}, {{35, 5}, qRgb(0, 0, 0)}}},
        {"rows.gif",
         MakeGif({}),
         {16, 12},
         {{{0, 0}, qRgba(0, 0, 0, 0)},
          {{5, 0}, GifRowColour(0)},
          {{5, 1}, GifRowColour(1)},
          {{5, 11}, GifRowColour(11)}}},
        {"picture.bmp", Encode(sample, "bmp"), {40, 30}, {{{5, 5}, kRed}, {{35, 25}, kBlue}}},
        {"icon.ico", Encode(icon, "ico"), {32, 32}, {{{5, 5}, kRed}, {{30, 30}, kBlue}}},
        {"good.wmf",
         ReadFixture("good.wmf"),
         {40, 30},
         {{{5, 5}, qRgb(255, 0, 0)}, {{35, 5}, white}}},
        {"good.emf",
         ReadFixture("good.emf"),
         {40, 30},
         {{{5, 5}, qRgb(255, 0, 0)}, {{35, 5}, qRgba(0, 0, 0, 0)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const LoadedPicture picture = LoadPicture(Write(c.name, c.bytes));
        ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
        EXPECT_EQ(picture.size, c.size);
        EXPECT_EQ(picture.preview.size(), c.size);
        for (const auto& [at, colour] : c.pixels) {
            const QRgb got = picture.preview.pixel(at);
            EXPECT_TRUE(Near(got, colour)) << "at " << at.x() << "," << at.y() << ": " << Hex(got)
                                           << " instead of " << Hex(colour);
        }
    }
}

// A picture larger than the clip: the natural size is the whole picture's, the preview its
// top-left corner unscaled.
TEST_F(PictureFiles, LargePicturesAreClippedNotScaled) {
    const QImage big = Sample(200, 150);  // red up to x 99, blue from (100, 75)
    for (const char* format : {"jpeg", "bmp"}) {
        SCOPED_TRACE(format);
        const LoadedPicture picture =
            LoadPicture(Write(QStringLiteral("big.") + format, Encode(big, format)));
        ASSERT_TRUE(picture.ok()) << picture.error.toStdString();
        EXPECT_EQ(picture.size, QSize(200, 150));
        ASSERT_EQ(picture.preview.size(), QSize(90, 90));
        EXPECT_TRUE(Near(picture.preview.pixel(85, 85), kRed));  // still left of the middle
    }
    const LoadedPicture wide = LoadPicture(Write(
        "wide.gif",
        MakeGif(
            {.screenW = 300, .screenH = 200, .frameW = 300, .frameH = 200, .interlaced = true})));
    ASSERT_TRUE(wide.ok()) << wide.error.toStdString();
    EXPECT_EQ(wide.size, QSize(300, 200));
    ASSERT_EQ(wide.preview.size(), QSize(90, 90));
    for (int y : {1, 2, 4, 8, 45, 89})
        EXPECT_EQ(wide.preview.pixel(50, y), GifRowColour(y)) << "row " << y;
    const LoadedPicture small = LoadPicture(Write("big.jpg", Encode(big, "jpeg")), QSize(30, 20));
    EXPECT_EQ(small.preview.size(), QSize(30, 20));
}

// Interlaced rows land where they belong; a frame placed inside a larger screen leaves the
// rest of the screen transparent.
TEST_F(PictureFiles, GifInterlacingAndFramePlacement) {
    const LoadedPicture interlaced = LoadPicture(Write("i.gif", MakeGif({.interlaced = true})));
    ASSERT_TRUE(interlaced.ok()) << interlaced.error.toStdString();
    for (int y = 0; y < 12; ++y)
        EXPECT_EQ(interlaced.preview.pixel(7, y), GifRowColour(y)) << "row " << y;

    const LoadedPicture placed = LoadPicture(Write(
        "p.gif",
        MakeGif({.screenW = 30, .screenH = 20, .left = 10, .top = 5, .frameW = 8, .frameH = 6})));
    ASSERT_TRUE(placed.ok()) << placed.error.toStdString();
    EXPECT_EQ(placed.size, QSize(30, 20));
    EXPECT_EQ(qAlpha(placed.preview.pixel(2, 2)), 0);
    EXPECT_EQ(qAlpha(placed.preview.pixel(10, 5)), 0);  // the frame's transparent pixel
    EXPECT_EQ(placed.preview.pixel(12, 6), GifRowColour(1));
    EXPECT_EQ(qAlpha(placed.preview.pixel(25, 15)), 0);
}

// The content decides the format, not the name: a GIF named .jpg is shown as a GIF. Only a
// metafile without its placeable header, which its first bytes cannot tell, needs its name.
TEST_F(PictureFiles, ContentDecidesTheFormat) {
    const QByteArray gif = MakeGif({});
    EXPECT_EQ(DetectPictureFormat(gif, "jpg"), PictureFormat::Gif);
    EXPECT_EQ(DetectPictureFormat(Encode(Sample(4, 4), "jpeg"), "bmp"), PictureFormat::Jpeg);
    EXPECT_EQ(DetectPictureFormat(ReadFixture("good.wmf"), "txt"), PictureFormat::Wmf);
    EXPECT_EQ(DetectPictureFormat(ReadFixture("good.emf"), "wmf"), PictureFormat::Emf);
    EXPECT_EQ(DetectPictureFormat(ReadFixture("plain.wmf"), "WMF"), PictureFormat::Wmf);
    EXPECT_EQ(DetectPictureFormat(ReadFixture("plain.wmf"), "jpg"), PictureFormat::Unknown);
    EXPECT_EQ(DetectPictureFormat("hello, world", "jpg"), PictureFormat::Unknown);
    EXPECT_EQ(DetectPictureFormat({}, "jpg"), PictureFormat::Empty);

    const LoadedPicture renamed = LoadPicture(Write("really-a-gif.jpg", gif));
    ASSERT_TRUE(renamed.ok()) << renamed.error.toStdString();
    EXPECT_EQ(renamed.size, QSize(16, 12));
    const LoadedPicture plain = LoadPicture(Write("plain.wmf", ReadFixture("plain.wmf")));
    ASSERT_TRUE(plain.ok()) << plain.error.toStdString();
    EXPECT_TRUE(Near(plain.preview.pixel(2, 2), qRgb(255, 0, 0)));
}

// Damaged files: each is an error with a text, or (where the header is whole) a bounded
// preview; never a crash, a hang or the end of the program.
TEST_F(PictureFiles, DamagedFilesAreErrors) {
    const QByteArray jpeg = Encode(Sample(40, 30), "jpeg");
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");  // start of the compressed data
    ASSERT_GT(scan, 0);
    const QByteArray gif = MakeGif({});
    struct Case {
        const char* name;
        QByteArray bytes;
        bool loads;  // true: the header is whole and what can be decoded is shown
    };
    const QList<Case> cases = {
        {"empty.jpg", {}, false},
        {"text.jpg", "This is not a picture at all.\n", false},
        {"header-cut.jpg", jpeg.left(40), false},
        {"tables-only.jpg", jpeg.left(scan), false},
        {"data-cut.jpg", jpeg.left(scan + 30), true},
        {"garbage.jpg", jpeg.left(scan + 14) + QByteArray(300, '\x5A'), true},
        {"garbage-after-header.gif", gif.left(13) + QByteArray(64, '\x7F'), false},
        {"cut.gif", gif.left(gif.size() - 12), false},
        {"only-trailer.gif", gif.left(13 + 12) + ";", false},
        {"cut.bmp", Encode(Sample(40, 30), "bmp").left(30), false},
        {"pixels-cut.bmp", Encode(Sample(40, 30), "bmp").left(200), true},
        {"lying-record-size.wmf", ReadFixture("lying-record-size.wmf"), false},
        {"cut-short.wmf", ReadFixture("cut-short.wmf"), false},
        {"cut-short.emf", ReadFixture("cut-short.emf"), false},
        {"header-only.emf", ReadFixture("header-only.emf"), false},
        // Text that makes libwmf follow a null pointer: the helper process dies, not we.
        {"text-crashes-libwmf.wmf", ReadFixture("found/wmf/text-crashes-libwmf.wmf"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedPicture picture = LoadPicture(Write(c.name, c.bytes));
        EXPECT_EQ(picture.ok(), c.loads) << picture.error.toStdString();
        if (!c.loads) {
            EXPECT_FALSE(picture.error.isEmpty());
        }
        ExpectBounded(picture, QSize(90, 90), c.name);
    }
    EXPECT_FALSE(LoadPicture(dir_.filePath("missing.jpg")).ok());
    EXPECT_FALSE(LoadPicture(dir_.path()).ok());                  // a folder
    EXPECT_FALSE(LoadPicture(QStringLiteral("/dev/zero")).ok());  // endless, no size
}

// A header declaring a huge picture costs little: only the preview's part is decoded, or the
// picture is refused when even that would need the whole picture in memory.
TEST_F(PictureFiles, HugeDeclaredSizesAreBounded) {
    const QByteArray baseline = Encode(Sample(40, 30), "jpeg");
    const LoadedPicture jpeg =
        LoadPicture(Write("huge.jpg", WithDeclaredJpegSize(baseline, 20000, 20000)));
    ASSERT_TRUE(jpeg.ok()) << jpeg.error.toStdString();
    EXPECT_EQ(jpeg.size, QSize(20000, 20000));
    EXPECT_EQ(jpeg.preview.size(), QSize(90, 90));

    // A progressive picture keeps all of its coefficients: 20000 x 20000 is refused.
    const LoadedPicture progressive = LoadPicture(
        Write("huge-progressive.jpg",
              WithDeclaredJpegSize(Encode(Sample(40, 30), "jpeg", true), 20000, 20000)));
    EXPECT_EQ(progressive.error,
              QStringLiteral("The JPEG picture is too large to preview (20000 x 20000 pixels)."));

    QByteArray gif = MakeGif({});
    gif[6] = gif[7] = gif[8] = gif[9] = '\xFF';  // a 65535 x 65535 screen
    const LoadedPicture hugeGif = LoadPicture(Write("huge.gif", gif));
    ASSERT_TRUE(hugeGif.ok()) << hugeGif.error.toStdString();
    EXPECT_EQ(hugeGif.size, QSize(65535, 65535));
    EXPECT_EQ(hugeGif.preview.size(), QSize(90, 90));

    QByteArray bmp = Encode(Sample(40, 30), "bmp");
    const qint32 side = 30000;  // BITMAPINFOHEADER width and height
    for (int i = 0; i < 4; ++i)
        bmp[18 + i] = bmp[22 + i] = static_cast<char>((side >> (8 * i)) & 0xFF);
    const LoadedPicture hugeBmp = LoadPicture(Write("huge.bmp", bmp));
    EXPECT_FALSE(hugeBmp.ok());

    QByteArray wmf = ReadFixture("good.wmf");
    wmf[10] = wmf[12] = '\xFF';  // the frame runs to 32767 at one unit per inch
    wmf[11] = wmf[13] = '\x7F';
    wmf[14] = 1;
    wmf[15] = 0;
    const LoadedPicture hugeWmf = LoadPicture(Write("huge.wmf", wmf));
    ASSERT_TRUE(hugeWmf.ok()) << hugeWmf.error.toStdString();
    EXPECT_GE(hugeWmf.size.width(), 90);
    EXPECT_EQ(hugeWmf.preview.size(), QSize(90, 90));
}

// The helper program that reads metafiles may crash, hang or answer nonsense: each is an
// error in the editor, which goes on.
TEST_F(PictureFiles, MetafileHelperFailuresAreErrors) {
    const QString wmf = Write("good.wmf", ReadFixture("good.wmf"));
    struct Case {
        const char* name;
        const char* script;
    };
    const Case cases[] = {
        {"crashes", "#!/bin/sh\nkill -SEGV $$\n"},
        {"hangs", "#!/bin/sh\nexec sleep 30\n"},
        {"lies", "#!/bin/sh\ncat >/dev/null\nprintf 'TWPIC 10 10 500 500\\n'\n"},
        {"is silent", "#!/bin/sh\nexit 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = Write(QStringLiteral("helper.sh"), c.script);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        SetPictureHelper(path, 1500);
        const LoadedPicture picture = LoadPicture(wmf);
        EXPECT_FALSE(picture.ok());
        EXPECT_FALSE(picture.error.isEmpty());
    }
    SetPictureHelper(dir_.filePath("no-such-helper"), 1500);
    EXPECT_FALSE(LoadPicture(wmf).ok());
    SetPictureHelper({});
    EXPECT_TRUE(LoadPicture(wmf).ok());
}

// The helper gets a bare environment: what reading needs, nothing else of the user's (a
// secret in the environment stays out of reach of a hostile file); it starts in "/".
TEST_F(PictureFiles, TheHelperGetsABareEnvironment) {
    const QString wmf = Write("good.wmf", ReadFixture("good.wmf"));
    const QString helper = Write(QStringLiteral("helper.sh"),
                                 "#!/bin/sh\ncat >/dev/null\nprintf 'TWERR %s:%s\\n' \"$(pwd)\" "
                                 "\"$(env | sed 's/=.*//' | sort | tr '\\n' ' ')\"\n");
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("TAGWRIGHT_TEST_SECRET", "s3cret");
    SetPictureHelper(helper, 5000);
    const QString reply = LoadPicture(wmf).error;
    SetPictureHelper({});
    qunsetenv("TAGWRIGHT_TEST_SECRET");
    ASSERT_TRUE(reply.startsWith(QLatin1String("/:"))) << reply.toStdString();
    const QStringList names = reply.mid(2).split(' ', Qt::SkipEmptyParts);
    EXPECT_TRUE(names.contains("QT_QPA_PLATFORM")) << reply.toStdString();
    EXPECT_FALSE(names.contains("TAGWRIGHT_TEST_SECRET")) << reply.toStdString();
    for (const QString& name : names) {
        EXPECT_TRUE(QStringList({"PATH",
                                 "HOME",
                                 "LANG",
                                 "LANGUAGE",
                                 "LC_ALL",
                                 "LC_CTYPE",
                                 "LD_LIBRARY_PATH",
                                 "QT_PLUGIN_PATH",
                                 "FONTCONFIG_FILE",
                                 "FONTCONFIG_PATH",
                                 "XDG_DATA_DIRS",
                                 "XDG_DATA_HOME",
                                 "XDG_CONFIG_HOME",
                                 "XDG_CACHE_HOME",
                                 "ASAN_OPTIONS",
                                 "LSAN_OPTIONS",
                                 "UBSAN_OPTIONS",
                                 "QT_QPA_PLATFORM",
                                 "PWD",
                                 "SHLVL",
                                 "_"})
                        .contains(name))
            << name.toStdString();
    }
}

// A helper that takes long shows the progress window; its Cancel ends the helper at once and
// the preview says the picture was not read.
TEST_F(PictureFiles, CancellingALongReadEndsTheHelper) {
    const QString wmf = Write("good.wmf", ReadFixture("good.wmf"));
    const QString pidFile = dir_.filePath("helper.pid");
    const QString helper =
        Write(QStringLiteral("helper.sh"),
              "#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) + "'\nexec sleep 60\n");
    QFile::setPermissions(helper, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    SetPictureHelper(helper, 30000);
    qint64 pid = 0;
    bool windowShown = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QProgressDialog* window = TWaitProgress::ShownWindow();
        auto* cancel =
            window ? window->findChild<QPushButton*>(QLatin1String(TWaitProgress::kCancelName))
                   : nullptr;
        QFile pids(pidFile);
        if (cancel && pids.open(QIODevice::ReadOnly) &&
            (pid = pids.readAll().trimmed().toLongLong()) > 0) {
            windowShown = true;
            poll.stop();
            QTest::mouseClick(cancel, Qt::LeftButton);
        }
    });
    poll.start();
    QElapsedTimer clock;
    clock.start();
    const LoadedPicture picture = LoadPicture(wmf);
    SetPictureHelper({});
    EXPECT_LT(clock.elapsed(), 20000);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(picture.error.toStdString(),
              "The metafile (WMF) was not read: reading it was cancelled.");
    ASSERT_GT(pid, 0);
    EXPECT_NE(::kill(static_cast<pid_t>(pid), 0), 0);  // the helper is gone
}

// libwmf draws some text for minutes (a font 32768 units high, and two files the fuzzer
// found): the helper is stopped when its time is up, and the editor reports it.
TEST_F(PictureFiles, MetafileThatTakesTooLongIsStopped) {
    SetPictureHelper({}, 2000);
    for (const char* name :
         {"huge-font-text.wmf", "timeout-33438ccffa05.wmf", "timeout-5313a60ed681.wmf"}) {
        const LoadedPicture picture = LoadPicture(kFixtures + "/slow/" + name);
        EXPECT_EQ(picture.error, QStringLiteral("The metafile (WMF) took too long to read."))
            << name;
    }
    SetPictureHelper({});
}

// The helper's answers are checked before use: nothing larger than the clip, nothing cut
// short, nothing malformed becomes a picture.
TEST(PictureHelperReply, OnlyWellFormedRepliesWithinTheClipAreAccepted) {
    LoadedPicture sent;
    sent.size = QSize(400, 300);
    sent.preview = QImage(90, 90, QImage::Format_ARGB32);
    sent.preview.fill(qRgb(1, 2, 3));
    const QByteArray good = EncodeHelperReply(sent);
    const LoadedPicture back = ParseHelperReply(good, QSize(90, 90));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.size, QSize(400, 300));
    EXPECT_EQ(back.preview.pixel(89, 89), qRgb(1, 2, 3));

    EXPECT_EQ(ParseHelperReply("TWERR The metafile is damaged.\n", QSize(90, 90)).error,
              QStringLiteral("The metafile is damaged."));
    for (const QByteArray& bad :
         {QByteArray(), good.left(good.size() - 1), good + "x", QByteArray("TWPIC 1 1 1 1"),
          QByteArray("TWPIC 1 1 1\n"), QByteArray("TWPIC -1 1 1 1\n") + QByteArray(4, 0),
          QByteArray("TWPIC 1 1 x 1\n")}) {
        EXPECT_FALSE(ParseHelperReply(bad, QSize(90, 90)).ok()) << bad.left(20).toStdString();
    }
    EXPECT_FALSE(ParseHelperReply(good, QSize(60, 60)).ok());  // larger than asked for
}

// Every file kept under the fixtures folder - the fuzzing corpus and the inputs that found
// faults - loads as an error or a bounded picture, through the same path as the dialog.
TEST(PictureFixtures, EveryKeptFileLoadsOrFailsCleanly) {
    // A file the helper cannot finish in time is an error too; no need to wait long for it.
    SetPictureHelper({}, 3000);
    QDirIterator files(kFixtures, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.endsWith(QLatin1String(".py")) || path.endsWith(QLatin1String(".md")))
            continue;
        ++count;
        const std::string name = path.mid(kFixtures.size() + 1).toStdString();
        SCOPED_TRACE(name);
        ExpectBounded(LoadPicture(path), QSize(90, 90), name);
        if (!path.contains(QLatin1String("/slow/")))  // these only wait for the time limit
            ExpectBounded(LoadPicture(path, QSize(7, 5)), QSize(7, 5), name);
    }
    SetPictureHelper({});
    EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tw
