/*
 * Finds the tidy checker, runs it on a saved page in a fresh temporary folder, and turns the
 * report file it writes into the results pane's text, the pane's lines and findings with
 * positions. RunChecker checks the program, makes the folder, waits through RunProcessAndWait,
 * then reads and removes the report. The caller passes those bytes to ReportPaneText or
 * MakeReportView for display and to ReportFindings, which goes through ReportLines and
 * PositionInReportLine. When the intro lines plus the report come to more than eight lines, the
 * last five are emptied and the caret goes to the top. The message functions word each way a run
 * can end without a report.
 */
#include "tools/HtmlValidation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "base/WaitProgress.h"

namespace tw {

QString ReportIntroLine1() {
    return QStringLiteral("This \"Tidy\" logic helps identify incorrect use of HTML and may ");
}

QString ReportIntroLine2() {
    return QStringLiteral("offer suggestions on how to improve your HTML coding techniques.");
}

QString FindChecker(const QString& programDir) {
    const QString beside = QDir(programDir).filePath(QLatin1String(kCheckerName));
    const QFileInfo info(beside);
    if (info.isFile() && info.isExecutable()) {
        return beside;
    }
    const QString onPath = QStandardPaths::findExecutable(QLatin1String(kCheckerName));
    // When tidy is found in neither place, the path beside the program is returned anyway, so the
    // failure surfaces later as a start error with a reason.
    return onPath.isEmpty() ? beside : onPath;
}

ReportView MakeReportView(const QStringList& reportLines) {
    ReportView view;
    view.lines.reserve(reportLines.size() + 2);
    view.lines << ReportIntroLine1() << ReportIntroLine2() << reportLines;
    // Example: seven report lines plus the two intro lines make nine, which is more than eight, so
    // indices 4 to 8 are cleared and the list still holds nine entries.
    if (view.lines.size() > 8) {
        for (qsizetype i = view.lines.size() - 5; i < view.lines.size(); ++i) {
            view.lines[i].clear();
        }
        view.caretToTop = true;
    }
    return view;
}

QString ReportPaneText(const QByteArray& fileBytes, bool* caretToTop) {
    QString report = QString::fromUtf8(fileBytes);
    if (report.contains(QLatin1Char('\r'))) {
        report.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        report.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }
    if (report.endsWith(QLatin1Char('\n'))) {
        report.chop(1);
    }
    // Empty bytes give zero lines; otherwise the count is breaks plus one. Example: "a\nb\n" is
    // chopped to "a\nb", which gives two lines.
    const qsizetype reportLines = fileBytes.isEmpty() ? 0 : report.count(QLatin1Char('\n')) + 1;
    // This is the same threshold as MakeReportView: report lines plus the two intro lines.
    const bool cut = reportLines + 2 > 8;
    if (caretToTop) {
        *caretToTop = cut;
    }
    if (cut) {
        // Keep everything before the fifth line from the end; those five become empty.
        qsizetype at = report.size();
        for (int breaks = 0; breaks < 5; ++breaks) {
            at = report.lastIndexOf(QLatin1Char('\n'), at - 1);
        }
        report.truncate(at + 1);
        report += QLatin1String("\n\n\n\n");
    }
    QString text;
    text.reserve(report.size() + 140);
    text += ReportIntroLine1();
    text += QLatin1Char('\n');
    text += ReportIntroLine2();
    // With no report the text ends at the second intro line, with no trailing break.
    if (reportLines > 0) {
        text += QLatin1Char('\n');
        text += report;
    }
    return text;
}

QStringList ReportLines(const QByteArray& fileBytes) {
    QString text = QString::fromUtf8(fileBytes);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (text.isEmpty()) {
        return {};
    }
    if (text.endsWith(QLatin1Char('\n'))) {
        text.chop(1);
    }
    return text.split(QLatin1Char('\n'));
}

std::optional<ReportPosition> PositionInReportLine(const QString& reportLine) {
    // The expression is built once. The nine-digit limit keeps toInt within int. "line" must start
    // the text or follow whitespace.
    static const QRegularExpression pattern(
        QStringLiteral("(?:^|\\s)line (\\d{1,9}) column (\\d{1,9}) - "));
    const QRegularExpressionMatch match = pattern.match(reportLine);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int line = match.captured(1).toInt();
    const int column = match.captured(2).toInt();
    // A zero line or column cannot be a position counted from 1, so it names nothing.
    if (line < 1 || column < 1) {
        return std::nullopt;
    }
    return ReportPosition{line, column};
}

std::vector<Finding> ReportFindings(const QByteArray& fileBytes) {
    std::vector<Finding> findings;
    for (const QString& line : ReportLines(fileBytes)) {
        // Cheap test first: a report of a big page has a hundred thousand lines.
        if (!line.contains(QLatin1String(" - Warning: ")) &&
            !line.contains(QLatin1String(" - Error: "))) {
            continue;
        }
        const auto position = PositionInReportLine(line);
        if (!position) {
            continue;
        }
        // The kind is the first one named after the position.
        const qsizetype errorAt = line.indexOf(QLatin1String(" - Error: "));
        const qsizetype warningAt = line.indexOf(QLatin1String(" - Warning: "));
        const bool error = errorAt >= 0 && (warningAt < 0 || errorAt < warningAt);
        // The line becomes 0-based here; the column stays as the checker counts it, from 1.
        findings.push_back(Finding{position->line - 1,
                                   error ? Finding::Kind::Error : Finding::Kind::Warning, line,
                                   position->column});
    }
    return findings;
}

int CharacterColumn(const QString& lineText, int column, int tabSize) {
    return CheckerColumnInLine(lineText, column, tabSize);
}

// The report name is relative, so it resolves against the working folder that RunChecker later
// reads it from.
QStringList CheckerArguments(const QString& document) {
    return {QStringLiteral("-f"),
            QLatin1String(kReportFileName),
            QStringLiteral("--write-back"),
            QStringLiteral("no"),
            QStringLiteral("--output-file"),
            QProcess::nullDevice(),
            document};
}

CheckerRun::Outcome RunProcessAndWait(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder, int timeoutMs,
                                      QString* whyNotStarted) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    TWaitProgress wait(QStringLiteral("The HTML checker is checking the page..."));
    process.start();
    const WaitEnd started = WaitForProcessStarted(process, &wait, timeoutMs);
    if (started == WaitEnd::Finished && process.state() == QProcess::NotRunning) {
        if (whyNotStarted) {
            *whyNotStarted = process.errorString();
        }
        return CheckerRun::Outcome::FailedToStart;
    }
    // If the wait for the start ended otherwise (timed out or cancelled), that result stands as
    // the end and no second wait is made.
    const WaitEnd end =
        started == WaitEnd::Finished ? WaitForProcessFinished(process, &wait, timeoutMs) : started;
    if (end == WaitEnd::Finished) {
        return CheckerRun::Outcome::Finished;
    }
    StopProcess(process);
    if (end == WaitEnd::Cancelled) {
        return CheckerRun::Outcome::Cancelled;
    }
    // A process that started but did not finish or get cancelled ran out of time. A process that
    // never got past the start wait is reported as not started.
    if (started == WaitEnd::Finished) {
        return CheckerRun::Outcome::TimedOut;
    }
    if (whyNotStarted) {
        *whyNotStarted =
            QStringLiteral("it did not start within %1 seconds").arg(timeoutMs / 1000.0);
    }
    return CheckerRun::Outcome::FailedToStart;
}

CheckerRun RunChecker(const QString& checker, const QString& document, int timeoutMs) {
    CheckerRun run;
    const QFileInfo program(checker);
    if (!program.exists()) {
        run.whyNotStarted = QStringLiteral("there is no such program");
        return run;
    }
    if (!program.isFile() || !program.isExecutable()) {
        run.whyNotStarted = QStringLiteral("it is not a program that can be run");
        return run;
    }
    // QTemporaryDir replaces the XXXXXX with unique characters and removes the folder when it goes
    // out of scope, after the report has been read.
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tagwright-check-XXXXXX"));
    if (!folder.isValid()) {
        run.whyNotStarted = QStringLiteral("no working folder could be made in %1: %2")
                                .arg(QDir::tempPath(), folder.errorString());
        return run;
    }
    run.workingFolder = folder.path();
    // The path is one argument, blanks and all; the checker reads nothing from its input.
    run.outcome = RunProcessAndWait(checker, CheckerArguments(document), folder.path(), timeoutMs,
                                    &run.whyNotStarted);

    QFile report(folder.filePath(QLatin1String(kReportFileName)));
    // The report is read whatever the outcome, so a run that was stopped can still leave partial
    // bytes; reportRead stays false if the file cannot be opened or reading fails.
    if (report.open(QIODevice::ReadOnly)) {
        run.report = report.readAll();
        run.reportRead = report.error() == QFileDevice::NoError;
        report.close();
    }
    // Removing the file explicitly lets a failure be reported through reportLeft.
    if (report.exists() && !report.remove()) {
        run.reportLeft = true;
    }
    return run;
}

QString CheckerNotStartedText(const QString& checker, const QString& reason) {
    return QStringLiteral(
               "The HTML checker could not be started, so the page was not checked.\n"
               "Checker: %1\nReason: %2\n"
               "Validation needs HTML Tidy: the tidy program beside Tagwright or on the "
               "search path.")
        .arg(checker, reason.isEmpty() ? QStringLiteral("unknown") : reason);
}

QString CheckerTimedOutText(int timeoutMs) {
    return QStringLiteral("The HTML checker did not finish within %1 seconds and was stopped.")
        .arg(timeoutMs / 1000.0);
}

QString CheckerCancelledText() {
    return QStringLiteral("The HTML checker was cancelled before it finished and was stopped.");
}

}  // namespace tw
