// tagwright-picture-helper: reads one picture from standard input and writes its size and
// preview to standard output (see PictureHelperProtocol.h). The editor runs the metafile
// readers here, so a file that makes them crash or run away costs only this process.
//   tagwright-picture-helper <format> <clip width> <clip height>

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include <QFile>
#include <QGuiApplication>

#include "markup/PictureDecoders.h"
#include "markup/PictureHelperProtocol.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

void Limit(int resource, rlim_t value) {
    rlimit limit{value, value};
    setrlimit(resource, &limit);
}

bool WriteAll(int fd, const QByteArray& bytes) {
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_CPU, 20);
    if (!kSanitized)  // the sanitizers reserve terabytes of address space up front
        Limit(RLIMIT_AS, rlim_t(2048) * 1024 * 1024);
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <format> <clip width> <clip height>\n", argv[0]);
        return 2;
    }
    // The reply goes out on a copy of standard output; whatever the libraries print there
    // goes to standard error instead, so it cannot spoil the reply.
    const int reply = ::dup(STDOUT_FILENO);
    if (reply < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 5;
    // Text in metafiles needs fonts, and fonts need a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const tw::PictureFormat format = tw::PictureFormatFromName(QString::fromLatin1(argv[1]));
    const QSize clip(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());

    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 3;
    const QByteArray data = in.read(tw::kMaxPictureFileBytes + 1);
    tw::LoadedPicture picture;
    if (data.size() > tw::kMaxPictureFileBytes)
        picture = tw::PictureError(QStringLiteral("The file is too large for a picture."));
    else if (format == tw::PictureFormat::Wmf)
        picture = tw::DecodeWmf(data, clip);
    else if (format == tw::PictureFormat::Emf)
        picture = tw::DecodeEmf(data, clip);
    else
        picture = tw::DecodePictureInProcess(data, QString(), clip);
    return WriteAll(reply, tw::EncodeHelperReply(picture)) ? 0 : 4;
}
