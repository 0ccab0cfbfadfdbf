#pragma once
// The box the picture helper reads metafiles in. libwmf and libemf2svg were not written for
// hostile files, so the helper gives itself up every right it does not need before it reads
// one: no network (a network namespace of its own, no socket of any kind), no way to a Unix
// socket by its path (no socket can be made, and the folders where the desktop keeps its
// sockets are empty in a mount namespace of its own), no writes (no file opened for writing,
// created, renamed or removed) and no change to any file (its mode, owner, times and extended
// attributes, so no ACL either). The system calls it may make at all are a list of what
// reading a picture needs; io_uring, whose work no filter sees, is not among them. Each layer
// is used where the kernel has it and skipped quietly where it has not: a picture is never
// refused because a layer is missing. The helper's own limits (time, memory, core dumps) stay
// as they are.

namespace tw {

// Whether this build carries the address sanitizer, whose runtime needs room (address space,
// a few more system calls) that an ordinary build does not give.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kSanitizedBuild = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kSanitizedBuild = true;
#else
inline constexpr bool kSanitizedBuild = false;
#endif
#else
inline constexpr bool kSanitizedBuild = false;
#endif

// Which layers are in place.
struct SandboxLayers {
    bool network = false;   // a new user and network namespace: no interface but a dead loopback
    bool mounts = false;    // a new mount namespace: /tmp, /var/tmp, /run and /dev/shm empty
    bool landlock = false;  // Landlock: the file system read-only, no TCP bind or connect
    bool seccomp = false;   // a seccomp filter that allows only what reading a picture needs:
                            // no socket, no io_uring, no file opened for writing, no change to
                            // a file, no new executable memory, no new process
};

// Shuts the calling process in. Call it first thing in main(), while the process has one
// thread: a user namespace cannot be entered later, and the other layers bind the calling
// thread and the ones it starts afterwards. Standard input, output and error keep working;
// every other descriptor the process was given is closed.
SandboxLayers EnterPictureSandbox();

}  // namespace tw
