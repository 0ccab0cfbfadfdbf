/*
 * Sets up the hostile files in a temporary directory. It creates a named pipe and a small PNG, and
 * starts inotify on the PNG for open events. A background thread keeps opening the pipe's writing
 * end and counts each success. Opened drains both signals, so each call reports only opens that
 * happened since the previous call.
 */
#include "tests/support/HostileText.h"

#include <QFile>
#include <QImage>

#include <chrono>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::test {

HostileTexts::HostileTexts() {
    const QByteArray fifo = QFile::encodeName(FifoPath());
    ::mkfifo(fifo.constData(), 0600);
    QImage picture(2, 2, QImage::Format_RGB32);
    picture.fill(Qt::red);
    picture.save(PicturePath(), "PNG");

    // Non-blocking, so the read loop in Opened ends once no events are queued instead of waiting
    // for one.
    inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0) {
        ::inotify_add_watch(inotify_, QFile::encodeName(PicturePath()).constData(), IN_OPEN);
    }
    // Opening the writing end without blocking succeeds only while a reader has the pipe open
    // (a reader blocked in open() counts); closing it again hands the reader an empty file.
    pipeWatch_ = std::thread([this, fifo] {
        // Polls every 10 ms until the destructor sets stop_. Each successful open is counted once.
        while (!stop_.load()) {
            const int fd = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                ++pipeOpens_;
                ::close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });

    rows_ = {
        {"pipe", QStringLiteral("<img src=%1>").arg(FifoPath())},
        {"picture", QStringLiteral("<img src=\"%1\" width=40>").arg(PicturePath())},
        {"bold", QStringLiteral("<b>x</b>")},
        {"zero", QStringLiteral("<img src=/dev/zero>")},
    };
}

HostileTexts::~HostileTexts() {
    // The thread captures this, so it must be stopped and joined before the members it uses are
    // destroyed.
    stop_ = true;
    pipeWatch_.join();
    if (inotify_ >= 0) {
        ::close(inotify_);
    }
}

QString HostileTexts::FifoPath() const {
    return dir_.filePath(QStringLiteral("pipe"));
}

QString HostileTexts::PicturePath() const {
    return dir_.filePath(QStringLiteral("picture.png"));
}

QStringList HostileTexts::Opened() {
    QStringList opened;
    // exchange resets the count in the same step, so an open that happens during this call is kept
    // for the next call.
    if (pipeOpens_.exchange(0) > 0) {
        opened << QStringLiteral("pipe");
    }
    if (inotify_ >= 0) {
        alignas(inotify_event) char events[4096];
        bool picture = false;
        // Each read takes whatever events are queued. The loop ends when the non-blocking read
        // finds none left, so all pending events are consumed here.
        while (::read(inotify_, events, sizeof events) > 0) {
            picture = true;  // only the picture is watched, for opens only
        }
        if (picture) {
            opened << QStringLiteral("picture");
        }
    }
    return opened;
}

}  // namespace tw::test
