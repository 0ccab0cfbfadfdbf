#include "pictures/PictureSandbox.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/capability.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tw {

namespace {

// --- namespaces of our own: no network, no folders where sockets live ---

bool WriteSmallFile(const char* path, const char* text) {
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const size_t length = std::strlen(text);
    const bool ok = ::write(fd, text, length) == static_cast<ssize_t>(length);
    ::close(fd);
    return ok;
}

// The folders where the desktop's Unix sockets live (the X server's in /tmp/.X11-unix, the
// session's in /run/user/<uid>, the system bus's in /run/dbus, ...) are covered, in this
// process's own mount namespace, by an empty read-only file system: no such socket can be
// found by its path. Nothing that reading a picture needs is kept there.
bool HideSocketFolders() {
    // First, so that nothing mounted here reaches the system's own namespace (a namespace
    // made by root alone would otherwise share its mounts with the one it was copied from).
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return false;
    }
    for (const char* folder : {"/tmp", "/var/tmp", "/run", "/var/run", "/dev/shm"}) {
        struct stat info {};
        if (::lstat(folder, &info) != 0 || !S_ISDIR(info.st_mode)) {
            continue;  // missing, or a link to one of the others (/var/run -> /run)
        }
        if (::mount("tmpfs", folder, "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC,
                    "size=4k,mode=0555") != 0) {
            return false;
        }
    }
    return true;
}

struct Namespaces {
    bool network = false;
    bool mounts = false;
};

// A new user namespace (so that no privilege is needed) holding a new network namespace and a
// new mount namespace: the process sees only a loopback interface that is down, and empty
// socket folders. The user and group ids are mapped to themselves, so that files keep looking
// like the user's own.
Namespaces LeaveTheSystem() {
    Namespaces done;
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET | CLONE_NEWNS) == 0) {
        char map[64];
        WriteSmallFile("/proc/self/setgroups", "deny");
        std::snprintf(map, sizeof map, "%u %u 1\n", static_cast<unsigned>(uid),
                      static_cast<unsigned>(uid));
        WriteSmallFile("/proc/self/uid_map", map);
        std::snprintf(map, sizeof map, "%u %u 1\n", static_cast<unsigned>(gid),
                      static_cast<unsigned>(gid));
        WriteSmallFile("/proc/self/gid_map", map);
        done.network = true;
    } else if (::unshare(CLONE_NEWNET | CLONE_NEWNS) == 0) {
        // Without user namespaces, a process with the right to do so still gets its own
        // network and mount namespaces ...
        done.network = true;
    } else {
        // ... or the network namespace alone.
        done.network = ::unshare(CLONE_NEWNET) == 0;
        return done;
    }
    done.mounts = HideSocketFolders();
    return done;
}

// The rights that the user namespace gave (over the helper's own namespaces and the user's
// own files) are given up: reading a picture needs none.
void DropCapabilities() {
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    ::syscall(SYS_capset, &header, data);
}

// --- Landlock ---

// The ruleset's attributes as the newest kernels know them; older kernels are given only the
// part they know (the system's header may be older than the kernel).
struct RulesetAttr {
    uint64_t handledAccessFs = 0;
    uint64_t handledAccessNet = 0;  // from ABI 4
    uint64_t scoped = 0;            // from ABI 6
};

constexpr uint64_t kFsReadFile = 1ULL << 2;
constexpr uint64_t kFsReadDir = 1ULL << 3;
constexpr uint64_t kFsAbi1 = (1ULL << 13) - 1;      // execute .. make symbolic link
constexpr uint64_t kFsRefer = 1ULL << 13;           // ABI 2
constexpr uint64_t kFsTruncate = 1ULL << 14;        // ABI 3
constexpr uint64_t kFsIoctlDev = 1ULL << 15;        // ABI 5
constexpr uint64_t kNetBindTcp = 1ULL << 0;         // ABI 4
constexpr uint64_t kNetConnectTcp = 1ULL << 1;      // ABI 4
constexpr uint64_t kScopeAbstractUnix = 1ULL << 0;  // ABI 6
constexpr uint64_t kScopeSignal = 1ULL << 1;        // ABI 6

// The whole file system readable; nothing writable, nothing started; no TCP at all; no
// abstract Unix socket or signal beyond the helper itself. (Landlock does not cover changes
// of a file's mode, owner, times or extended attributes, nor sockets reached by their path:
// the seccomp filter below and the mount namespace above do.)
bool ApplyLandlock() {
#if defined(SYS_landlock_create_ruleset) && defined(SYS_landlock_add_rule) && \
    defined(SYS_landlock_restrict_self)
    const long abi =
        ::syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
    if (abi < 1) {
        return false;
    }
    RulesetAttr attr;
    size_t size = sizeof attr.handledAccessFs;
    attr.handledAccessFs = kFsAbi1;
    if (abi >= 2) {
        attr.handledAccessFs |= kFsRefer;
    }
    if (abi >= 3) {
        attr.handledAccessFs |= kFsTruncate;
    }
    if (abi >= 4) {
        attr.handledAccessNet = kNetBindTcp | kNetConnectTcp;
        size = offsetof(RulesetAttr, scoped);
    }
    if (abi >= 5) {
        attr.handledAccessFs |= kFsIoctlDev;
    }
    if (abi >= 6) {
        attr.scoped = kScopeAbstractUnix | kScopeSignal;
        size = sizeof attr;
    }
    const int ruleset = static_cast<int>(::syscall(SYS_landlock_create_ruleset, &attr, size, 0));
    if (ruleset < 0) {
        return false;
    }
    bool ok = false;
    const int root = ::open("/", O_PATH | O_CLOEXEC);
    if (root >= 0) {
        landlock_path_beneath_attr beneath{};
        beneath.allowed_access = kFsReadFile | kFsReadDir;
        beneath.parent_fd = root;
        ok = ::syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &beneath, 0) ==
                 0 &&
             ::syscall(SYS_landlock_restrict_self, ruleset, 0) == 0;
        ::close(root);
    }
    ::close(ruleset);
    return ok;
#else
    return false;
#endif
}

// --- seccomp: only the calls that reading a picture makes ---

#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kArch = 0;  // unknown here: no filter
#endif

// The low 32 bits of system call argument `index` (every argument looked at below is an int,
// or a set of flags the kernel reads from the low 32 bits).
constexpr uint32_t ArgLow(int index) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * index);
#else
    return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * index + 4);
#endif
}

constexpr uint32_t Fail(int error) {
    return SECCOMP_RET_ERRNO | static_cast<uint32_t>(error);
}

using Code = std::vector<sock_filter>;

sock_filter Load(uint32_t offset) {
    return BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset);
}
sock_filter Return(uint32_t value) {
    return BPF_STMT(BPF_RET | BPF_K, value);
}
sock_filter JumpIfEqual(uint32_t value, uint8_t ifTrue, uint8_t ifFalse) {
    return BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, value, ifTrue, ifFalse);
}
sock_filter JumpIfAny(uint32_t bits, uint8_t ifTrue, uint8_t ifFalse) {
    return BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, bits, ifTrue, ifFalse);
}

// Checks of a call's arguments. Each ends in a verdict on every path.

// Allowed unless argument `arg` has any of `bits`.
Code UnlessAny(int arg, uint32_t bits, int error) {
    return {Load(ArgLow(arg)), JumpIfAny(bits, 0, 1), Return(Fail(error)),
            Return(SECCOMP_RET_ALLOW)};
}

// Allowed when argument `arg` is one of `values`.
Code OneOf(int arg, std::initializer_list<uint32_t> values, int error) {
    Code code{Load(ArgLow(arg))};
    for (const uint32_t value : values) {
        code.push_back(JumpIfEqual(value, 0, 1));
        code.push_back(Return(SECCOMP_RET_ALLOW));
    }
    code.push_back(Return(Fail(error)));
    return code;
}

// Memory is never writable and executable at once, and no new code appears: executable
// mappings come from files only (the libraries and plugins Qt loads), which nothing in the
// box can write.
Code MapNoNewCode() {
    return {
        Load(ArgLow(2)),                 // prot
        JumpIfAny(PROT_EXEC, 0, 5),      //
        JumpIfAny(PROT_WRITE, 0, 1),     //
        Return(Fail(EPERM)),             // writable and executable
        Load(ArgLow(3)),                 // flags
        JumpIfAny(MAP_ANONYMOUS, 0, 1),  //
        Return(Fail(EPERM)),             // executable and not from a file
        Return(SECCOMP_RET_ALLOW),
    };
}

// New threads only: no new process, no new namespace. (In a sanitized test build, also the
// thread-like process, sharing the memory, that LeakSanitizer stops the threads from.)
Code ThreadsOnly() {
    constexpr uint32_t kThread =
        kSanitizedBuild ? CLONE_VM : CLONE_VM | CLONE_SIGHAND | CLONE_THREAD;
    constexpr uint32_t kNamespaces = CLONE_NEWNS | CLONE_NEWCGROUP | CLONE_NEWUTS | CLONE_NEWIPC |
                                     CLONE_NEWUSER | CLONE_NEWPID | CLONE_NEWNET;
    return {
        Load(ArgLow(0)),  // flags (x86-64 and AArch64 alike)
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, kThread | kNamespaces),
        JumpIfEqual(kThread, 0, 1),
        Return(SECCOMP_RET_ALLOW),
        Return(Fail(EPERM)),
    };
}

class FilterBuilder {
  public:
    FilterBuilder() {
        // A call made through another architecture's entry (32-bit calls from a 64-bit
        // process) would slip past the numbers below: refuse them all.
        code_.push_back(Load(offsetof(seccomp_data, arch)));
        code_.push_back(JumpIfEqual(kArch, 1, 0));
        code_.push_back(Return(Fail(ENOSYS)));
        code_.push_back(Load(offsetof(seccomp_data, nr)));
#if defined(__x86_64__)
        // The x32 calls, numbered from bit 30 up.
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));
        code_.push_back(Return(Fail(ENOSYS)));
#endif
    }
    // The call `nr` is allowed, whatever its arguments.
    void Allow(long nr) {
        code_.push_back(JumpIfEqual(static_cast<uint32_t>(nr), 0, 1));
        code_.push_back(Return(SECCOMP_RET_ALLOW));
    }
    // The call `nr` gets the verdict of `check` (which reads its arguments).
    void Check(long nr, const Code& check) {
        code_.push_back(
            JumpIfEqual(static_cast<uint32_t>(nr), 0, static_cast<uint8_t>(check.size())));
        code_.insert(code_.end(), check.begin(), check.end());
    }
    // Everything else fails as if this kernel did not have it: libraries fall back to the
    // older calls that are on the list (clone3 to clone, openat2 to openat, ...).
    sock_fprog Finish() {
        code_.push_back(Return(Fail(ENOSYS)));
        return sock_fprog{static_cast<unsigned short>(code_.size()), code_.data()};
    }

  private:
    Code code_;
};

bool ApplySeccomp() {
    if (kArch == 0) {
        return false;
    }
    FilterBuilder f;
    if (kSanitizedBuild) {
        // The sanitizers' runtime (a test build's only): LeakSanitizer stops the process's
        // threads from a helper that traces them and lists them in /proc, and a report checks
        // memory through a pipe.
        for (const long nr :
             {long{SYS_ptrace}, long{SYS_wait4}, long{SYS_prctl}, long{SYS_pipe2}, long{SYS_tgkill},
              long{SYS_kill}, long{SYS_getppid}, long{SYS_mincore}, long{SYS_msync}}) {
            f.Allow(nr);
        }
#ifdef SYS_pipe
        f.Allow(SYS_pipe);
#endif
#ifdef SYS_getdents
        f.Allow(SYS_getdents);
#endif
    }
    // Reading: the picture on standard input; libraries, plugins, fonts and settings by path.
    // Files open for reading only (the write flags are refused here, and Landlock refuses
    // them as well); openat2's flags are out of the filter's reach.
    const uint32_t writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
    f.Check(SYS_openat, UnlessAny(2, writing, EACCES));
#ifdef SYS_open
    f.Check(SYS_open, UnlessAny(1, writing, EACCES));
#endif
    for (const long nr : {
             long{SYS_read},       long{SYS_readv},      long{SYS_pread64},   long{SYS_preadv},
             long{SYS_lseek},      long{SYS_close},      long{SYS_dup},       long{SYS_dup3},
             long{SYS_fstat},      long{SYS_newfstatat}, long{SYS_statx},     long{SYS_fstatfs},
             long{SYS_statfs},     long{SYS_getdents64}, long{SYS_faccessat}, long{SYS_readlinkat},
             long{SYS_getcwd},     long{SYS_fadvise64},
#ifdef SYS_faccessat2
             long{SYS_faccessat2},
#endif
#ifdef SYS_stat
             long{SYS_stat},
#endif
#ifdef SYS_lstat
             long{SYS_lstat},
#endif
#ifdef SYS_access
             long{SYS_access},
#endif
#ifdef SYS_readlink
             long{SYS_readlink},
#endif
#ifdef SYS_dup2
             long{SYS_dup2},
#endif
         }) {
        f.Allow(nr);
    }
    // Writing the reply and messages to the descriptors the helper was given (nothing can be
    // opened for writing).
    f.Allow(SYS_write);
    f.Allow(SYS_writev);
    // Descriptors: their flags, and copies.
    f.Check(SYS_fcntl,
            OneOf(1, {F_GETFD, F_SETFD, F_GETFL, F_SETFL, F_DUPFD, F_DUPFD_CLOEXEC}, EPERM));
    // Whether a descriptor is a terminal, and how much it holds: nothing that types into one.
    f.Check(SYS_ioctl, OneOf(1, {TCGETS, TIOCGWINSZ, FIONREAD}, EPERM));
    // Memory.
    for (const long nr : {long{SYS_brk}, long{SYS_munmap}, long{SYS_mremap}, long{SYS_madvise}}) {
        f.Allow(nr);
    }
    f.Check(SYS_mmap, MapNoNewCode());
    f.Check(SYS_mprotect, UnlessAny(2, PROT_EXEC, EPERM));
    // Threads and locks.
    f.Check(SYS_clone, ThreadsOnly());
    for (const long nr : {long{SYS_futex}, long{SYS_set_robust_list}, long{SYS_sched_yield},
                          long{SYS_sched_getaffinity}, long{SYS_gettid}}) {
        f.Allow(nr);
    }
#ifdef SYS_rseq
    f.Allow(SYS_rseq);
#endif
    // Signals, time, what the process and the system are, waiting, and leaving.
    for (const long nr :
         {long{SYS_rt_sigaction},    long{SYS_rt_sigprocmask},  long{SYS_rt_sigreturn},
          long{SYS_sigaltstack},     long{SYS_restart_syscall}, long{SYS_clock_gettime},
          long{SYS_clock_getres},    long{SYS_gettimeofday},    long{SYS_nanosleep},
          long{SYS_clock_nanosleep}, long{SYS_getpid},          long{SYS_getuid},
          long{SYS_geteuid},         long{SYS_getgid},          long{SYS_getegid},
          long{SYS_getrandom},       long{SYS_sysinfo},         long{SYS_uname},
          long{SYS_eventfd2},        long{SYS_ppoll},           long{SYS_exit},
          long{SYS_exit_group}}) {
        f.Allow(nr);
    }
#ifdef SYS_poll
    f.Allow(SYS_poll);
#endif
#ifdef SYS_time
    f.Allow(SYS_time);
#endif
    // abort() signals the process itself; limits are read or lowered for itself alone.
    f.Check(SYS_tgkill, OneOf(0, {static_cast<uint32_t>(::getpid())}, EPERM));
    f.Check(SYS_prlimit64, OneOf(0, {0}, EPERM));
    // Not on the list, among others: socket, socketpair and connect; io_uring_setup,
    // io_uring_enter and io_uring_register (whose work the filter would never see); fchmod,
    // fchmodat, fchmodat2, fchown, the *xattr calls, utimensat, and every call that makes,
    // renames or removes a file; mount, umount2, unshare, setns; memfd_create, execve,
    // ptrace, process_vm_writev, pidfd_open, kill and personality.

    sock_fprog program = f.Finish();
    return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

// Every descriptor but standard input, output and error is closed: one left open by whoever
// started the helper (a socket to the display, a file open for writing) would be a way out
// that no layer here sees.
void CloseInheritedDescriptors() {
#ifdef SYS_close_range
    if (::syscall(SYS_close_range, 3U, ~0U, 0U) == 0) {
        return;
    }
#endif
    const long most = ::sysconf(_SC_OPEN_MAX);
    for (long fd = 3; fd < (most > 0 && most < 65536 ? most : 65536); ++fd) {
        ::close(static_cast<int>(fd));
    }
}

}  // namespace

SandboxLayers EnterPictureSandbox() {
    SandboxLayers layers;
    CloseInheritedDescriptors();
    const Namespaces namespaces = LeaveTheSystem();
    layers.network = namespaces.network;
    layers.mounts = namespaces.mounts;
    // Landlock and seccomp ask that the process can never gain rights again (set-user-id
    // programs then run without them); the helper starts no program anyway.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
        DropCapabilities();
        layers.landlock = ApplyLandlock();
        layers.seccomp = ApplySeccomp();
    }
    return layers;
}

}  // namespace tw
