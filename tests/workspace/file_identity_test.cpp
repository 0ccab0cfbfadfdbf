// A file's identity: another program's rewrite that keeps the size and puts the old
// modification time back is a change; a change of the file's rights, owner, links or attributes
// alone is not. And a file system that stops answering is not waited on: a look comes back in
// its time limit, and later looks there are answered at once until it answers again.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "tests/support/Mounts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"
#include "workspace/files/FileLooks.h"
#include "workspace/files/FileReader.h"

namespace tw {
namespace {

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// What another program does to a file it does not change the bytes of, or does change behind a
// restored modification time; whether a look then finds it changed.
TEST(FileIdentity, OnlyTheBytesDecideWhenOnlyTheChangeTimeMoved) {
    const QByteArray kMine = "<P>my page</P>\n";
    struct Case {
        const char* what;
        std::function<void(const QString& path)> act;
        bool changed;
    };
    const Case cases[] = {
        {"rewritten in place with the same length, the old time put back (cp -p, rsync -t)",
         [](const QString& path) {
             ASSERT_TRUE(test::RewriteKeepingTimes(path, "<P>an edit</P>\n"));
         },
         true},
        {"the same bytes written again, the old time put back",
         [&](const QString& path) { ASSERT_TRUE(test::RewriteKeepingTimes(path, kMine)); }, false},
        {"its rights changed",
         [](const QString& path) {
             ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
         },
         false},
        {"its owner changed",
         [](const QString& path) {
             ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 1, 1), 0);
         },
         false},
        {"a second hard link made",
         [](const QString& path) {
             ASSERT_EQ(::link(QFile::encodeName(path).constData(),
                              QFile::encodeName(path + ".link").constData()),
                       0);
         },
         false},
        {"an extended attribute set",
         [](const QString& path) {
             ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), "user.note", "x", 1, 0), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("page.html");
        Write(path, kMine);
        TextCollector text;
        const ReadResult read = ReadTextFile(path, text);
        ASSERT_TRUE(read.ok());
        ASSERT_TRUE(read.identity.bytesHash);
        EXPECT_EQ(*read.identity.bytesHash, HashOfBytes(kMine));
        EXPECT_TRUE(Unchanged(read.identity, LookAtFile(path, read.identity).identity));
        ASSERT_TRUE(test::ChangeClockPast(path));
        c.act(path);
        const FileLook look = LookAtFile(path, read.identity);
        ASSERT_EQ(look.kind, FileLook::Kind::There);
        // The size and the modification time alone cannot tell.
        EXPECT_EQ(look.identity->size, read.identity.size);
        EXPECT_EQ(look.identity->modifiedNs, read.identity.modifiedNs);
        EXPECT_EQ(!Unchanged(read.identity, look.identity), c.changed);
    }
}

// Identities of older records know no change time and no hash: they compare on the rest.
TEST(FileIdentity, ComparesWhatBothSidesKnow) {
    FileIdentity kept{2049, 12, 100, 1700000000000000000, 1700000000000000001, 7};
    FileIdentity older = kept;
    older.changedNs = 0;
    older.bytesHash.reset();
    struct Case {
        const char* what;
        FileIdentity now;
        bool unchanged;
    };
    FileIdentity moved = kept;
    moved.changedNs += 5;
    moved.bytesHash.reset();
    FileIdentity movedSame = moved;
    movedSame.bytesHash = 7;
    FileIdentity movedOther = moved;
    movedOther.bytesHash = 8;
    FileIdentity longer = kept;
    longer.size += 1;
    FileIdentity later = kept;
    later.modifiedNs += 1;
    FileIdentity replaced = kept;
    replaced.inode += 1;
    const Case cases[] = {
        {"the same", kept, true},
        {"only the change time moved, bytes not read", moved, false},
        {"only the change time moved, the same bytes", movedSame, true},
        {"only the change time moved, other bytes", movedOther, false},
        {"longer", longer, false},
        {"modified later", later, false},
        {"another inode", replaced, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Unchanged(kept, c.now), c.unchanged);
        // An identity from an older record (four numbers) sees only what it knows.
        const bool statSame = c.now.size == kept.size && c.now.modifiedNs == kept.modifiedNs &&
                              c.now.inode == kept.inode;
        EXPECT_EQ(Unchanged(older, c.now), statSame);
    }
    EXPECT_TRUE(Unchanged(std::nullopt, std::nullopt));
    EXPECT_FALSE(Unchanged(kept, std::nullopt));
}

// A FUSE file system that stops answering: the look comes back within its time limit saying
// so, the next look there does not even ask it, a local file is looked at as usual, and once
// it answers again its files are looked at again.
TEST(FileLooker, AFileSystemThatStopsAnsweringIsNotWaitedFor) {
    QTemporaryDir dir;
    const QByteArray kPage = "<P>far away</P>\n";
    test::StallingDisk disk(dir.filePath("remote"), "page.html", kPage);
    TW_REQUIRE_MOUNTED(disk);
    const QString far = dir.filePath("remote/page.html");
    const QString near = dir.filePath("near.html");
    Write(near, "<P>here</P>\n");
    const std::optional<FileIdentity> farKept = IdentityOf(far);
    const std::optional<FileIdentity> nearKept = IdentityOf(near);
    ASSERT_TRUE(farKept && nearKept);
    EXPECT_EQ(farKept->size, kPage.size());
    EXPECT_EQ(MountPointOf(farKept->device), dir.filePath("remote"));

    FileLooker looker;
    looker.SetTimeLimit(300);
    EXPECT_EQ(looker.Look(far, *farKept).kind, FileLook::Kind::There);
    disk.Stall();
    EXPECT_EQ(looker.Look(far, *farKept).kind, FileLook::Kind::NotAnswering);
    EXPECT_FALSE(looker.Answering(farKept->device));
    EXPECT_EQ(disk.Waiting(), 1);
    // Answered at once: nothing more is sent to it.
    EXPECT_EQ(looker.Look(far, *farKept).kind, FileLook::Kind::NotAnswering);
    EXPECT_EQ(disk.Waiting(), 1);
    const FileLook local = looker.Look(near, *nearKept);
    ASSERT_EQ(local.kind, FileLook::Kind::There);
    EXPECT_TRUE(Unchanged(nearKept, local.identity));

    disk.Answer();
    ASSERT_TRUE(test::WaitFor([&] { return looker.Answering(farKept->device); }));
    const FileLook back = looker.Look(far, *farKept);
    ASSERT_EQ(back.kind, FileLook::Kind::There);
    EXPECT_TRUE(Unchanged(farKept, back.identity));
}

}  // namespace
}  // namespace tw
