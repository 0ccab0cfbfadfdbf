#pragma once
// HTML validation: the outside checker (HTML Tidy, the `tidy` program) runs on the saved
// page and its report is shown in the results pane under the editor.
//
// Everything here needs no window: finding the checker, running it with a bounded wait in a
// private temporary folder, turning its report into the pane's lines, and reading a position
// ("line 12 column 5 - Warning: ...") back out of a report line.

#include <QString>
#include <QStringList>

#include <optional>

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

// The checker counts columns with tabs expanded to stops every `tabSize` columns; the editor
// counts characters. The character column (from 0) in `lineText` of the checker's `column`
// (from 1); beyond the line's end the extra columns count one each.
int CharacterColumn(const QString& lineText, int column, int tabSize = 8);

// One run of the checker: `checker` -f errs.txt `document`, with the document path as one
// argument, standard input closed and output thrown away, in a fresh private temporary folder
// as working folder. The report is read and the folder removed before Run returns.
struct CheckerRun {
    enum class Outcome { Finished, FailedToStart, TimedOut };
    Outcome outcome = Outcome::FailedToStart;
    bool reportRead = false;  // errs.txt existed and was read
    QByteArray report;        // its bytes
    bool reportLeft = false;  // errs.txt could not be removed
    QString workingFolder;    // the temporary folder used (gone after the run)
};
CheckerRun RunChecker(const QString& checker, const QString& document,
                      int timeoutMs = kCheckerTimeoutMs);

// RunProcessAndWait: starts `program` with `arguments` in `workingFolder` with standard input
// closed and its output discarded, and waits at most `timeoutMs` for it to end; one that does
// not end by then is killed. The outcome says which happened.
CheckerRun::Outcome RunProcessAndWait(const QString& program, const QStringList& arguments,
                                      const QString& workingFolder, int timeoutMs);

// The message shown when the checker was stopped after `timeoutMs`.
QString CheckerTimedOutText(int timeoutMs);

}  // namespace tw
