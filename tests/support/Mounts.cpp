/*
 * Gives tests disks that misbehave: a tiny tmpfs that can be filled or remounted read-only, a bind
 * mount, and a FUSE file system served from inside this process that can stop answering. Each
 * constructor first moves the whole process into a private mount namespace. If a step fails, it
 * stores the reason in why_ and leaves mounted_ false, and destructors detach only what was
 * mounted. StallingDisk's Server thread reads kernel requests from /dev/fuse and answers them, or
 * holds them while stalled. The test thread steers it with single bytes on a pipe and with
 * atomics, and a mutex guards the held list.
 */
#include "tests/support/Mounts.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/fuse.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace tw::test {

namespace {

QString Reason(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// Moves this process into a mount namespace of its own, once; mounts made afterwards stay
// inside it. The empty string when that worked, else why not.
QString OwnMountNamespace() {
    // The lambda runs once per process. Every later caller gets the same result, including a
    // stored failure, without trying again.
    static const QString why = [] {
        if (::unshare(CLONE_NEWNS) != 0) {
            return QStringLiteral("no own mount namespace (%1)").arg(Reason(errno));
        }
        // Keep our mounts from spreading to the machine's own tree.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
            return QStringLiteral("mounts cannot be made private (%1)").arg(Reason(errno));
        }
        return QString();
    }();
    return why;
}

}  // namespace

SmallDisk::SmallDisk(const QString& dir, int kilobytes) : dir_(QFile::encodeName(dir)) {
    QDir().mkpath(dir);
    why_ = OwnMountNamespace();
    if (!why_.isEmpty()) {
        return;
    }
    // For kilobytes 64 this gives "size=64k,mode=0755".
    const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
    if (::mount("tmpfs", dir_.constData(), "tmpfs", 0, options.constData()) != 0) {
        why_ = QStringLiteral("mount failed (%1)").arg(Reason(errno));
        return;
    }
    mounted_ = true;
}

SmallDisk::~SmallDisk() {
    // A detaching unmount succeeds even while files on the disk are still open.
    if (mounted_) {
        ::umount2(dir_.constData(), MNT_DETACH);
    }
}

bool SmallDisk::MakeReadOnly() {
    // False when nothing was mounted or when the remount is refused.
    return mounted_ &&
           ::mount(nullptr, dir_.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
}

// Leaves the filler file in place, so the disk stays full until it is unmounted.
bool SmallDisk::Fill() {
    if (!mounted_) {
        return false;
    }
    const QByteArray name = dir_ + "/.filler";
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    const QByteArray block(4096, 'f');
    // Whole blocks first until one fails. Single bytes then take any space too small for a whole
    // block.
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last few bytes of the last page.
    while (::write(fd, "f", 1) > 0) {
    }
    // errno still holds the failure of the last write, since nothing has run after it. Only
    // running out of space counts as full.
    const bool full = errno == ENOSPC;
    ::close(fd);
    return full;
}

BindMount::BindMount(const QString& source, const QString& target)
    : target_(QFile::encodeName(target)) {
    why_ = OwnMountNamespace();
    if (!why_.isEmpty()) {
        return;
    }
    if (::mount(QFile::encodeName(source).constData(), target_.constData(), nullptr, MS_BIND,
                nullptr) != 0) {
        why_ = QStringLiteral("bind mount failed (%1)").arg(Reason(errno));
        return;
    }
    mounted_ = true;
}

BindMount::~BindMount() {
    if (mounted_) {
        ::umount2(target_.constData(), MNT_DETACH);
    }
}

// The FUSE protocol spoken straight over /dev/fuse: enough of it for one file in the root.
struct StallingDisk::Server {
    // Descriptor of the FUSE connection. HangUp sets it to -1 once it is closed, so the destructor
    // does not close it twice.
    int fuse = -1;
    int wake[2] = {-1, -1};  // 'a': answer again, 'q': end
    QByteArray name;
    QByteArray bytes;
    std::atomic<bool> stalled{false};
    // How long one wait may last while stalled. It is stored before stalled is set, so the server
    // never waits with an older limit.
    std::atomic<int> giveUpMs{0};
    mutable std::mutex mutex;
    std::vector<std::vector<char>> waiting;  // requests held while it stalls
    std::thread thread;

    // Node id of the single file. The root uses FUSE_ROOT_ID.
    static constexpr uint64_t kFile = 2;

    // The kernel expects a negative errno in the header. len covers the header plus the payload,
    // so an ENOENT reply with no data is just the header.
    void Reply(uint64_t unique, int error, const void* data = nullptr, size_t size = 0) const {
        std::vector<char> out(sizeof(fuse_out_header) + size);
        fuse_out_header header{};
        header.len = uint32_t(out.size());
        header.error = -error;
        header.unique = unique;
        std::memcpy(out.data(), &header, sizeof header);
        if (size > 0) {
            std::memcpy(out.data() + sizeof header, data, size);
        }
        [[maybe_unused]] const ssize_t written = ::write(fuse, out.data(), out.size());
    }

    // The root is reported as a directory, and any other node as the file. blocks counts 512-byte
    // units rounded up: 1000 bytes gives (1000 + 511) / 512 = 2.
    void Attributes(uint64_t node, fuse_attr& attr) const {
        attr = {};
        attr.ino = node;
        attr.mtime = 1700000000;
        attr.ctime = 1700000000;
        attr.atime = 1700000000;
        attr.blksize = 4096;
        if (node == FUSE_ROOT_ID) {
            attr.mode = 040755;
            attr.nlink = 2;
        } else {
            attr.mode = 0100644;
            attr.nlink = 1;
            attr.size = uint64_t(bytes.size());
            attr.blocks = (attr.size + 511) / 512;
        }
    }

    void Handle(const std::vector<char>& request) const {
        fuse_in_header in{};
        std::memcpy(&in, request.data(), sizeof in);
        const char* arg = request.data() + sizeof in;
        switch (in.opcode) {
            case FUSE_INIT: {
                fuse_init_in init{};
                // Copies no more than arrived after the header. A shorter init structure leaves
                // the remaining fields zero.
                std::memcpy(&init, arg, qMin(sizeof init, request.size() - sizeof in));
                fuse_init_out out{};
                out.major = FUSE_KERNEL_VERSION;
                out.minor = FUSE_KERNEL_MINOR_VERSION;
                out.max_readahead = init.max_readahead;
                out.max_write = 65536;
                out.max_background = 16;
                out.congestion_threshold = 12;
                out.time_gran = 1;
                Reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_LOOKUP:
                // The argument is the looked-up name, ended by a NUL. Only the root directory
                // contains the file.
                if (in.nodeid == FUSE_ROOT_ID && name == QByteArray(arg)) {
                    fuse_entry_out entry{};
                    entry.nodeid = kFile;
                    Attributes(kFile, entry.attr);
                    Reply(in.unique, 0, &entry, sizeof entry);
                } else {
                    Reply(in.unique, ENOENT);
                }
                return;
            case FUSE_GETATTR: {
                fuse_attr_out out{};
                Attributes(in.nodeid, out.attr);
                Reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_OPEN: {
                fuse_open_out out{};
                out.fh = 1;
                // Direct I/O keeps the kernel from answering reads from its page cache, so every
                // read reaches this server and can be held.
                out.open_flags = FOPEN_DIRECT_IO;
                Reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_READ: {
                fuse_read_in read{};
                std::memcpy(&read, arg, sizeof read);
                // mid clips at the end of the data. With 10 bytes, offset 8 and size 4096 give 2
                // bytes, and offset 12 gives none, which reads as end of file.
                const QByteArray part = bytes.mid(qsizetype(read.offset), qsizetype(read.size));
                Reply(in.unique, 0, part.constData(), size_t(part.size()));
                return;
            }
            case FUSE_STATFS: {
                fuse_statfs_out out{};
                out.st.bsize = 4096;
                out.st.frsize = 4096;
                out.st.namelen = 255;
                Reply(in.unique, 0, &out, sizeof out);
                return;
            }
            case FUSE_RELEASE:
            case FUSE_FLUSH:
            case FUSE_DESTROY:
                Reply(in.unique, 0);
                return;
            case FUSE_FORGET:
            case FUSE_BATCH_FORGET:
            case FUSE_INTERRUPT:
                return;  // no answer is expected
            default:
                Reply(in.unique, ENOSYS);
                return;
        }
    }

    void Run() {
        // Room for a request much larger than the max_write of 65536 negotiated at init, plus its
        // header.
        std::vector<char> buffer(size_t(1) << 20 | 4096);
        for (;;) {
            pollfd fds[2] = {{fuse, POLLIN, 0}, {wake[0], POLLIN, 0}};
            // While stalled, a wait lasts at most giveUpMs. Otherwise it waits without a limit.
            const int ready = ::poll(fds, 2, stalled ? giveUpMs.load() : -1);
            if (ready < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return;
            }
            // A stall that went on too long ends by itself: a program that waits on it for
            // good fails its test instead of hanging the suite.
            const bool giveUp = ready == 0 && stalled;
            if (giveUp) {
                stalled = false;
            }
            // Any wake byte other than 'q', or a give-up, answers every held request in arrival
            // order. Requests held under the mutex are answered outside it.
            if ((fds[1].revents & POLLIN) != 0 || giveUp) {
                char command = 0;
                // On a give-up no byte is waiting, so the pipe is not read.
                if (!giveUp && ::read(wake[0], &command, 1) == 1 && command == 'q') {
                    return;
                }
                std::vector<std::vector<char>> held;
                {
                    const std::lock_guard<std::mutex> lock(mutex);
                    held.swap(waiting);
                }
                for (const auto& request : held) {
                    Handle(request);
                }
            }
            // An error or hangup on the connection ends the thread, for example after the file
            // system is aborted or unmounted.
            if ((fds[0].revents & (POLLERR | POLLHUP)) != 0) {
                return;
            }
            if ((fds[0].revents & POLLIN) == 0) {
                continue;
            }
            const ssize_t got = ::read(fuse, buffer.data(), buffer.size());
            if (got < ssize_t(sizeof(fuse_in_header))) {
                // These errors are retried. Any other failure or short read ends the thread.
                if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == ENOENT)) {
                    continue;
                }
                return;  // unmounted
            }
            std::vector<char> request(buffer.begin(), buffer.begin() + got);
            // The flag is checked for each request after it is read. A request that arrives during
            // a stall is held, not answered, until a wake byte or a give-up releases it.
            if (stalled) {
                const std::lock_guard<std::mutex> lock(mutex);
                waiting.push_back(std::move(request));
                continue;
            }
            Handle(request);
        }
    }
};

StallingDisk::StallingDisk(const QString& dir, const QByteArray& name, const QByteArray& bytes)
    : dir_(QFile::encodeName(dir)), server_(std::make_unique<Server>()) {
    QDir().mkpath(dir);
    why_ = OwnMountNamespace();
    if (!why_.isEmpty()) {
        return;
    }
    server_->name = name;
    server_->bytes = bytes;
    server_->fuse = ::open("/dev/fuse", O_RDWR | O_CLOEXEC);
    if (server_->fuse < 0 || ::pipe2(server_->wake, O_CLOEXEC) != 0) {
        why_ = QStringLiteral("/dev/fuse cannot be opened (%1)").arg(Reason(errno));
        return;
    }
    // fd names the connection to the kernel, for example "fd=7,...". allow_other lets processes of
    // other users reach the mount.
    const QByteArray options = "fd=" + QByteArray::number(server_->fuse) +
                               ",rootmode=40000,user_id=0,group_id=0,allow_other";
    if (::mount("tagwright-test", dir_.constData(), "fuse", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        why_ = QStringLiteral("mount failed (%1)").arg(Reason(errno));
        return;
    }
    mounted_ = true;
    // The thread starts only after the mount succeeds, so joinable() tells the destructor and
    // HangUp whether a thread needs stopping.
    server_->thread = std::thread([server = server_.get()] { server->Run(); });
}

StallingDisk::~StallingDisk() {
    // The thread is stopped before the descriptor it reads is closed.
    if (server_->thread.joinable()) {
        [[maybe_unused]] const ssize_t sent = ::write(server_->wake[1], "q", 1);
        server_->thread.join();
    }
    // Closing the connection fails every request still waiting on it.
    if (server_->fuse >= 0) {
        ::close(server_->fuse);
    }
    if (mounted_) {
        ::umount2(dir_.constData(), MNT_DETACH);
    }
    for (const int fd : server_->wake) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void StallingDisk::Stall(int giveUpMs) {
    server_->giveUpMs = giveUpMs;
    server_->stalled = true;
    // The server's wait takes the time limit from now on.
    [[maybe_unused]] const ssize_t sent = ::write(server_->wake[1], "s", 1);
}

// Leaves the mount in place with no server behind it. Later accesses meet a dead connection until
// the destructor detaches the mount.
void StallingDisk::HangUp() {
    if (server_->thread.joinable()) {
        [[maybe_unused]] const ssize_t sent = ::write(server_->wake[1], "q", 1);
        server_->thread.join();
    }
    if (server_->fuse >= 0) {
        ::close(server_->fuse);
        server_->fuse = -1;
    }
}

// The flag is cleared before the byte is written. The woken server answers the held requests, and
// every later request is answered directly.
void StallingDisk::Answer() {
    server_->stalled = false;
    [[maybe_unused]] const ssize_t sent = ::write(server_->wake[1], "a", 1);
}

int StallingDisk::Waiting() const {
    // The server thread appends to the list under this same mutex.
    const std::lock_guard<std::mutex> lock(server_->mutex);
    return int(server_->waiting.size());
}

bool MountsRequired() {
    // Only the exact value "1" counts; an unset or any other value returns false.
    return qEnvironmentVariable("TW_REQUIRE_MOUNTS") == QLatin1String("1");
}

}  // namespace tw::test
