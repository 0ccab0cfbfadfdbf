#pragma once
// Writing a file for a test to open.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>

#include "tests/support/Wait.h"

namespace tw::test {

// Writes `bytes` to `name` in `dir` and returns its path.
inline QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// Waits until the clock that stamps inode change times (a coarse one) has moved past the change
// time of the file at `path`, so that the next change of that file shows in it.
inline bool ChangeClockPast(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) {
        return false;
    }
    const QString scratch = path + QStringLiteral(".clock");
    const bool moved = WaitFor([&] {
        QFile tick(scratch);
        if (!tick.open(QIODevice::WriteOnly | QIODevice::Truncate) || tick.write("tick") != 4) {
            return false;
        }
        tick.close();
        struct stat now {};
        return ::stat(QFile::encodeName(scratch).constData(), &now) == 0 &&
               (now.st_ctim.tv_sec > file.st_ctim.tv_sec ||
                (now.st_ctim.tv_sec == file.st_ctim.tv_sec &&
                 now.st_ctim.tv_nsec > file.st_ctim.tv_nsec));
    });
    QFile::remove(scratch);
    return moved;
}

// What cp -p, rsync -t --inplace and tar x do: the file at `path` rewritten in place with
// `bytes`, and its old access and modification times put back.
inline bool RewriteKeepingTimes(const QString& path, const QByteArray& bytes) {
    const QByteArray name = QFile::encodeName(path);
    struct stat before {};
    if (::stat(name.constData(), &before) != 0 || !ChangeClockPast(path)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        return false;
    }
    file.close();
    const timespec times[2] = {before.st_atim, before.st_mtim};
    return ::utimensat(AT_FDCWD, name.constData(), times, 0) == 0;
}

}  // namespace tw::test
