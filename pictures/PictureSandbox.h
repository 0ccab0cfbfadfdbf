#pragma once
// The box the picture helper reads metafiles in. libwmf and libemf2svg were not written for
// hostile files, so the helper gives itself up every right it does not need before it reads
// one: no network (a network namespace of its own, no new sockets) and no writes (no file
// opened for writing, created, renamed or removed). Each layer is used where the kernel has
// it and skipped quietly where it has not: a picture is never refused because a layer is
// missing. The helper's own limits (time, memory, core dumps) stay as they are.

namespace tw {

// Which layers are in place.
struct SandboxLayers {
    bool network = false;   // a new user and network namespace: no interface but a dead loopback
    bool landlock = false;  // Landlock: the file system read-only, no TCP bind or connect
    bool seccomp = false;   // a seccomp filter: no socket(), no file opened for writing,
                            // nothing created, renamed or removed
};

// Shuts the calling process in. Call it first thing in main(), while the process has one
// thread: a user namespace cannot be entered later, and the other layers bind the calling
// thread and the ones it starts afterwards. Files already open (standard input, output and
// error) keep working.
SandboxLayers EnterPictureSandbox();

}  // namespace tw
