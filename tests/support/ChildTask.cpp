/*
 * Lets a test program rerun its own executable as a helper process that runs one named task. Tasks
 * register by name into a process-wide table during static initialisation, StartChildTask launches
 * the program with the task option first, and RunChildTask, called at the start of main, finds the
 * task by name and runs it instead of the tests.
 */
#include "tests/support/ChildTask.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>

#include <unistd.h>
#include <cstring>

namespace tw::test {

namespace {

const char kOption[] = "--tw-child-task=";

QHash<QString, ChildTaskFunction>& Tasks() {
    // A function-local static, so registrations from any file's static initialisers find the table
    // built, whatever order those initialisers run in.
    static QHash<QString, ChildTaskFunction> tasks;
    return tasks;
}

}  // namespace

bool RegisterChildTask(const char* name, ChildTaskFunction function) {
    Tasks().insert(QString::fromUtf8(name), function);
    return true;
}

std::unique_ptr<QProcess> StartChildTask(const QString& name, const QStringList& args) {
    auto process = std::make_unique<QProcess>();
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    // This very program, whatever it was started as.
    process->start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                   QStringList{QString::fromLatin1(kOption) + name} + args);
    return process;
}

bool RunChildTask(int argc, char** argv, int& exitCode) {
    if (argc < 2 || std::strncmp(argv[1], kOption, sizeof kOption - 1) != 0) {
        return false;
    }
    const QString name = QString::fromUtf8(argv[1] + sizeof kOption - 1);
    const ChildTaskFunction function = Tasks().value(name);
    if (!function) {
        // An unknown name still returns true, so main exits with this code and does not fall
        // through to running the tests.
        exitCode = 125;
        return true;
    }
    QStringList args;
    for (int i = 2; i < argc; ++i) {
        args << QString::fromLocal8Bit(argv[i]);
    }
    exitCode = function(args);
    return true;
}

}  // namespace tw::test
