// What the editor's search and Replace All cost on big pages: a search that runs through the
// whole text to its one match at the end, and replacing every cell tag of a page in one step.
//
//   cmake --build build --target search_bench && build/bench/search_bench
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QWidget>

#include <memory>

#include "base/Prompts.h"
#include "workspace/editor/EditorAdapter.h"

namespace {

// `lines` lines of table markup, about 50 bytes each, with two "<TD" per line.
QByteArray Page(int lines) {
    QByteArray page;
    page.reserve(static_cast<qsizetype>(lines) * 52);
    for (int i = 0; i < lines; ++i) {
        page += "<TR><TD CLASS=\"cell\">Order total</TD><TD>12.50</TD></TR>\n";
    }
    return page;
}

struct Editor {
    QWidget window;
    tw::TDCMemo* view;
    tw::TMemoSource* doc;
    Editor() {
        view = new tw::TDCMemo(&window);
        view->resize(800, 600);
        window.resize(800, 600);
        doc = new tw::TMemoSource(view, QStringLiteral("MemoSource1"), &window);
        view->AttachSource(doc);
        window.show();
        QApplication::processEvents();
    }
};

// A search from the top for the one "</HTML>" at the end of a page of `lines` lines.
void BM_FindAtTheEnd(benchmark::State& state) {
    Editor e;
    const int lines = static_cast<int>(state.range(0));
    e.doc->LoadUtf8(Page(lines) + "</HTML>\n", tw::LineBreak::LF);
    e.doc->SetSearchText(QStringLiteral("</html>"));
    for (auto _ : state) {
        e.doc->SetCaret(0, 0);
        benchmark::DoNotOptimize(tw::FindText(*e.doc, e.view->Search()));
    }
}
BENCHMARK(BM_FindAtTheEnd)->Arg(20000)->Arg(400000)->Unit(benchmark::kMillisecond);

// Replace All of "<TD" by "<td" on a page of `lines` lines (two replacements a line), then
// one undo to bring the page back for the next round.
void BM_ReplaceAll(benchmark::State& state) {
    Editor e;
    const int lines = static_cast<int>(state.range(0));
    e.doc->LoadUtf8(Page(lines), tw::LineBreak::LF);
    e.view->Search().caseSensitive = true;
    for (auto _ : state) {
        e.doc->SetCaret(0, 0);
        e.doc->SetSearchText(QStringLiteral("<TD"));
        const tw::ReplaceResult r =
            tw::ReplaceText(*e.doc, e.view->Search(), QStringLiteral("<td"), true);
        if (r.replaced != 2 * lines) {
            state.SkipWithError("not every cell was replaced");
            break;
        }
        state.PauseTiming();
        e.doc->Undo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["replacements"] = 2.0 * lines;
}
BENCHMARK(BM_ReplaceAll)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The notice of a search that finds nothing must not open a real box in a benchmark.
class SilentPrompts final : public tw::Prompts {
  public:
    void message(const QString&, tw::BoxKind, const QString&) override {}
    tw::Answer ask(const QString&, tw::Buttons, tw::BoxKind, const QString&) override {
        return tw::Answer::Cancel;
    }
    void error(const QString&) override {}
    QString openFile(const tw::FileDialogSpec&) override { return {}; }
    QString saveFile(const tw::FileDialogSpec&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    tw::FontChoice chooseFont(const QFont& f, const QColor& c,
                              const std::function<void(const QFont&)>&) override {
        return {false, f, c};
    }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    bool choosePrinter(QPrinter&) override { return false; }
    std::optional<int> askInteger(const QString&, const QString&, int, int, int) override {
        return std::nullopt;
    }
    void beep() override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    tw::Prompts::install(std::make_unique<SilentPrompts>());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    tw::Prompts::install(nullptr);
    return 0;
}
