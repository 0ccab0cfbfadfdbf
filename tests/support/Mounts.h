#pragma once
// Small file systems for tests of full disks and read-only places. Mounting needs the right to
// mount (root, as in CI). Where it is missing the tests skip with the reason, so the log shows
// what did not run; with TW_REQUIRE_MOUNTS=1 in the environment (CI sets it) they fail instead,
// so they cannot quietly stop running there.

#include <QByteArray>
#include <QString>

#include <memory>

namespace tw::test {

// A tmpfs of `kilobytes` mounted on `dir` (created when missing) for the life of the object.
// The mount is made in a mount namespace of this test process's own, so the rest of the
// machine never sees it and it cannot outlive the test.
class SmallDisk {
  public:
    explicit SmallDisk(const QString& dir, int kilobytes = 64);
    ~SmallDisk();
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool Mounted() const { return mounted_; }
    // Why the file system could not be mounted ("" when it was).
    QString Why() const { return why_; }
    // Remounts it read-only; false when that failed.
    bool MakeReadOnly();
    // Takes up all the room that is left.
    bool Fill();

  private:
    QByteArray dir_;
    bool mounted_ = false;
    QString why_;
};

// The file `source` bind-mounted over the file `target` for the life of the object (in the test
// process's own mount namespace, as SmallDisk).
class BindMount {
  public:
    BindMount(const QString& source, const QString& target);
    ~BindMount();
    BindMount(const BindMount&) = delete;
    BindMount& operator=(const BindMount&) = delete;

    bool Mounted() const { return mounted_; }
    QString Why() const { return why_; }

  private:
    QByteArray target_;
    bool mounted_ = false;
    QString why_;
};

// A FUSE file system holding one file, `name` with `bytes`, served by a thread of the test
// process and mounted on `dir` for the life of the object (in the test process's own mount
// namespace, as SmallDisk). Nothing it answers is cached, so every look at the file asks it.
// Stall() makes it stop answering, as a network file system whose server went away, for
// `giveUpMs` at most (a program that waits on it for good then fails its test rather than
// hanging the suite); Answer() answers again, the requests that waited first. Its end closes the
// connection, so that a call stuck on it returns (with an error) and no hung mount outlives the
// test.
class StallingDisk {
  public:
    StallingDisk(const QString& dir, const QByteArray& name, const QByteArray& bytes);
    ~StallingDisk();
    StallingDisk(const StallingDisk&) = delete;
    StallingDisk& operator=(const StallingDisk&) = delete;

    bool Mounted() const { return mounted_; }
    QString Why() const { return why_; }
    void Stall(int giveUpMs = 30000);
    void Answer();
    // The server ends, as a FUSE daemon that crashed: the mount stays, and every look at it
    // fails at once ("Transport endpoint is not connected").
    void HangUp();
    // Requests that came while it stalls and wait for an answer.
    int Waiting() const;

    struct Server;

  private:
    QByteArray dir_;
    std::unique_ptr<Server> server_;
    bool mounted_ = false;
    QString why_;
};

// True when tests must not skip for lack of mount rights (TW_REQUIRE_MOUNTS=1).
bool MountsRequired();

}  // namespace tw::test

// Skips the test, or fails it where mounts are required, when `disk` (a SmallDisk or a
// BindMount) is not mounted.
#define TW_REQUIRE_MOUNTED(disk)                                                                   \
    do {                                                                                           \
        if (!(disk).Mounted()) {                                                                   \
            if (::tw::test::MountsRequired()) {                                                    \
                FAIL() << "cannot mount a small file system: " << qPrintable((disk).Why());        \
            }                                                                                      \
            GTEST_SKIP() << "cannot mount a small file system here: " << qPrintable((disk).Why()); \
        }                                                                                          \
    } while (false)
