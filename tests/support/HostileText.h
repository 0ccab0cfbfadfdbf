#pragma once
// Texts from outside that would make Qt load files if they were shown as rich text, and a
// watch that tells whether anything opened those files.
//
// The rows: an <img> naming a real named pipe (a reader would block until someone writes), one
// naming a real picture file, bold markup, and an <img> naming /dev/zero (a reader would fill
// the memory). The watch notices an open of the pipe or the picture: it sees the picture's
// opens through inotify, and a reader waiting on the pipe by opening its writing end, which
// also lets the reader go on (it reads an empty file), so that a fault fails the test instead
// of hanging it. The /dev/zero row comes last: a place that fails it has failed on the pipe
// and the picture already, and a test stops at the first row that fails.

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace tw::test {

class HostileTexts {
  public:
    struct Row {
        const char* name;
        QString text;
    };

    HostileTexts();
    ~HostileTexts();
    HostileTexts(const HostileTexts&) = delete;
    HostileTexts& operator=(const HostileTexts&) = delete;

    const QList<Row>& Rows() const { return rows_; }
    QString FifoPath() const;
    QString PicturePath() const;

    // The watched files ("pipe", "picture") that something opened since the last call.
    QStringList Opened();

  private:
    QTemporaryDir dir_;
    QList<Row> rows_;
    int inotify_ = -1;
    std::atomic<bool> stop_{false};
    std::atomic<int> pipeOpens_{0};
    std::thread pipeWatch_;
};

}  // namespace tw::test
