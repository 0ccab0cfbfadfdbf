#include "pictures/PictureSandbox.h"

#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <sched.h>
#include <sys/prctl.h>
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

// --- a network namespace of our own ---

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

// A new user namespace (so that no privilege is needed) holding a new network namespace: the
// process sees only a loopback interface that is down. The user and group ids are mapped to
// themselves, so that files keep looking like the user's own.
bool LeaveTheNetwork() {
    const uid_t uid = ::getuid();
    const gid_t gid = ::getgid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        // Without user namespaces, a process with the right to do so still gets the network
        // namespace alone.
        return ::unshare(CLONE_NEWNET) == 0;
    }
    char map[64];
    WriteSmallFile("/proc/self/setgroups", "deny");
    std::snprintf(map, sizeof map, "%u %u 1\n", static_cast<unsigned>(uid),
                  static_cast<unsigned>(uid));
    WriteSmallFile("/proc/self/uid_map", map);
    std::snprintf(map, sizeof map, "%u %u 1\n", static_cast<unsigned>(gid),
                  static_cast<unsigned>(gid));
    WriteSmallFile("/proc/self/gid_map", map);
    return true;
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
// abstract Unix socket or signal beyond the helper itself.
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

// --- seccomp ---

#if defined(__x86_64__)
constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
constexpr uint32_t kArch = 0;  // unknown here: no filter
#endif

// The low 32 bits of system call argument `index`.
constexpr uint32_t ArgLow(int index) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * index);
#else
    return static_cast<uint32_t>(offsetof(seccomp_data, args) + 8 * index + 4);
#endif
}

class FilterBuilder {
  public:
    void Load(uint32_t offset) { code_.push_back(BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offset)); }
    void Return(uint32_t value) { code_.push_back(BPF_STMT(BPF_RET | BPF_K, value)); }
    // The call `nr` fails with `error`.
    void Refuse(long nr, int error) {
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(nr), 0, 1));
        Return(SECCOMP_RET_ERRNO | static_cast<uint32_t>(error));
    }
    // The call `nr` fails with `error` when its argument `flagsArg` has any of `flags`.
    void RefuseWithFlags(long nr, int flagsArg, uint32_t flags, int error) {
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(nr), 0, 4));
        Load(ArgLow(flagsArg));
        code_.push_back(BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, flags, 0, 1));
        Return(SECCOMP_RET_ERRNO | static_cast<uint32_t>(error));
        Return(SECCOMP_RET_ALLOW);
    }
    std::vector<sock_filter>& Code() { return code_; }

  private:
    std::vector<sock_filter> code_;
};

bool ApplySeccomp() {
    if (kArch == 0) {
        return false;
    }
    FilterBuilder f;
    // A call made through another architecture's entry (32-bit calls from a 64-bit process)
    // would slip past the numbers below: refuse them all.
    f.Load(offsetof(seccomp_data, arch));
    f.Code().push_back(BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0));
    f.Return(SECCOMP_RET_ERRNO | ENOSYS);
    f.Load(offsetof(seccomp_data, nr));
#if defined(__x86_64__)
    f.Code().push_back(BPF_JUMP(BPF_JMP | BPF_JGE | BPF_K, 0x40000000u, 0, 1));  // x32 calls
    f.Return(SECCOMP_RET_ERRNO | ENOSYS);
#endif
    // No network: no new socket of any kind.
    f.Refuse(SYS_socket, EACCES);
    // No writes: no file opened for writing, created or truncated ...
    const uint32_t writing = O_WRONLY | O_RDWR | O_CREAT | O_TRUNC;
#ifdef SYS_open
    f.RefuseWithFlags(SYS_open, 1, writing, EACCES);
#endif
    f.RefuseWithFlags(SYS_openat, 2, writing, EACCES);
#ifdef SYS_openat2
    f.Refuse(SYS_openat2, ENOSYS);  // its flags are out of the filter's reach; callers fall back
#endif
    // ... and nothing made, renamed, linked, removed or changed by name.
    for (const long nr : {
#ifdef SYS_creat
             long{SYS_creat},
#endif
#ifdef SYS_mkdir
             long{SYS_mkdir},
#endif
#ifdef SYS_mknod
             long{SYS_mknod},
#endif
#ifdef SYS_rmdir
             long{SYS_rmdir},
#endif
#ifdef SYS_unlink
             long{SYS_unlink},
#endif
#ifdef SYS_rename
             long{SYS_rename},
#endif
#ifdef SYS_link
             long{SYS_link},
#endif
#ifdef SYS_symlink
             long{SYS_symlink},
#endif
#ifdef SYS_chmod
             long{SYS_chmod},
#endif
#ifdef SYS_chown
             long{SYS_chown},
#endif
#ifdef SYS_lchown
             long{SYS_lchown},
#endif
#ifdef SYS_utimes
             long{SYS_utimes},
#endif
#ifdef SYS_renameat
             long{SYS_renameat},
#endif
             long{SYS_mkdirat},     long{SYS_mknodat},     long{SYS_unlinkat}, long{SYS_renameat2},
             long{SYS_linkat},      long{SYS_symlinkat},   long{SYS_truncate}, long{SYS_fchmodat},
             long{SYS_fchownat},    long{SYS_utimensat},   long{SYS_setxattr}, long{SYS_lsetxattr},
             long{SYS_removexattr}, long{SYS_lremovexattr}}) {
        f.Refuse(nr, EACCES);
    }
    f.Return(SECCOMP_RET_ALLOW);

    sock_fprog program{};
    program.len = static_cast<unsigned short>(f.Code().size());
    program.filter = f.Code().data();
    return ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program, 0, 0) == 0;
}

}  // namespace

SandboxLayers EnterPictureSandbox() {
    SandboxLayers layers;
    layers.network = LeaveTheNetwork();
    // Landlock and seccomp ask that the process can never gain rights again (set-user-id
    // programs then run without them); the helper starts no program anyway.
    if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0) {
        layers.landlock = ApplyLandlock();
        layers.seccomp = ApplySeccomp();
    }
    return layers;
}

}  // namespace tw
