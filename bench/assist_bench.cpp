// What the writing help costs: a typed key at the end of a 20 MB page of 400 000 lines and in
// a 500 KB page of one line, with closing tags, completion and the matching tag on (Arg 1) and
// with none of them (Arg 0, the editor as it was without them); the same on the benchmarks' W3
// page when TW_BENCH_W3 names it (bench/workloads.py in the shared benchmark folder writes it)
// and at the end of a 55 KB script; the matching tag looked for once the caret rests; the scan
// of the 32 KB window before the caret that a key like ">" costs, and the look further back for
// the block the window begins in, on the big page and at its worst (1 MB of tags with no
// block); placing the markers of 10 000 findings on the big page, and the messages of one of
// them looked up for the tool tip.
//
//   cmake --build build --target assist_bench && build/bench/assist_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QKeyEvent>
#include <QWidget>

#include <memory>
#include <string_view>
#include <vector>

#include "bench/BenchPages.h"
#include "tools/HtmlValidation.h"
#include "workspace/assist/FindingMarkers.h"
#include "workspace/assist/TagAssist.h"
#include "workspace/assist/TagScan.h"
#include "workspace/editor/EditorAdapter.h"

namespace {

using tw::bench::OneLine;
using tw::bench::Page;

struct Editor {
    QWidget window;
    tw::TDCMemo* view;
    tw::TMemoSource* shown;
    std::unique_ptr<tw::TTagAssist> assist;
    explicit Editor(bool withAssist) {
        view = new tw::TDCMemo(&window);
        view->resize(800, 600);
        window.resize(800, 600);
        shown = new tw::TMemoSource(view, QStringLiteral("MemoSource1"), &window);
        view->AttachSource(shown);
        if (withAssist) {
            assist = std::make_unique<tw::TTagAssist>(*view);
        }
        window.show();
        QApplication::processEvents();
    }
    void type(QChar c, bool paint = true) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        QApplication::sendEvent(view, &release);
        if (paint) {
            QApplication::processEvents();
        }
    }
};

// What a user types: tags with attributes and text (every kind of key the help looks at; the
// "<p" and the space after it open a completion list).
const QString kTyping = QStringLiteral("<p class=\"a\">some text</p> ");
// Words between tags, most of what is typed: no key opens a list or closes a tag.
const QString kWords = QStringLiteral("some words of a paragraph, typed between tags. ");

void TypeAtEnd(benchmark::State& state, const QByteArray& page, const QString& typing = kTyping) {
    Editor e(state.range(0) != 0);
    e.shown->LoadUtf8(page, tw::LineBreak::LF);
    e.view->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    qsizetype i = 0;
    for (auto _ : state) {
        e.type(typing[i++ % typing.size()]);
    }
}

// The work a key does while it is pressed (the editor's and the help's), without the screen
// updates that follow it: the help's share of a key, free of the noise of painting. The
// event loop turns once every 64 keys.
void KeysWithoutPainting(benchmark::State& state, const QByteArray& page) {
    // Arg 2: closing tags alone; 3: completion alone.
    Editor e(state.range(0) != 0);
    if (e.assist) {
        e.assist->SetCloseTags(state.range(0) != 3);
        e.assist->SetCompletion(state.range(0) != 2);
        e.assist->SetMatchTag(state.range(0) == 1);
    }
    e.shown->LoadUtf8(page, tw::LineBreak::LF);
    e.view->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    QApplication::processEvents();
    qsizetype i = 0;
    for (auto _ : state) {
        e.type(kTyping[i % kTyping.size()], false);
        if (++i % 64 == 0) {
            state.PauseTiming();
            QApplication::processEvents();
            state.ResumeTiming();
        }
    }
}

void BM_KeyWorkOnBigPage(benchmark::State& state) {
    KeysWithoutPainting(state, Page(400000));
}
BENCHMARK(BM_KeyWorkOnBigPage)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_KeyWorkOnW3(benchmark::State& state) {
    QFile file(qEnvironmentVariable("TW_BENCH_W3"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("TW_BENCH_W3 names no readable page");
        return;
    }
    KeysWithoutPainting(state, file.readAll());
}
BENCHMARK(BM_KeyWorkOnW3)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

void BM_KeyWorkOnOneLinePage(benchmark::State& state) {
    KeysWithoutPainting(state, OneLine(500 * 1024));
}
BENCHMARK(BM_KeyWorkOnOneLinePage)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A key typed at the end of a 20 MB page of 400 000 lines.
void BM_KeyOnBigPage(benchmark::State& state) {
    TypeAtEnd(state, Page(400000));
}
BENCHMARK(BM_KeyOnBigPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A key of plain words typed at the end of the big page.
void BM_WordKeyOnBigPage(benchmark::State& state) {
    TypeAtEnd(state, Page(400000), kWords);
}
BENCHMARK(BM_WordKeyOnBigPage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A key typed at the end of the W3 page (about 20 MB of hand-written sections, scripts and
// server blocks), when TW_BENCH_W3 names it.
void BM_KeyOnW3(benchmark::State& state) {
    QFile file(qEnvironmentVariable("TW_BENCH_W3"));
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("TW_BENCH_W3 names no readable page");
        return;
    }
    TypeAtEnd(state, file.readAll());
}
BENCHMARK(BM_KeyOnW3)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A key typed at the end of a 55 KB script at the end of the big page: the window lies wholly
// in the script, whose start is found further back.
void BM_KeyInLongScript(benchmark::State& state) {
    QByteArray page = Page(400000) + "<script>\n";
    while (page.size() < 400000 * 50 + 55 * 1024) {
        page += "  if (a < b && c > d) { s += '<i>' + x; }\n";
    }
    TypeAtEnd(state, page);
}
BENCHMARK(BM_KeyInLongScript)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A key typed at the end of a 500 KB page of one line.
void BM_KeyOnOneLinePage(benchmark::State& state) {
    TypeAtEnd(state, OneLine(500 * 1024));
}
BENCHMARK(BM_KeyOnOneLinePage)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The matching tag looked for and highlighted once the caret rests in a tag name, in the
// middle of the one-line page.
void BM_MatchOnOneLinePage(benchmark::State& state) {
    Editor e(true);
    e.shown->LoadUtf8(OneLine(500 * 1024), tw::LineBreak::LF);
    e.shown->SetCaret(0, 250 * 1024 + 2);  // somewhere in a name
    QApplication::processEvents();
    for (auto _ : state) {
        e.assist->UpdateMatch();
    }
}
BENCHMARK(BM_MatchOnOneLinePage)->Unit(benchmark::kMicrosecond);

// What the help reads at a ">", a "/", a space or a quote: the context at the end of the
// 32 KB before the caret on the big page (about 1 400 tags, comments and server blocks).
void BM_ScanWindow(benchmark::State& state) {
    const QString window = QString::fromUtf8(Page(2000).right(32 * 1024));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::ContextAt(window));
    }
}
BENCHMARK(BM_ScanWindow)->Unit(benchmark::kMicrosecond);

// The look back for the block the window begins in: on the big page (blocks every few lines),
// and over the whole bound of 1 MB of tags with no comment, script or server block in it.
void BM_LookBackOnBigPage(benchmark::State& state) {
    const QByteArray page = Page(30000);
    const std::string_view bytes(page.constData(), static_cast<std::size_t>(page.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            tw::BlockStateAt(bytes.substr(bytes.size() - tw::TTagAssist::kLookBackBytes)));
    }
}
BENCHMARK(BM_LookBackOnBigPage)->Unit(benchmark::kMicrosecond);

void BM_LookBackWithNoBlock(benchmark::State& state) {
    const QByteArray line = OneLine(static_cast<int>(tw::TTagAssist::kLookBackBytes));
    const std::string_view bytes(line.constData(), static_cast<std::size_t>(line.size()));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::BlockStateAt(bytes));
    }
}
BENCHMARK(BM_LookBackWithNoBlock)->Unit(benchmark::kMicrosecond);

// The findings of a report of 10 000, taken from the report and marked with their messages
// on the 20 MB page.
void BM_PlaceTenThousandFindings(benchmark::State& state) {
    Editor e(false);
    tw::TFindingMarkers markers(*e.view);
    e.shown->LoadUtf8(Page(400000), tw::LineBreak::LF);
    // The checker's report: 10 000 findings, a third of them errors, then its summary.
    QByteArray report;
    for (int i = 0; i < 10000; ++i) {
        report += QStringLiteral("line %1 column 1 - %2: <TD> lacks \"summary\" attribute\n")
                      .arg(i * 39 + 1)
                      .arg(i % 3 ? QStringLiteral("Warning") : QStringLiteral("Error"))
                      .toUtf8();
    }
    report +=
        "Info: Document content looks like HTML5\nTidy found 6667 warnings and 3333 errors!\n";
    for (auto _ : state) {
        markers.Place(*e.shown, tw::ReportFindings(report));
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PlaceTenThousandFindings)->Unit(benchmark::kMillisecond);

// The messages shown when the mouse rests on a marked line halfway down the 20 MB page with
// 10 000 findings.
void BM_FindingMessagesOnBigPage(benchmark::State& state) {
    Editor e(false);
    tw::TFindingMarkers markers(*e.view);
    e.shown->LoadUtf8(Page(400000), tw::LineBreak::LF);
    std::vector<tw::Finding> findings;
    for (int i = 0; i < 10000; ++i) {
        findings.push_back(
            {i * 39, tw::Finding::Kind::Warning, QStringLiteral("finding %1").arg(i)});
    }
    markers.Place(*e.shown, findings);
    for (auto _ : state) {
        benchmark::DoNotOptimize(markers.MessagesAt(*e.shown, 5000 * 39));
    }
}
BENCHMARK(BM_FindingMessagesOnBigPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
