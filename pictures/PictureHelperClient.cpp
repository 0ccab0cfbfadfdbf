// Reading a picture file for the program: JPEG, GIF, BMP and ICO in this process, metafiles in
// the helper program (pictures/PictureHelperMain.cpp), which runs in its box with a bare
// environment, while the window stays painted and a long read can be cancelled.
// The helper and the fuzz targets do not take this file: they decode everything in process.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include "base/WaitProgress.h"
#include "pictures/PictureDecoders.h"
#include "pictures/PictureHelperProtocol.h"
#include "pictures/PictureLoader.h"

namespace tw {

namespace {

// The metafile readers (libwmf, libemf2svg) were not written for hostile input: they run in
// a helper program of our own, which may crash or be stopped without harm to the editor.
constexpr int kDefaultHelperTimeoutMs = 8000;

struct HelperSetting {
    QString path;
    int timeoutMs = kDefaultHelperTimeoutMs;
};

HelperSetting& Helper() {
    static HelperSetting setting;
    return setting;
}

// Only what reading a picture needs reaches the helper: where the libraries, fonts and
// locale are, and the sanitizers' options in test builds. Nothing else of the user's
// environment (tokens, proxies with passwords, session addresses) goes near a hostile file.
QProcessEnvironment HelperEnvironment() {
    static const char* const kKept[] = {
        "PATH",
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
    };
    const QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment kept;
    for (const char* name : kKept) {
        const QString key = QLatin1String(name);
        if (all.contains(key)) {
            kept.insert(key, all.value(key));
        }
    }
    kept.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return kept;
}

LoadedPicture DecodeInHelper(const QByteArray& data, PictureFormat format, QSize clip) {
    const int timeoutMs = Helper().timeoutMs;
    const QString what = format == PictureFormat::Wmf ? QStringLiteral("metafile (WMF)")
                                                      : QStringLiteral("enhanced metafile (EMF)");
    const QString helper = PictureHelperPath();
    if (helper.isEmpty())
        return PictureError(
            QStringLiteral(
                "The %1 cannot be read: the program tagwright-picture-helper is missing.")
                .arg(what));
    const QString notStarted =
        QStringLiteral("The %1 cannot be read: the picture helper did not start.").arg(what);
    const QString cancelled =
        QStringLiteral("The %1 was not read: reading it was cancelled.").arg(what);
    QProcess process;
    process.setProgram(helper);
    process.setArguments(
        {PictureFormatName(format), QString::number(clip.width()), QString::number(clip.height())});
    process.setProcessEnvironment(HelperEnvironment());
    process.setWorkingDirectory(QDir::rootPath());
    process.setStandardErrorFile(QProcess::nullDevice());
    // The window stays painted while the helper reads; a long read shows a window to cancel.
    TWaitProgress wait(QStringLiteral("Reading the %1...").arg(what));
    process.start(QIODevice::ReadWrite);
    WaitEnd end = WaitForProcessStarted(process, &wait, timeoutMs);
    if (end != WaitEnd::Finished || process.state() != QProcess::Running) {
        StopProcess(process);
        return PictureError(end == WaitEnd::Cancelled ? cancelled : notStarted);
    }
    process.write(data);
    process.closeWriteChannel();
    end = WaitForProcessFinished(process, &wait, timeoutMs);
    if (end != WaitEnd::Finished) {
        StopProcess(process);
        return PictureError(end == WaitEnd::Cancelled
                                ? cancelled
                                : QStringLiteral("The %1 took too long to read.").arg(what));
    }
    if (process.exitStatus() != QProcess::NormalExit)
        return PictureError(QStringLiteral("The %1 is damaged: reading it failed.").arg(what));
    return ParseHelperReply(process.readAllStandardOutput(), clip);
}

}  // namespace

QString PictureHelperPath() {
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

void SetPictureHelper(const QString& path, int timeoutMs) {
    Helper().path = path;
    Helper().timeoutMs = timeoutMs > 0 ? timeoutMs : kDefaultHelperTimeoutMs;
}

LoadedPicture LoadPictureFromBytes(const QByteArray& data, const QString& formatHint, QSize clip) {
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
    if (info.exists() && !info.isFile())
        return PictureError(QStringLiteral("%1 is not a picture file.").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return PictureError(
            QStringLiteral("The picture %1 cannot be opened: %2").arg(path, file.errorString()));
    if (file.size() > kMaxPictureFileBytes)
        return PictureError(QStringLiteral("The file is too large for a picture."));
    const QByteArray data = file.read(kMaxPictureFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return PictureError(
            QStringLiteral("The picture %1 cannot be read: %2").arg(path, file.errorString()));
    return LoadPictureFromBytes(data, QFileInfo(path).suffix(), clip);
}

}  // namespace tw
