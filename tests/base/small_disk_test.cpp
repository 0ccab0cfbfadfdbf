// The small file systems the fault tests mount, and what happens where mounting is not
// allowed: the test says why it skipped, and fails instead where mounts are required (CI).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <unistd.h>

#include "tests/support/Mounts.h"

namespace tw {
namespace {

TEST(SmallDisk, FillsUpAndTurnsReadOnly) {
    QTemporaryDir dir;
    test::SmallDisk disk(dir.filePath("disk"), 64);
    TW_REQUIRE_MOUNTED(disk);
    QFile file(dir.filePath("disk/page.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(8192, 'x')), 8192);
    file.close();
    ASSERT_TRUE(disk.Fill());
    QFile more(dir.filePath("disk/more.html"));
    ASSERT_TRUE(more.open(QIODevice::WriteOnly));
    more.write(QByteArray(8192, 'y'));
    EXPECT_FALSE(more.flush());
    more.close();
    ASSERT_TRUE(disk.MakeReadOnly());
    EXPECT_FALSE(QFile(dir.filePath("disk/page.html")).open(QIODevice::WriteOnly));
    EXPECT_EQ(QFile(dir.filePath("disk/page.html")).size(), 8192);
}

// Runs FillsUpAndTurnsReadOnly in a process that may not mount, with TW_REQUIRE_MOUNTS as
// given; its exit code and output.
std::pair<int, QString> RunWithoutMountRights(const QString& required) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TW_REQUIRE_MOUNTS", required);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    // Root keeps every right unless the right to mount leaves its bounding set before exec.
    child.setChildProcessModifier([] { ::prctl(PR_CAPBSET_DROP, CAP_SYS_ADMIN, 0, 0, 0); });
    child.start(QFile::symLinkTarget("/proc/self/exe"),
                {"--gtest_filter=SmallDisk.FillsUpAndTurnsReadOnly"});
    if (!child.waitForFinished(60000)) {
        return {-1, "did not finish"};
    }
    return {child.exitCode(), QString::fromLocal8Bit(child.readAll())};
}

TEST(SmallDisk, WithoutMountRightsTheTestSkipsAndSaysWhy) {
    const auto [code, output] = RunWithoutMountRights("");
    EXPECT_EQ(code, 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("[  SKIPPED ] SmallDisk.FillsUpAndTurnsReadOnly"))
        << qPrintable(output);
    EXPECT_TRUE(output.contains("cannot mount a small file system here: ")) << qPrintable(output);
}

TEST(SmallDisk, WithoutMountRightsWhereMountsAreRequiredTheTestFails) {
    const auto [code, output] = RunWithoutMountRights("1");
    EXPECT_NE(code, 0) << qPrintable(output);
    EXPECT_TRUE(output.contains("[  FAILED  ] SmallDisk.FillsUpAndTurnsReadOnly"))
        << qPrintable(output);
    EXPECT_TRUE(output.contains("cannot mount a small file system: ")) << qPrintable(output);
}

}  // namespace
}  // namespace tw
