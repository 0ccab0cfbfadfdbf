/*
 * Builds a parser with help, version, the toolkit's hidden options and a file list, then turns its
 * outcome into a CommandLine. A parse error ends with code 2 and writes to standard error. Help or
 * version ends with code 0 and writes to standard output. Otherwise every file name is made
 * absolute against the given folder and cleaned, and the program runs.
 */
#include "app/CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QDir>

#include <initializer_list>

namespace tw {

namespace {

// The toolkit's own options: QApplication takes them out of the arguments itself.
void AddToolkitOptions(QCommandLineParser& parser) {
    // Registering these keeps the parser from rejecting them; giving a value name makes the option
    // consume its value, so in "-style fusion" the word "fusion" is not taken as a file.
    const auto hidden = [&parser](const QString& name, bool takesValue) {
        QCommandLineOption option(name);
        if (takesValue) {
            option.setValueName(QStringLiteral("value"));
        }
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    };
    // The first list takes a value, the second list is plain switches.
    for (const char* name : {"platform", "platformpluginpath", "platformtheme", "plugin",
                             "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "display",
                             "geometry", "style", "stylesheet", "title", "name", "visual"}) {
        hidden(QLatin1String(name), true);
    }
    for (const char* name : {"reverse", "widgetcount", "nograb", "dograb", "sync"}) {
        hidden(QLatin1String(name), false);
    }
}

// The help text names the program as it is started, not by its full path.
QString Usage(const QCommandLineParser& parser) {
    QString text = parser.helpText();
    text.replace(QStringLiteral("<executable_name>"), QStringLiteral("tagwright"));
    return text;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments, const QString& currentDir) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tagwright, a source editor for hand-written web pages."));
    // -platform offscreen, as the toolkit's own options are written.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and ends."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the program's version and ends."));
    parser.addOption(help);
    parser.addOption(version);
    AddToolkitOptions(parser);
    parser.addPositionalArgument(
        QStringLiteral("files"),
        QStringLiteral("Documents to open, up to four, in the order given."),
        QStringLiteral("[FILE...]"));

    CommandLine result;
    // Unknown options fail here; the error text and the full usage both go to standard error.
    if (!parser.parse(arguments)) {
        result.action = CommandLine::Action::Exit;
        result.exitCode = 2;
        result.err = parser.errorText() + QLatin1Char('\n') + Usage(parser);
        return result;
    }
    // Help is tested before version, so giving both prints only the help.
    if (parser.isSet(help)) {
        result.action = CommandLine::Action::Exit;
        result.out = Usage(parser);
        return result;
    }
    if (parser.isSet(version)) {
        result.action = CommandLine::Action::Exit;
        result.out = QStringLiteral("Tagwright %1\n").arg(QLatin1String(kProgramVersion));
        return result;
    }
    const QDir base(currentDir);
    for (const QString& file : parser.positionalArguments()) {
        // Absolute names are only cleaned; for example "docs/../a.html" from "/home/u" becomes
        // "/home/u/a.html".
        result.files.append(QDir::cleanPath(base.absoluteFilePath(file)));
    }
    return result;
}

}  // namespace tw
