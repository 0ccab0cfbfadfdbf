// What a tag button press costs in the editor adapter (InsertText + CaretRight in the middle
// of the document) on a short and on a huge page, and what loading and saving huge pages
// costs. The press should cost the same whatever the page's size.
//
//   cmake --build build --target adapter_bench && build/bench/adapter_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include "bench/BenchPages.h"
#include "workspace/editor/EditorAdapter.h"

namespace {

using tw::bench::OneLine;
using tw::bench::Page;

struct Editor {
    QWidget window;
    tw::TDCMemo* view;
    tw::TMemoSource* shown;
    tw::TMemoSource* hidden;
    Editor() {
        view = new tw::TDCMemo(&window);
        view->resize(800, 600);
        window.resize(800, 600);
        shown = new tw::TMemoSource(view, QStringLiteral("MemoSource1"), &window);
        hidden = new tw::TMemoSource(view, QStringLiteral("MemoSource2"), &window);
        view->AttachSource(shown);
        window.show();
        QApplication::processEvents();
    }
};

// A bold-style press (InsertText + CaretRight) in the middle of a page: on a buffer the view
// does not show (0), on the shown buffer (1), and on the shown buffer with the repaint that
// follows every press (2).
void BM_InsertAndStep(benchmark::State& state) {
    const int lines = static_cast<int>(state.range(0));
    const int mode = static_cast<int>(state.range(1));
    Editor e;
    tw::TMemoSource& s = mode > 0 ? *e.shown : *e.hidden;
    s.LoadUtf8(Page(lines), tw::LineBreak::LF);
    s.SetCaret(lines / 2, 10);
    // The first presses move Scintilla's gap to the caret and lay out the page once.
    for (int i = 0; i < 20; ++i) {
        s.InsertText(QStringLiteral("<B>"));
        s.CaretRight();
        QApplication::processEvents();
    }
    for (auto _ : state) {
        s.InsertText(QStringLiteral("<B>"));
        s.CaretRight();
        if (mode == 2) {
            QApplication::processEvents();
        }
    }
    static const char* const kModes[] = {"hidden", "shown", "shown+paint"};
    state.SetLabel(kModes[mode]);
}
BENCHMARK(BM_InsertAndStep)
    ->ArgsProduct({{1000, 400000}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

// Insertion cost grows with the text inserted: 10 and 10 000 characters in lines of 50 on a
// huge page.
void BM_InsertSize(benchmark::State& state) {
    Editor e;
    e.shown->LoadUtf8(Page(400000), tw::LineBreak::LF);
    e.shown->SetCaret(200000, 10);
    QString text;
    for (qsizetype i = 0; i < state.range(0); ++i) {
        text += (i % 50 == 49) ? u'\n' : u'x';
    }
    for (auto _ : state) {
        e.shown->InsertText(text);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertSize)->Arg(10)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Loading a 20 MB page of 400 000 lines into the shown buffer, until the view has painted.
void BM_LoadBigPage(benchmark::State& state) {
    Editor e;
    const QByteArray page = Page(400000);
    for (auto _ : state) {
        e.shown->LoadUtf8(page, tw::LineBreak::LF);
        QApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_LoadBigPage)->Unit(benchmark::kMillisecond);

// Loading a 5 MB page without line breaks, until the view has painted it.
void BM_LoadOneLinePage(benchmark::State& state) {
    Editor e;
    const QByteArray page = OneLine(5 * 1024 * 1024);
    for (auto _ : state) {
        e.shown->LoadUtf8(page, tw::LineBreak::LF);
        QApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * page.size());
}
BENCHMARK(BM_LoadOneLinePage)->Unit(benchmark::kMillisecond);

// A press (InsertText + CaretRight + repaint) in the middle of that one line.
void BM_PressOnOneLinePage(benchmark::State& state) {
    Editor e;
    e.shown->LoadUtf8(OneLine(5 * 1024 * 1024), tw::LineBreak::LF);
    e.shown->SetCaret(0, 2 * 1024 * 1024);
    QApplication::processEvents();
    for (auto _ : state) {
        e.shown->InsertText(QStringLiteral("<B>"));
        e.shown->CaretRight();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_PressOnOneLinePage)->Unit(benchmark::kMillisecond);

// Saving: the bytes of a 20 MB page.
void BM_SaveBigPage(benchmark::State& state) {
    Editor e;
    e.shown->LoadUtf8(Page(400000), tw::LineBreak::LF);
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.shown->Utf8());
    }
}
BENCHMARK(BM_SaveBigPage)->Unit(benchmark::kMillisecond);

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
