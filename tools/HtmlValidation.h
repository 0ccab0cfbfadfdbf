#pragma once
// HTML validation: the outside checker (HTML Tidy, the `tidy` program) runs on the saved
// page and its report is shown in the results pane under the editor.
//
// Everything here needs no window of its own: finding the checker, running it with a bounded
// wait in a private temporary folder (the windows stay painted meanwhile, and a long wait shows
// the progress window of base/WaitProgress.h), turning its report into the pane's lines, and
// reading a position ("line 12 column 5 - Warning: ...") back out of a report line.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "workspace/assist/FindingMarkers.h"

namespace tw {

// The checker's name; it is looked for beside the program first, then on PATH.
inline constexpr const char* kCheckerName = "tidy";
// How long the program waits for the checker before it ends it.
inline constexpr int kCheckerTimeoutMs = 60000;
// The report file the checker writes into its working folder.
inline constexpr const char* kReportFileName = "errs.txt";

// The two lines put above the checker's report.
QString ReportIntroLine1();
QString ReportIntroLine2();

// The checker to run: `programDir`/tidy when it is an executable file there, else the tidy
// found on PATH, else `programDir`/tidy all the same (starting it then fails).
QString FindChecker(const QString& programDir);

// The pane's lines made from the report's lines: the two explanatory lines above the report;
// when that makes more than eight lines, the last five are emptied (the count stays).
struct ReportView {
    QStringList lines;
    bool caretToTop = false;  // more than eight lines: caret to line 1, column 1, scrolled up
};
ReportView MakeReportView(const QStringList& reportLines);

// The same as one text for the pane (lines joined by "\n"), made straight from the report
// file's bytes without a list of lines: a report of a hundred thousand lines is common for a
// big page.
QString ReportPaneText(const QByteArray& fileBytes, bool* caretToTop = nullptr);

// The report file's text as lines (CR LF, LF or CR breaks; one trailing break adds no line).
QStringList ReportLines(const QByteArray& fileBytes);

// The position a report line names, counted from 1 as the checker counts: "line 12 column 5
// - Warning: ..." (with or without a leading file name). Nothing for any other line.
struct ReportPosition {
    int line = 0;
    int column = 0;
};
std::optional<ReportPosition> PositionInReportLine(const QString& reportLine);

// The errors and warnings of a report, each at the line it names (from 0). Other lines (the
// summary, "Info:" and "Access:" notes, the advice at the end) are left out.
std::vector<Finding> ReportFindings(const QByteArray& fileBytes);

// The checker counts columns with tabs expanded to stops every `tabSize` columns; the editor
// counts characters. The character column (from 0) in `lineText` of the checker's `column`
// (from 1); beyond the line's end the extra columns count one each.
int CharacterColumn(const QString& lineText, int column, int tabSize = 8);

// The checker's arguments for `document`: the report file, then the options that keep the
// checker from writing anything but its report, then the document path as one argument. The
// user's own configuration (/etc/tidy.conf, ~/.tidyrc, $HTML_TIDY) is read before the command
// line, so its other options still apply; a "write-back: yes" or an "output-file" there would
// rewrite the page behind the editor.
QStringList CheckerArguments(const QString& document);

// One run of the checker: `checker` with CheckerArguments(`document`), standard input closed
// and output thrown away, in a fresh private temporary folder as working folder. The report is
// read and the folder removed before Run returns.
struct CheckerRun {
    enum class Outcome { Finished, FailedToStart, TimedOut, Cancelled };
    Outcome outcome = Outcome::FailedToStart;
    QString whyNotStarted;    // FailedToStart: the reason, in words
    bool reportRead = false;  // errs.txt existed and was read
    QByteArray report;        // its bytes
    bool reportLeft = false;  // errs.txt could not be removed
    QString workingFolder;    // the temporary folder used (gone after the run)
};
CheckerRun RunChecker(const QString& checker, const QString& document,
                      int timeoutMs = kCheckerTimeoutMs);

// RunProcessAndWait: starts `program` with `arguments` in `workingFolder` with standard input
// closed and its output discarded, and waits at most `timeoutMs` for it to start and as long
// again for it to end, keeping the windows painted; after half a second a progress window
// offers Cancel. A program that does not end in time, or whose wait is cancelled, is killed.
// The outcome says which happened; `whyNotStarted` gets the reason a start failed.
CheckerRun::Outcome RunProcessAndWait(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder, int timeoutMs,
                                      QString* whyNotStarted = nullptr);

// What the user is told when the checker could not be started (`reason` from CheckerRun),
// when it was stopped after `timeoutMs`, and when its wait was cancelled.
QString CheckerNotStartedText(const QString& checker, const QString& reason);
QString CheckerTimedOutText(int timeoutMs);
QString CheckerCancelledText();

}  // namespace tw
