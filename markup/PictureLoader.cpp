/*
 * Turns picture bytes or a file into a LoadedPicture. The format is found from the leading bytes
 * and, for a headerless metafile, from the file extension. JPEG, GIF, BMP, ICO and PNG are decoded
 * in this process, while WMF and EMF are sent to the separate helper program and its reply is
 * parsed back. The helper's path and timeout live in one static setting that SetPictureHelper
 * changes and every later helper run reads. Failures come back as a LoadedPicture whose error text
 * is built by PictureError.
 */
#include "markup/PictureLoader.h"

#include <algorithm>
#include <cstring>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include "markup/PictureDecoders.h"
#include "markup/PictureHelperProtocol.h"

namespace tw {

namespace {

// Little-endian, so the bytes 01 00 at `at` give 1. Returns 0xFFFF when the two bytes lie past the
// end.
quint16 U16(const QByteArray& d, qsizetype at) {
    if (at + 2 > d.size())
        return 0xFFFF;
    return static_cast<quint16>(static_cast<uchar>(d[at]) | (static_cast<uchar>(d[at + 1]) << 8));
}

// Two little-endian halves. Returns 0xFFFFFFFF when fewer than four bytes remain, which also keeps
// both U16 reads in range.
quint32 U32(const QByteArray& d, qsizetype at) {
    if (at + 4 > d.size())
        return 0xFFFFFFFFu;
    return static_cast<quint32>(U16(d, at)) | (static_cast<quint32>(U16(d, at + 2)) << 16);
}

// The metafile readers (libwmf, libemf2svg) were not written for hostile input: they run in
// a helper program of our own, which may crash or be stopped without harm to the editor.
constexpr int kDefaultHelperTimeoutMs = 8000;

struct HelperSetting {
    QString path;
    int timeoutMs = kDefaultHelperTimeoutMs;
};

// A function-local static shared by every call, so a SetPictureHelper call holds for all later
// loads.
HelperSetting& Helper() {
    static HelperSetting setting;
    return setting;
}

// Searched in order: the path set by SetPictureHelper, the environment variable, a helper beside
// the running program, then the path fixed at build time. The helper beside the program is looked
// for only when an application object exists to give its directory. Returns empty when none is
// found.
QString HelperPath() {
    if (!Helper().path.isEmpty())
        return Helper().path;
    const QString fromEnvironment = qEnvironmentVariable("TAGWRIGHT_PICTURE_HELPER");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    const QString name = QStringLiteral("tagwright-picture-helper");
    if (QCoreApplication::instance() != nullptr) {
        const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(name);
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
#ifdef TW_PICTURE_HELPER_PATH
    const QString built = QStringLiteral(TW_PICTURE_HELPER_PATH);
    if (QFileInfo(built).isExecutable())
        return built;
#endif
    return {};
}

LoadedPicture DecodeInHelper(const QByteArray& data, PictureFormat format, QSize clip) {
    const int timeoutMs = Helper().timeoutMs;
    const QString what = format == PictureFormat::Wmf ? QStringLiteral("metafile (WMF)")
                                                      : QStringLiteral("enhanced metafile (EMF)");
    const QString helper = HelperPath();
    if (helper.isEmpty())
        return PictureError(
            QStringLiteral(
                "The %1 cannot be read: the program tagwright-picture-helper is missing.")
                .arg(what));
    QProcess process;
    process.setProgram(helper);
    // The helper's main reads exactly these three arguments: the format name, the clip width and
    // the clip height.
    process.setArguments(
        {PictureFormatName(format), QString::number(clip.width()), QString::number(clip.height())});
    // The helper's own diagnostics are discarded; only its standard output, which carries the
    // reply, is read.
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadWrite);
    if (!process.waitForStarted(timeoutMs))
        return PictureError(
            QStringLiteral("The %1 cannot be read: the picture helper did not start.").arg(what));
    process.write(data);
    // Closing the write channel gives the helper end of input, so its read of standard input
    // returns.
    process.closeWriteChannel();
    // Each wait uses the full timeout. With the default 8000 ms, that allows up to 8 s to start
    // and 8 s to finish, plus 2 s after a kill.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(2000);
        return PictureError(QStringLiteral("The %1 took too long to read.").arg(what));
    }
    // A crash or a kill fails here. An exit with a non-zero code is still a normal exit, and its
    // output goes to ParseHelperReply.
    if (process.exitStatus() != QProcess::NormalExit)
        return PictureError(QStringLiteral("The %1 is damaged: reading it failed.").arg(what));
    return ParseHelperReply(process.readAllStandardOutput(), clip);
}

}  // namespace

void SetPictureHelper(const QString& path, int timeoutMs) {
    Helper().path = path;
    // Zero or a negative value restores the 8000 ms default; an empty path restores the search in
    // HelperPath.
    Helper().timeoutMs = timeoutMs > 0 ? timeoutMs : kDefaultHelperTimeoutMs;
}

QSize BoundedClip(QSize clip) {
    // Each side is kept between 1 and kMaxPreviewSide, e.g. (0, -5) becomes (1, 1).
    return QSize(std::clamp(clip.width(), 1, kMaxPreviewSide),
                 std::clamp(clip.height(), 1, kMaxPreviewSide));
}

LoadedPicture PictureError(const QString& text) {
    LoadedPicture result;
    // An empty text is replaced, so every error result has something to show.
    result.error = text.isEmpty() ? QStringLiteral("The picture cannot be read.") : text;
    return result;
}

PictureFormat DetectPictureFormat(const QByteArray& data, const QString& extension) {
    // The signature checks come first; the looser ICO and headerless-WMF tests run only when no
    // signature matched.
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
    // Needs type 1 in the first record and the signature at byte 40; shorter data makes U32 return
    // 0xFFFFFFFF and fail.
    if (U32(data, 0) == 1 && U32(data, 40) == 0x464D4520u)  // EMR_HEADER and " EMF"
        return PictureFormat::Emf;
    // Needs at least 26 bytes, so a short file that merely starts with "BM" is not taken as a
    // bitmap.
    if (data.startsWith("BM") && data.size() >= 26)
        return PictureFormat::Bmp;
    // Reserved 0, type 1 and at least one image. The 0xFFFF test also rejects data under six
    // bytes, where U16 returns that value.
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
    return QStringLiteral("unknown");
}

// The inverse of PictureFormatName, and case-sensitive. Unknown is not in the list, so "unknown"
// and any other name both give Unknown.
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
            // PNG goes to the same decoder as BMP and ICO, which is passed the format.
            return DecodeBmpOrIco(data, format, clip);
        case PictureFormat::Empty:
            return PictureError(QStringLiteral("The file is empty."));
        case PictureFormat::Wmf:
        case PictureFormat::Emf:
        // Metafiles are not decoded here; LoadPictureFromBytes sends them to the helper before it
        // calls this.
        case PictureFormat::Unknown:
            break;
    }
    return PictureError(
        QStringLiteral("The file is not a picture that can be shown (JPEG, GIF, BMP, ICO, WMF "
                       "or EMF)."));
}

LoadedPicture LoadPictureFromBytes(const QByteArray& data, const QString& formatHint, QSize clip) {
    // The clip is bounded before it reaches any decoder or the helper's command line.
    clip = BoundedClip(clip);
    if (data.size() > kMaxPictureFileBytes)
        return PictureError(QStringLiteral("The file is too large for a picture."));
    const PictureFormat format = DetectPictureFormat(data, formatHint);
    if (format == PictureFormat::Wmf || format == PictureFormat::Emf)
        return DecodeInHelper(data, format, clip);
    return DecodeRaster(data, format, clip);
}

LoadedPicture LoadPicture(const QString& path, QSize clip) {
    // Only plain files: a named pipe or a device would block the reader or never end.
    const QFileInfo info(path);
    // A path that does not exist passes here and then fails at open with the system's error text.
    if (info.exists() && !info.isFile())
        return PictureError(QStringLiteral("%1 is not a picture file.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureError(
            QStringLiteral("The picture %1 cannot be opened: %2").arg(path, file.errorString()));
    if (file.size() > kMaxPictureFileBytes)
        return PictureError(QStringLiteral("The file is too large for a picture."));
    // Reading one byte past the limit lets LoadPictureFromBytes reject a file that grew after the
    // size check.
    const QByteArray data = file.read(kMaxPictureFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return PictureError(
            QStringLiteral("The picture %1 cannot be read: %2").arg(path, file.errorString()));
    // The suffix, e.g. "wmf" without the dot, is the hint that DetectPictureFormat compares.
    return LoadPictureFromBytes(data, QFileInfo(path).suffix(), clip);
}

}  // namespace tw
