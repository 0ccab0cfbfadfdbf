// Opening what is not a regular file, or a file too large to edit: refused at once with a
// clear message, never a hang on a named pipe or a read of a device until memory runs out.
// Like any failed read, the new empty "Untitled" tab stays and nothing else changes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/slots_harness.h"

namespace tw {
namespace {

using test::Workspace;

// Unblocks a reader stuck on a named pipe that has no writer, so that a program that waits
// there makes the test fail instead of hang: after a few seconds it opens the pipe for
// writing (which only succeeds while a reader is waiting) and closes it at once.
class PipeWatchdog {
  public:
    explicit PipeWatchdog(const QString& path) : path_(QFile::encodeName(path)) {
        thread_ = std::thread([this] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (!done_ && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            while (!done_) {
                const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    ::close(fd);
                    unblocked_ = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    ~PipeWatchdog() {
        done_ = true;
        thread_.join();
    }
    bool Unblocked() const { return unblocked_; }

  private:
    QByteArray path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> unblocked_{false};
    std::thread thread_;
};

// Checks that opening `path` was refused with a message naming it and `reason`, leaving the
// new empty tab and the rest as they were.
void ExpectRefused(Workspace& w, test::ScriptedPrompts& p, const QString& path,
                   const QString& reason) {
    const QStringList before = w.Captions();
    const int tabs = w.Slots().TabCount();
    EXPECT_FALSE(w.Files().openfile(path));
    EXPECT_EQ(w.Slots().TabCount(), tabs + 1);
    EXPECT_EQ(w.Captions(), before + QStringList{"Untitled"});
    EXPECT_EQ(w.Slots().ActiveFileName(), "Untitled");
    EXPECT_EQ(w.Active().Text(), "");
    EXPECT_FALSE(w.Active().IsModified());
    EXPECT_FALSE(w.Slots().TabHints().contains(path));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no busy cursor left behind
    const QStringList errors = p.takeErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0], QStringLiteral("Cannot open \"%1\": %2.").arg(path, reason));
}

// A named pipe with no writer: refused without waiting for one, the pipe never read.
TEST(FileCommandsSpecial, NamedPipeIsRefusedWithoutWaiting) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString pipe = w.PathOf("pipe.html");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    {
        PipeWatchdog watchdog(pipe);
        ExpectRefused(w, p, pipe, "it is a named pipe, not a file");
        EXPECT_FALSE(watchdog.Unblocked()) << "opening waited on the pipe for a writer";
    }
    // Through a symbolic link, the same.
    const QString link = w.PathOf("link.html");
    ASSERT_TRUE(QFile::link(pipe, link));
    PipeWatchdog watchdog(pipe);
    ExpectRefused(w, p, link, "it is a named pipe, not a file");
    EXPECT_FALSE(watchdog.Unblocked()) << "opening waited on the pipe for a writer";
}

// Character devices are never read: /dev/zero would fill the memory, /dev/null is empty but
// is no document either.
TEST(FileCommandsSpecial, DevicesAreRefused) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    for (const QString device : {"/dev/zero", "/dev/null"}) {
        SCOPED_TRACE(device.toStdString());
        if (!QFileInfo::exists(device)) {
            GTEST_SKIP() << device.toStdString() << " does not exist here";
        }
        ExpectRefused(w, p, device, "it is a device, not a file");
        w.Files().CloseDocument();  // room for the next one
    }
}

// A Unix socket cannot even be opened; the message still says what it is.
TEST(FileCommandsSpecial, SocketIsRefused) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.PathOf("s.html");
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(size_t(native.size()), sizeof(address.sun_path)) << "temporary path too long";
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ExpectRefused(w, p, path, "it is a socket, not a file");
    ::close(fd);
}

// A file over 1 GiB is refused before it is read (the editor's positions would overflow);
// the sparse test file takes no room on the disk.
TEST(FileCommandsSpecial, FileOverOneGibIsRefused) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("huge.html", "<HTML>");
    ASSERT_TRUE(QFile::resize(path, kLargestFile + 1));
    ExpectRefused(w, p, path,
                  "it is 1073741825 bytes long, and files larger than 1 GiB (1073741824 bytes) "
                  "cannot be edited");
}

// An ordinary file still opens after a refusal, in the tab the refusal left.
TEST(FileCommandsSpecial, RegularFileOpensAfterARefusal) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString pipe = w.PathOf("pipe.html");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    ExpectRefused(w, p, pipe, "it is a named pipe, not a file");
    const QString page = w.Write("page.html", "<P>ok</P>");
    ASSERT_TRUE(w.Files().openfile(page));
    EXPECT_EQ(w.Captions().last(), "page.html");
    EXPECT_EQ(w.Captions().size(), 3);
    EXPECT_EQ(w.Active().Text(), "<P>ok</P>");
    EXPECT_TRUE(p.takeErrors().isEmpty());
}

}  // namespace
}  // namespace tw
