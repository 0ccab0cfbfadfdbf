// tagwright-picture-helper: reads one picture from standard input and writes its size and
// preview to standard output (see PictureHelperProtocol.h). The editor runs the metafile
// readers here, so a file that makes them crash or run away costs only this process, and the
// process can neither reach the network or the desktop's sockets nor write or change a file
// (pictures/PictureSandbox.h).
//   tagwright-picture-helper <format> <clip width> <clip height>
//   tagwright-picture-helper --probe-sandbox <folder>
// The second form sets itself up the same way, then tries what the box forbids and writes
// what happened, one "name result" line each (the tests read it).

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <QFile>
#include <QGuiApplication>

#include "pictures/PictureDecoders.h"
#include "pictures/PictureHelperProtocol.h"
#include "pictures/PictureSandbox.h"

extern char** environ;

namespace {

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

// "refused <error>" when `result` is negative, else `success` (closing the descriptor).
std::string Outcome(int result, const char* success) {
    if (result < 0) {
        return std::string("refused ") + std::strerror(errno);
    }
    ::close(result);
    return success;
}

// Tries what the box forbids, in `folder` (which the caller made, holding a file "existing").
int ProbeSandbox(const tw::SandboxLayers& layers, const std::string& folder) {
    std::printf("layers network=%d mounts=%d landlock=%d seccomp=%d\n", layers.network ? 1 : 0,
                layers.mounts ? 1 : 0, layers.landlock ? 1 : 0, layers.seccomp ? 1 : 0);
    std::printf("socket-inet %s\n", Outcome(::socket(AF_INET, SOCK_STREAM, 0), "opened").c_str());
    std::printf("socket-unix %s\n", Outcome(::socket(AF_UNIX, SOCK_STREAM, 0), "opened").c_str());
    const std::string created = folder + "/created";
    std::printf(
        "create %s\n",
        Outcome(::open(created.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600), "created").c_str());
    const std::string existing = folder + "/existing";
    std::printf("write-existing %s\n",
                Outcome(::open(existing.c_str(), O_WRONLY | O_CLOEXEC), "opened").c_str());
    std::printf("truncate %s\n", ::truncate(existing.c_str(), 0) == 0
                                     ? "done"
                                     : (std::string("refused ") + std::strerror(errno)).c_str());
    std::printf("mkdir %s\n", ::mkdir((folder + "/made").c_str(), 0700) == 0
                                  ? "done"
                                  : (std::string("refused ") + std::strerror(errno)).c_str());
    std::printf("remove %s\n", ::unlink(existing.c_str()) == 0
                                   ? "done"
                                   : (std::string("refused ") + std::strerror(errno)).c_str());
    std::printf("read-existing %s\n",
                Outcome(::open(existing.c_str(), O_RDONLY | O_CLOEXEC), "opened").c_str());
    std::string names;
    for (char** entry = environ; entry && *entry; ++entry) {
        const char* equals = std::strchr(*entry, '=');
        names += ' ';
        names.append(*entry, equals ? static_cast<size_t>(equals - *entry) : std::strlen(*entry));
    }
    std::printf("environment%s\n", names.c_str());
    return std::fflush(stdout) == 0 ? 0 : 4;
}

}  // namespace

int main(int argc, char** argv) {
    // First, while this process has one thread: the metafile readers never see more rights
    // than reading needs.
    const tw::SandboxLayers layers = tw::EnterPictureSandbox();
    if (argc == 3 && std::strcmp(argv[1], "--probe-sandbox") == 0)
        return ProbeSandbox(layers, argv[2]);
    Limit(RLIMIT_CORE, 0);
    Limit(RLIMIT_CPU, 20);
    if (!tw::kSanitizedBuild)  // the sanitizers reserve terabytes of address space up front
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
