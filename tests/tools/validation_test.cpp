#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <optional>

#include "tools/HtmlValidation.h"

namespace tw {
namespace {

QStringList Numbered(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i) {
        lines << QStringLiteral("report %1").arg(i);
    }
    return lines;
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
}

// A page with two faults tidy reports with their places.
const QByteArray kBrokenPage =
    "<html><head><title>t</title></head><body>\n<p><foo>x</p>\n</body></html>\n";

// The explanatory lines go on top; past eight lines the last five are emptied and the caret
// goes to the top; up to eight lines nothing is emptied.
TEST(ReportView, IntroLinesAndTheFiveEmptiedLastLines) {
    struct Case {
        int reportLines;
        int emptied;  // lines emptied at the end
    };
    const Case cases[] = {{0, 0}, {1, 0}, {6, 0}, {7, 5}, {20, 5}};
    for (const Case& c : cases) {
        const ReportView view = MakeReportView(Numbered(c.reportLines));
        ASSERT_EQ(view.lines.size(), c.reportLines + 2) << c.reportLines;
        EXPECT_EQ(view.lines[0].toStdString(),
                  "This \"Tidy\" logic helps identify incorrect use of HTML and may ");
        EXPECT_EQ(view.lines[1].toStdString(),
                  "offer suggestions on how to improve your HTML coding techniques.");
        EXPECT_EQ(view.caretToTop, c.emptied > 0) << c.reportLines;
        for (int i = 2; i < view.lines.size(); ++i) {
            const bool empty = i >= view.lines.size() - c.emptied;
            EXPECT_EQ(view.lines[i].isEmpty(), empty) << c.reportLines << " line " << i;
            if (!empty) {
                EXPECT_EQ(view.lines[i], QStringLiteral("report %1").arg(i - 1));
            }
        }
    }
    // Seven report lines: nine in all, lines 5 to 9 empty.
    const ReportView seven = MakeReportView(Numbered(7));
    EXPECT_EQ(seven.lines.mid(2).join(QLatin1Char('|')).toStdString(), "report 1|report 2|||||");
}

TEST(ReportView, ReportFileLines) {
    EXPECT_EQ(ReportLines("a\r\nb\nc\rd\n").join('|').toStdString(), "a|b|c|d");
    EXPECT_EQ(ReportLines("a\n\n").join('|').toStdString(), "a|");
    EXPECT_TRUE(ReportLines("").isEmpty());
}

// The pane's text made straight from the report file is the lines above, joined.
TEST(ReportView, PaneTextFromTheFileBytes) {
    QList<QByteArray> files = {"", "\n", "\r\n", "one", "one\n", "a\r\nb\rc\n\n"};
    for (int count : {5, 6, 7, 8, 20}) {
        QByteArray file;
        for (int i = 1; i <= count; ++i) {
            file += "line " + QByteArray::number(i) + (i % 2 ? "\r\n" : "\n");
        }
        files << file << file.chopped(1);
    }
    for (const QByteArray& file : files) {
        const ReportView view = MakeReportView(ReportLines(file));
        bool top = !view.caretToTop;
        EXPECT_EQ(ReportPaneText(file, &top).toStdString(),
                  view.lines.join(QLatin1Char('\n')).toStdString())
            << file.toStdString();
        EXPECT_EQ(top, view.caretToTop) << file.toStdString();
    }
}

// Report lines that name a place give it; any other line gives nothing.
TEST(ReportPosition, ReadFromReportLines) {
    struct Case {
        const char* line;
        int row, column;  // 0: no position
    };
    const Case cases[] = {
        {"line 12 column 5 - Warning: <img> lacks \"alt\" attribute", 12, 5},
        {"line 1 column 1 - Error: <foo> is not recognized!", 1, 1},
        {"page.html: line 3 column 40 - Warning: missing </p>", 3, 40},
        {"Info: Document content looks like HTML5", 0, 0},
        {"Tidy found 3 warnings and 2 errors!", 0, 0},
        {"", 0, 0},
        {"line 0 column 4 - Warning: x", 0, 0},
        {"deadline 12 column 5 - x", 0, 0},
        {"line 99999999999 column 5 - Warning: x", 0, 0},
    };
    for (const Case& c : cases) {
        const auto at = PositionInReportLine(QLatin1String(c.line));
        if (c.row == 0) {
            EXPECT_FALSE(at.has_value()) << c.line;
        } else {
            ASSERT_TRUE(at.has_value()) << c.line;
            EXPECT_EQ(at->line, c.row) << c.line;
            EXPECT_EQ(at->column, c.column) << c.line;
        }
    }
}

// The checker counts a tab up to the next multiple of eight; the editor counts it as one.
TEST(ReportPosition, CheckerColumnsBecomeCharacterColumns) {
    struct Case {
        const char* text;
        int column;
        int expected;
    };
    const Case cases[] = {
        {"<p><foo>", 4, 3},        {"\t<p><foo>", 12, 4}, {"ab\tc", 9, 3}, {"ab\tc", 3, 2},
        {"  \xc3\xa9<bar>", 4, 3}, {"abc", 7, 6},         {"", 1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CharacterColumn(QString::fromUtf8(c.text), c.column), c.expected)
            << c.text << " column " << c.column;
    }
}

// The checker beside the program wins over the one on PATH.
TEST(FindChecker, BesideTheProgramFirstThenPath) {
    QTemporaryDir dir;
    const QString beside = dir.filePath("tidy");
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    ASSERT_FALSE(onPath.isEmpty()) << "HTML Tidy is not installed";
    EXPECT_EQ(FindChecker(dir.path()), onPath);
    Write(beside, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(beside, QFile::permissions(beside) | QFile::ExeOwner);
    EXPECT_EQ(FindChecker(dir.path()), beside);
}

// The real tidy on a real page whose path has blanks: the path reaches it as one argument,
// its report is read and errs.txt is gone with its private folder afterwards; twice in a row
// each run has its own report.
TEST(RunChecker, RealTidyOnAPathWithBlanksTwice) {
    QTemporaryDir dir;
    const QString page = dir.filePath("my site/broken page.html");
    QDir().mkpath(QFileInfo(page).path());
    Write(page, kBrokenPage);

    const CheckerRun first = RunChecker(FindChecker(dir.path()), page);
    EXPECT_EQ(first.outcome, CheckerRun::Outcome::Finished);
    ASSERT_TRUE(first.reportRead);
    const QString report = QString::fromUtf8(first.report);
    EXPECT_TRUE(report.contains("line 2 column 4 - Error: <foo> is not recognized!"))
        << report.toStdString();
    EXPECT_FALSE(report.contains("is not a file")) << report.toStdString();
    EXPECT_FALSE(first.reportLeft);
    EXPECT_FALSE(QFileInfo::exists(first.workingFolder));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("errs.txt")));
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("errs.txt")));

    Write(page,
          "<!DOCTYPE html>\n<html><head><title>t</title></head><body><p>x</p></body></html>\n");
    const CheckerRun second = RunChecker(FindChecker(dir.path()), page);
    ASSERT_TRUE(second.reportRead);
    EXPECT_NE(second.workingFolder, first.workingFolder);
    EXPECT_FALSE(QString::fromUtf8(second.report).contains("<foo>")) << second.report.toStdString();
    EXPECT_FALSE(QFileInfo::exists(second.workingFolder));
}

// A checker that never ends is stopped after the bound, with its input closed.
TEST(RunChecker, HangingCheckerIsStopped) {
    QTemporaryDir dir;
    const QString checker = dir.filePath("tidy");
    // Reads its input first (closed: at once), then hangs.
    Write(checker, "#!/bin/sh\ncat >/dev/null\necho started > errs.txt\nexec sleep 30\n");
    QFile::setPermissions(checker, QFile::permissions(checker) | QFile::ExeOwner);
    QElapsedTimer clock;
    clock.start();
    const CheckerRun run = RunChecker(checker, dir.filePath("page.html"), 300);
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(run.outcome, CheckerRun::Outcome::TimedOut);
    EXPECT_TRUE(run.reportRead);  // what it wrote before it was stopped
    EXPECT_EQ(run.report.trimmed().toStdString(), "started");
    EXPECT_FALSE(QFileInfo::exists(run.workingFolder));
    EXPECT_EQ(CheckerTimedOutText(60000).toStdString(),
              "The HTML checker did not finish within 60 seconds and was stopped.");
}

// A checker that cannot be started leaves no report, and says why.
TEST(RunChecker, CheckerThatCannotStart) {
    QTemporaryDir dir;
    Write(dir.filePath("not-a-program"), "#!/bin/sh\nexit 0\n");  // not executable
    Write(dir.filePath("bad-interpreter"), "#!/no/such/shell\nexit 0\n");
    QFile::setPermissions(dir.filePath("bad-interpreter"), QFile::ReadOwner | QFile::ExeOwner);
    struct Case {
        const char* checker;
        const char* why;  // the start of the reason
    };
    const Case cases[] = {
        {"no-such-tidy", "there is no such program"},
        {"not-a-program", "it is not a program that can be run"},
        {"", "it is not a program that can be run"},  // the folder itself
        {"bad-interpreter", ""},                      // the system's own words
    };
    for (const Case& c : cases) {
        const CheckerRun run = RunChecker(dir.filePath(c.checker), dir.filePath("p.html"));
        EXPECT_EQ(run.outcome, CheckerRun::Outcome::FailedToStart) << c.checker;
        EXPECT_FALSE(run.reportRead) << c.checker;
        EXPECT_FALSE(run.whyNotStarted.isEmpty()) << c.checker;
        EXPECT_TRUE(run.whyNotStarted.startsWith(QLatin1String(c.why)))
            << c.checker << ": " << run.whyNotStarted.toStdString();
    }
    EXPECT_EQ(CheckerNotStartedText("/opt/tidy", "there is no such program").toStdString(),
              "The HTML checker could not be started, so the page was not checked.\n"
              "Checker: /opt/tidy\nReason: there is no such program\n"
              "Validation needs HTML Tidy: the tidy program beside Tagwright or on the search "
              "path.");
}

// Sets an environment variable for one scope, and puts back what was there.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value)
        : name_(name),
          old_(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt) {
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (old_) {
            qputenv(name_, *old_);
        } else {
            qunsetenv(name_);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// tidy reads the user's configuration from $HTML_TIDY and ~/.tidyrc (and /etc/tidy.conf): one
// that says "write-back: yes", or names the page as its output file, would make validation
// rewrite the page behind the editor. The page's bytes stay as they were, and the user's other
// options (here: no warnings) still apply.
TEST(RunChecker, TheUsersConfigurationCannotRewriteThePage) {
    // Only warnings, so tidy would write the tidied page.
    const QByteArray page = "<html><head><title>t</title></head><body>\n<p>x\n</body></html>\n";
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    ASSERT_FALSE(tidy.isEmpty());
    QTemporaryDir dir;
    const QString path = dir.filePath("site/page.html");
    QDir().mkpath(dir.filePath("site"));
    QDir().mkpath(dir.filePath("home"));
    struct Case {
        const char* name;
        const char* variable;  // set to the folder or file below
        const char* file;      // where the configuration goes
        QByteArray config;
    };
    const QByteArray writeBack = "write-back: yes\nshow-warnings: no\nindent: yes\n";
    const QByteArray outputFile =
        "output-file: " + QFile::encodeName(path) + "\nshow-warnings: no\n";
    const Case cases[] = {
        {"HTML_TIDY write-back", "HTML_TIDY", "tidy.conf", writeBack},
        {"~/.tidyrc write-back", "HOME", "home/.tidyrc", writeBack},
        {"HTML_TIDY output file", "HTML_TIDY", "tidy.conf", outputFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(dir.filePath(c.file), c.config);
        const QString value = QLatin1String(c.variable) == QLatin1String("HOME")
                                  ? dir.filePath("home")
                                  : dir.filePath(c.file);
        ScopedEnv env(c.variable, QFile::encodeName(value));

        // The configuration is a real threat: tidy run plainly rewrites the page.
        Write(path, page);
        QProcess plain;
        plain.setWorkingDirectory(dir.path());
        plain.setStandardInputFile(QProcess::nullDevice());
        plain.setStandardOutputFile(QProcess::nullDevice());
        plain.start(tidy, {QStringLiteral("-q"), path});
        ASSERT_TRUE(plain.waitForFinished(30000));
        QFile changed(path);
        ASSERT_TRUE(changed.open(QIODevice::ReadOnly));
        ASSERT_NE(changed.readAll(), page) << "the fixture no longer makes tidy write";

        Write(path, page);
        const CheckerRun run = RunChecker(tidy, path);
        EXPECT_EQ(run.outcome, CheckerRun::Outcome::Finished);
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), page);
        ASSERT_TRUE(run.reportRead);
        // The user's "show-warnings: no" still counts: the missing doctype is not reported.
        EXPECT_FALSE(run.report.contains("Warning:")) << run.report.toStdString();
        EXPECT_TRUE(run.report.contains("Tidy found")) << run.report.toStdString();
    }
}

// The options that keep the checker from writing come after the report file and before the
// page, which stays one argument, blanks and all.
TEST(RunChecker, CheckerArguments) {
    EXPECT_EQ(CheckerArguments("/home/a/my site/p.html").join('|').toStdString(),
              "-f|errs.txt|--write-back|no|--output-file|/dev/null|/home/a/my site/p.html");
}

}  // namespace
}  // namespace tw

namespace tw {
namespace {

// The errors and warnings of a report at their lines (from 0), with their kinds; the summary,
// Info lines and advice are not findings.
TEST(ReportFindings, TakesErrorsAndWarningsAtTheirLines) {
    const QByteArray report =
        "line 8 column 1 - Error: <foo> is not recognized!\r\n"
        "line 9 column 1 - Warning: <img> lacks \"alt\" attribute\n"
        "page.html: line 12 column 3 - Warning: named - Error: in the text\n"
        "line 2 column 1 - Info: not a finding\n"
        "Info: Document content looks like HTML5\n"
        "Tidy found 4 warnings and 1 error!\n"
        "line 0 column 1 - Warning: no such line\n";
    const std::vector<Finding> findings = ReportFindings(report);
    ASSERT_EQ(findings.size(), 3u);
    const struct {
        int line;
        Finding::Kind kind;
        const char* message;
    } expected[] = {
        {7, Finding::Kind::Error, "line 8 column 1 - Error: <foo> is not recognized!"},
        {8, Finding::Kind::Warning, "line 9 column 1 - Warning: <img> lacks \"alt\" attribute"},
        {11, Finding::Kind::Warning,
         "page.html: line 12 column 3 - Warning: named - Error: in the text"},
    };
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(findings[i].line, expected[i].line) << i;
        EXPECT_EQ(findings[i].kind, expected[i].kind) << i;
        EXPECT_EQ(findings[i].message.toStdString(), expected[i].message) << i;
    }
    EXPECT_TRUE(ReportFindings("").empty());
}

}  // namespace
}  // namespace tw
