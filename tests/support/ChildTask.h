#pragma once
// Work a test hands to other processes of its own test program, for what needs two real
// processes (two copies of the program writing the settings at once). Define the work with
// TW_CHILD_TASK(Name) { ... return exit code; } and start it with StartChildTask("Name", args).
// The child runs only the task: no QApplication, no tests, the parent's environment.

#include <QProcess>
#include <QStringList>

#include <memory>

namespace tw::test {

using ChildTaskFunction = int (*)(const QStringList& args);

bool RegisterChildTask(const char* name, ChildTaskFunction function);

// Starts the task in a new process of this program; the caller waits for it.
std::unique_ptr<QProcess> StartChildTask(const QString& name, const QStringList& args);

// Called first by main(): when this process was started for a task, runs it and returns true
// with its exit code.
bool RunChildTask(int argc, char** argv, int& exitCode);

}  // namespace tw::test

#define TW_CHILD_TASK(Name)                                        \
    static int Name##ChildTask(const QStringList& args);           \
    [[maybe_unused]] static const bool Name##ChildTaskRegistered = \
        ::tw::test::RegisterChildTask(#Name, &Name##ChildTask);    \
    static int Name##ChildTask(const QStringList& args)
