// The tools' costs:
//
//   tools_bench clipboard [COUNT]
//     appends COUNT (10 000) clipboard texts of 1 KB each to the clipboard history, as the
//     clipboard window shows it, and prints the median time per append for every thousand:
//     the cost must not grow with the history's length. Measured twice: straight into the
//     history, and through the system clipboard's change signal (the real road).
//
//   tools_bench validate PAGE [ROUNDS]
//     "Validate HTML" on PAGE (the 20 MB page of workloads.py) from the real main window,
//     against tidy run alone on the same page with the same arguments, interleaved round by
//     round; prints the medians and our overhead (the whole command minus tidy's own run).
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "app/Forms.h"
#include "app/Unit1.h"
#include "base/Prompts.h"
#include "tools/ClipboardHistory.h"
#include "tools/HtmlCheck.h"
#include "tools/HtmlValidation.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/editor/EditorAdapter.h"

namespace {

// Answers every box at once and shows nothing.
class SilentPrompts final : public tw::Prompts {
  public:
    void message(const QString&, tw::BoxKind, const QString&) override {}
    tw::Answer ask(const QString&, tw::Buttons, tw::BoxKind, const QString&) override {
        return tw::Answer::No;
    }
    void error(const QString& text) override {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
    }
    QString openFile(const tw::FileDialogSpec&) override { return {}; }
    QString saveFile(const tw::FileDialogSpec&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    tw::FontChoice chooseFont(const QFont& font, const QColor& colour,
                              const std::function<void(const QFont&)>&) override {
        return {false, font, colour};
    }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    bool choosePrinter(QPrinter&) override { return false; }
    std::optional<int> askInteger(const QString&, const QString&, int, int, int) override {
        return std::nullopt;
    }
    void beep() override {}
};

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// One run of appends; the median microseconds per append for each thousand.
std::vector<double> Appends(int count, bool throughClipboard) {
    tw::TDCMemo view;
    view.resize(426, 275);
    view.show();
    tw::TClipboardHistory history(throughClipboard ? QGuiApplication::clipboard() : nullptr, &view);
    view.AttachSource(&history.Buffer());
    std::vector<double> perThousand;
    std::vector<double> block;
    QElapsedTimer timer;
    for (int i = 0; i < count; ++i) {
        // 1 KB of text in a few lines, different each time.
        QString text = QStringLiteral("<p class=\"entry\">%1 ").arg(i, 6, 10, QLatin1Char('0'));
        while (text.size() < 1024) {
            text += QStringLiteral("copied text ") + QString::number(i * 7 + text.size());
            if (text.size() % 5 == 0) {
                text += QLatin1Char('\n');
            }
        }
        text.truncate(1024);
        timer.start();
        if (throughClipboard) {
            QGuiApplication::clipboard()->setText(text);
        } else {
            history.Append(text);
        }
        block.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e3);
        if (block.size() == 1000) {
            perThousand.push_back(Median(block));
            block.clear();
            QApplication::processEvents();  // the view paints now and then, as it would
        }
    }
    const int lines = history.Buffer().LineCount();
    std::printf("  (%d lines, %lld bytes in the history)\n", lines,
                static_cast<long long>(history.Buffer().Utf8View().size()));
    return perThousand;
}

int Clipboard(int count) {
    for (const bool road : {false, true}) {
        std::printf("%s:\n",
                    road ? "through the clipboard's change signal" : "straight into the history");
        const std::vector<double> medians = Appends(count, road);
        for (size_t i = 0; i < medians.size(); ++i) {
            std::printf("  appends %5zu-%5zu: median %.1f us\n", i * 1000 + 1, (i + 1) * 1000,
                        medians[i]);
        }
        if (medians.size() >= 2) {
            std::printf("  last / first thousand: %.2f\n", medians.back() / medians.front());
        }
    }
    return 0;
}

int Validate(const QString& page, int rounds) {
    const QString checker = tw::FindChecker(QCoreApplication::applicationDirPath());
    std::unique_ptr<tw::TForm1> main = tw::CreateForms();
    main->show();
    QApplication::processEvents();
    if (!main->Files()->openfile(page)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(page));
        return 1;
    }
    QApplication::processEvents();
    QAction* validate = main->Action(QStringLiteral("tbtnCheckhtml"));

    std::vector<double> alone, whole;
    for (int round = 0; round < rounds + 1; ++round) {
        QTemporaryDir folder;
        QElapsedTimer timer;
        timer.start();
        tw::RunProcessAndWait(checker, {QStringLiteral("-f"), QStringLiteral("errs.txt"), page},
                              folder.path(), tw::kCheckerTimeoutMs);
        const double tidy = Ms(timer);

        main->ResultsPane()->clear();
        QApplication::processEvents();
        timer.start();
        validate->trigger();
        main->ResultsPane()->viewport()->repaint();
        const double command = Ms(timer);
        if (round > 0) {  // the first round warms up
            alone.push_back(tidy);
            whole.push_back(command);
            std::printf("round %d: tidy alone %.0f ms, Validate HTML %.0f ms\n", round, tidy,
                        command);
        }
    }
    // The same command with a stand-in checker that only copies tidy's report into place:
    // what is left is our own work (process start, reading, the pane, clean-up).
    QTemporaryDir stand;
    {
        QTemporaryDir folder;
        tw::RunProcessAndWait(checker, {QStringLiteral("-f"), QStringLiteral("errs.txt"), page},
                              folder.path(), tw::kCheckerTimeoutMs);
        QFile::copy(folder.filePath(QStringLiteral("errs.txt")),
                    stand.filePath(QStringLiteral("report.txt")));
        QFile script(stand.filePath(QStringLiteral("tidy")));
        script.open(QIODevice::WriteOnly);
        script.write("#!/bin/sh\nexec cp \"$(dirname \"$0\")/report.txt\" \"$2\"\n");
        script.close();
        script.setPermissions(script.permissions() | QFile::ExeOwner);
    }
    main->HtmlCheck()->SetChecker(stand.filePath(QStringLiteral("tidy")));
    std::vector<double> ours;
    for (int round = 0; round < rounds; ++round) {
        main->ResultsPane()->clear();
        QApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        validate->trigger();
        main->ResultsPane()->viewport()->repaint();
        ours.push_back(Ms(timer));
    }
    main->HtmlCheck()->SetChecker(QString());
    std::printf("with a checker that only copies the report into place: median %.0f ms\n",
                Median(ours));

    const int reportLines = main->ResultsPane()->document()->blockCount();
    std::printf("report: %d lines in the results pane\n", reportLines);
    std::vector<double> extra;
    for (size_t i = 0; i < alone.size(); ++i) {
        extra.push_back(whole[i] - alone[i]);
    }
    std::printf(
        "median: tidy alone %.0f ms, Validate HTML %.0f ms; our overhead (median of "
        "the rounds' differences) %.0f ms\n",
        Median(alone), Median(whole), Median(extra));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    tw::Prompts::install(std::make_unique<SilentPrompts>());
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 2 && args[1] == QLatin1String("clipboard")) {
        return Clipboard(args.size() >= 3 ? args[2].toInt() : 10000);
    }
    if (args.size() >= 3 && args[1] == QLatin1String("validate")) {
        return Validate(QDir(args[2]).absolutePath(), args.size() >= 4 ? args[3].toInt() : 5);
    }
    std::fprintf(stderr, "usage: tools_bench clipboard [COUNT] | validate PAGE [ROUNDS]\n");
    return 2;
}
