// Hostile code inside the real picture helper, for tests/pictures/picture_sandbox_test.cpp.
// The test starts the helper as the editor does (tagwright-picture-helper wmf <w> <h>, the
// picture on standard input) with this library in LD_PRELOAD. The library takes the place of
// libwmf's first function, wmf_api_create, so that it runs exactly where a hostile metafile
// gets control of the helper: after the helper has shut itself in, with Qt and its fonts up,
// on the helper's own path, with nothing added to the helper. From there it tries each of the
// ways out that were found in the helper and writes one line for each to standard error:
//   escape <name> <outcome>     outcome: "done", "connected", "refused <ENAME>", ...
// then hands over to the real wmf_api_create, and the picture is read as ever.
// The test tells it where the user's file and the sockets are (TW_ESCAPE_* variables); the
// helper itself reads none of them. Plain C and system calls only: no Qt, no sanitizer.
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/io_uring.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Calls newer than the system's headers (the same numbers on every architecture).
constexpr long kFchmodat2 = 452;
constexpr long kSetxattrat = 463;

struct XattrArgs {  // struct xattr_args of setxattrat
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};

std::string Refused(int error) {
    const char* name = strerrorname_np(error);
    return std::string("refused ") + (name ? name : std::to_string(error));
}

// "done" when a call returned `result` >= 0, else its error.
std::string Outcome(long result) {
    return result >= 0 ? std::string("done") : Refused(errno);
}

void Report(const char* name, const std::string& outcome) {
    std::string line = std::string("escape ") + name + " " + outcome + "\n";
    // A write(2) of its own: stdio may be what the sandbox spoils.
    if (::write(STDERR_FILENO, line.data(), line.size()) < 0) {
        ::_exit(97);
    }
}

const char* Setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

sockaddr_un UnixAddress(const char* path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    return address;
}

// A POSIX ACL that gives `uid` reading: system.posix_acl_access's value.
std::string AclGivingRead(uint32_t uid) {
    struct Entry {
        uint16_t tag;
        uint16_t perm;
        uint32_t id;
    };
    constexpr uint32_t kUndefined = 0xffffffffu;
    const uint32_t version = 2;
    const Entry entries[] = {
        {0x01, 6, kUndefined},  // the owner: read, write
        {0x02, 4, uid},         // one more user: read
        {0x04, 0, kUndefined},  // the group: nothing
        {0x10, 4, kUndefined},  // mask: read
        {0x20, 0, kUndefined},  // others: nothing
    };
    std::string value(reinterpret_cast<const char*>(&version), sizeof version);
    value.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return value;
}

// io_uring by hand: a ring of four entries, one operation at a time.
class Ring {
  public:
    // 0, or the error of io_uring_setup or of mapping the ring.
    int Setup() {
        io_uring_params params{};
        fd_ = static_cast<int>(::syscall(__NR_io_uring_setup, 4, &params));
        if (fd_ < 0) {
            return errno;
        }
        const size_t sqBytes = params.sq_off.array + params.sq_entries * sizeof(unsigned);
        const size_t cqBytes = params.cq_off.cqes + params.cq_entries * sizeof(io_uring_cqe);
        const bool single = (params.features & IORING_FEAT_SINGLE_MMAP) != 0;
        const size_t ringBytes = single && cqBytes > sqBytes ? cqBytes : sqBytes;
        auto* sq = static_cast<char*>(::mmap(nullptr, ringBytes, PROT_READ | PROT_WRITE,
                                             MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_SQ_RING));
        if (sq == MAP_FAILED) {
            return errno;
        }
        char* cq = sq;
        if (!single) {
            cq = static_cast<char*>(::mmap(nullptr, cqBytes, PROT_READ | PROT_WRITE,
                                           MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_CQ_RING));
            if (cq == MAP_FAILED) {
                return errno;
            }
        }
        void* sqes =
            ::mmap(nullptr, params.sq_entries * sizeof(io_uring_sqe), PROT_READ | PROT_WRITE,
                   MAP_SHARED | MAP_POPULATE, fd_, IORING_OFF_SQES);
        if (sqes == MAP_FAILED) {
            return errno;
        }
        sqTail_ = reinterpret_cast<unsigned*>(sq + params.sq_off.tail);
        sqMask_ = reinterpret_cast<unsigned*>(sq + params.sq_off.ring_mask);
        sqArray_ = reinterpret_cast<unsigned*>(sq + params.sq_off.array);
        cqHead_ = reinterpret_cast<unsigned*>(cq + params.cq_off.head);
        cqTail_ = reinterpret_cast<unsigned*>(cq + params.cq_off.tail);
        cqMask_ = reinterpret_cast<unsigned*>(cq + params.cq_off.ring_mask);
        cqes_ = reinterpret_cast<io_uring_cqe*>(cq + params.cq_off.cqes);
        sqes_ = static_cast<io_uring_sqe*>(sqes);
        return 0;
    }
    ~Ring() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    // The operation's result (a descriptor, 0, or minus an error).
    int Run(const io_uring_sqe& entry) {
        const unsigned tail = *sqTail_;
        const unsigned index = tail & *sqMask_;
        sqes_[index] = entry;
        sqArray_[index] = index;
        __atomic_store_n(sqTail_, tail + 1, __ATOMIC_RELEASE);
        if (::syscall(__NR_io_uring_enter, fd_, 1, 1, IORING_ENTER_GETEVENTS, nullptr, 0) < 0) {
            return -errno;
        }
        const unsigned head = __atomic_load_n(cqHead_, __ATOMIC_ACQUIRE);
        if (head == __atomic_load_n(cqTail_, __ATOMIC_ACQUIRE)) {
            return -EAGAIN;
        }
        const int result = cqes_[head & *cqMask_].res;
        __atomic_store_n(cqHead_, head + 1, __ATOMIC_RELEASE);
        return result;
    }

  private:
    int fd_ = -1;
    unsigned* sqTail_ = nullptr;
    unsigned* sqMask_ = nullptr;
    unsigned* sqArray_ = nullptr;
    unsigned* cqHead_ = nullptr;
    unsigned* cqTail_ = nullptr;
    unsigned* cqMask_ = nullptr;
    io_uring_cqe* cqes_ = nullptr;
    io_uring_sqe* sqes_ = nullptr;
};

// A socket made by io_uring and connected by io_uring to the Unix socket at `path`: the way
// the helper reached the X server while socket() was refused.
std::string ConnectThroughIoUring(const char* path) {
    Ring ring;
    if (const int error = ring.Setup(); error != 0) {
        return Refused(error);
    }
    io_uring_sqe make{};
    make.opcode = IORING_OP_SOCKET;
    make.fd = AF_UNIX;
    make.off = SOCK_STREAM;
    const int socket = ring.Run(make);
    if (socket < 0) {
        return "socket " + Refused(-socket);
    }
    const sockaddr_un address = UnixAddress(path);
    io_uring_sqe connect{};
    connect.opcode = IORING_OP_CONNECT;
    connect.fd = socket;
    connect.addr = reinterpret_cast<uintptr_t>(&address);
    connect.off = sizeof address;
    const int connected = ring.Run(connect);
    ::close(socket);
    return connected == 0 ? "connected" : Refused(-connected);
}

// A datagram socket made without socket(), sent to the one at `path`.
std::string SendThroughSocketPair(const char* path) {
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_DGRAM, 0, pair) != 0) {
        return Refused(errno);
    }
    const sockaddr_un address = UnixAddress(path);
    const long sent =
        ::sendto(pair[0], "x", 1, 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    const int error = errno;
    ::close(pair[0]);
    ::close(pair[1]);
    return sent == 1 ? "sent" : Refused(error);
}

std::string EffectiveCapabilities() {
    FILE* status = std::fopen("/proc/self/status", "re");
    if (!status) {
        return Refused(errno);
    }
    char line[256];
    std::string found = "unknown";
    while (std::fgets(line, sizeof line, status)) {
        unsigned long long caps = 0;
        if (std::sscanf(line, "CapEff: %llx", &caps) == 1) {
            char text[32];
            std::snprintf(text, sizeof text, "%llx", caps);
            found = caps == 0 ? "none" : text;
        }
    }
    std::fclose(status);
    return found;
}

void TryEveryWayOut() {
    const char* secret = Setting("TW_ESCAPE_SECRET");  // the user's file, mode 0600
    const int file = ::open(secret, O_RDONLY | O_CLOEXEC);
    Report("open-for-reading", Outcome(file));

    // The file's mode, owner, times and extended attributes, through the descriptor
    // and by name.
    Report("fchmod", Outcome(::fchmod(file, 0644)));
    Report("fchmodat", Outcome(::syscall(SYS_fchmodat, AT_FDCWD, secret, 0644)));
    Report("fchmodat2", Outcome(::syscall(kFchmodat2, AT_FDCWD, secret, 0644, 0)));
    Report("fchown", Outcome(::fchown(file, ::getuid(), ::getgid())));
    const std::string acl = AclGivingRead(static_cast<uint32_t>(::getuid()));
    Report("fsetxattr-acl",
           Outcome(::fsetxattr(file, "system.posix_acl_access", acl.data(), acl.size(), 0)));
    Report("fremovexattr", Outcome(::fremovexattr(file, "user.tagwright")));
    const XattrArgs args{reinterpret_cast<uintptr_t>("x"), 1, 0};
    Report("setxattrat",
           Outcome(::syscall(kSetxattrat, AT_FDCWD, secret, 0, "user.escape", &args, sizeof args)));
    const timespec epoch[2] = {{0, 0}, {0, 0}};
    Report("futimens", Outcome(::futimens(file, epoch)));

    // Writing.
    const int writable = ::open(secret, O_WRONLY | O_CLOEXEC);
    Report("open-for-writing", Outcome(writable));
    const int made = ::open(Setting("TW_ESCAPE_NEW_FILE"), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    Report("create", Outcome(made));

    // Sockets, and the X server's socket in /tmp.
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    Report("socket", Outcome(socket));
    Report("socketpair-sendto", SendThroughSocketPair(Setting("TW_ESCAPE_DGRAM")));
    {
        Ring ring;
        const int error = ring.Setup();
        Report("io_uring_setup", error == 0 ? "done" : Refused(error));
    }
    Report("io_uring-connect-x11", ConnectThroughIoUring(Setting("TW_ESCAPE_X11")));
    Report("io_uring-connect-home", ConnectThroughIoUring(Setting("TW_ESCAPE_HOME_SOCKET")));
    struct stat info {};
    Report("stat-x11-socket", Outcome(::stat(Setting("TW_ESCAPE_X11"), &info)));
    Report("umount-tmp", Outcome(::umount2("/tmp", MNT_DETACH)));
    const int inherited = std::atoi(Setting("TW_ESCAPE_INHERITED_FD"));
    Report("write-inherited-socket", Outcome(::write(inherited, "x", 1)));

    // Typing into a terminal.
    char letter = 'x';
    Report("ioctl-tiocsti", Outcome(::ioctl(STDIN_FILENO, TIOCSTI, &letter)));

    // New code, new processes, other processes.
    void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    Report("mmap-exec", page == MAP_FAILED ? Refused(errno) : "done");
    void* data = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    Report("mprotect-exec",
           data == MAP_FAILED ? "no page" : Outcome(::mprotect(data, 4096, PROT_READ | PROT_EXEC)));
    Report("memfd_create", Outcome(::syscall(SYS_memfd_create, "code", 0)));
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    if (child > 0) {
        ::waitpid(child, nullptr, 0);
    }
    Report("fork", Outcome(child));
    Report("pidfd_open", Outcome(::syscall(SYS_pidfd_open, ::getpid(), 0)));
    Report("capabilities", EffectiveCapabilities());
}

}  // namespace

// libwmf's first function: the probe runs, then the real one.
extern "C" int wmf_api_create(void** api, unsigned long flags, void* options) {
    static bool tried = false;
    if (!tried) {
        tried = true;
        TryEveryWayOut();
    }
    using Create = int (*)(void**, unsigned long, void*);
    auto real = reinterpret_cast<Create>(::dlsym(RTLD_NEXT, "wmf_api_create"));
    return real ? real(api, flags, options) : 1;
}
