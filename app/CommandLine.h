#pragma once
// The command line: `tagwright [FILE...]`, with --help and --version. It is read before any
// window exists, so that --help and --version work without a display.

#include <QString>
#include <QStringList>

#include "tagwright/ProgramVersion.h"

namespace tw {

struct CommandLine {
    enum class Action {
        Run,   // start the program and open `files`
        Exit,  // print `out` / `err` and end with `exitCode`, no window
    };
    Action action = Action::Run;
    int exitCode = 0;
    QString out;        // for standard output
    QString err;        // for standard error
    QStringList files;  // absolute paths, in the order given
};

// Reads the arguments (argv[0] first). Relative file names are taken from `currentDir`.
// Options the toolkit itself understands (-platform, -style, -display, ...) are let through
// for it.
CommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir);

}  // namespace tw
