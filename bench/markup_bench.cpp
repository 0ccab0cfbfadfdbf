// Cost of one tag button press with the caret in the middle of a document, on a page of
// 1 000 lines and on the 400 000-line page w3_big.html. A press must not cost more on the
// big page than twice what it costs on the small one.
//
// The pages come from the benchmark page generator (workloads.py): set TW_BENCH_DIR to the
// folder it wrote, or let this program run it into /tmp/tw-bench-pages. The small page is
// the first 1 000 lines of the big one, so both hold the same kind of markup.
//
//   cmake --build build --target markup_bench && build/bench/markup_bench

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QToolButton>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "markup/InsertMarkup.h"
#include "markup/TagToolbar.h"
#include "workspace/editor/EditorAdapter.h"

namespace {

using namespace tw;

constexpr int kSmallLines = 1000;

// The folder holding w3_big.html; generated on first use when missing.
QString pageFolder() {
    const QByteArray given = qgetenv("TW_BENCH_DIR");
    if (!given.isEmpty())
        return QString::fromLocal8Bit(given);
    const QString folder = QStringLiteral("/tmp/tw-bench-pages");
    if (QFileInfo::exists(folder + QStringLiteral("/w3_big.html")))
        return folder;
    // The generator lives in the shared folder beside the repository.
    const QString source = QFileInfo(QString::fromUtf8(__FILE__)).absolutePath();
    const QString generator = source + QStringLiteral("/../../shared/bench/workloads.py");
    QDir().mkpath(folder);
    std::fprintf(stderr, "writing the benchmark pages into %s\n", qPrintable(folder));
    QProcess::execute(QStringLiteral("python3"), {generator, folder});
    return folder;
}

QByteArray bigPage() {
    static const QByteArray page = [] {
        QFile file(pageFolder() + QStringLiteral("/w3_big.html"));
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
            std::exit(2);
        }
        return file.readAll();
    }();
    return page;
}

QByteArray firstLines(const QByteArray& text, int lines) {
    qsizetype at = 0;
    for (int i = 0; i < lines && at >= 0; ++i)
        at = text.indexOf('\n', at) + 1;
    return at > 0 ? text.left(at) : text;
}

// An editor view showing one document of the given size, with a tag toolbar over it.
struct Editor {
    TDCMemo view;
    QByteArray text;  // the document as loaded
    int lines = 0;
    std::unique_ptr<TMemoSource> source;
    std::unique_ptr<TTagToolbar> toolbar;

    explicit Editor(const QByteArray& page) : text(page) {
        source = std::make_unique<TMemoSource>(&view, QStringLiteral("MemoSource1"));
        reload();
        view.AttachSource(source.get());
        view.resize(800, 600);
        toolbar = std::make_unique<TTagToolbar>(view);
        // Shown, with the middle of the page on screen and laid out, as the user sees it
        // before pressing a button there.
        view.show();
        source->SetCaret(lines / 2, 4);
        QApplication::processEvents();
    }
    ~Editor() {
        toolbar.reset();
        source.reset();  // the buffer goes before the view
    }
    void reload() {
        source->LoadUtf8(text, LineBreak::LF);
        lines = source->LineCount();
    }
    // Presses land on one of the 20 lines in the middle of the screen, a few columns in. The
    // page is loaded afresh (and drawn) every 200 presses, so no line grows long and the
    // document keeps its size.
    void caretForPress(int64_t press) {
        if (press % 200 == 0) {
            reload();
            // The first edit after a load does one-off work (see BM_FirstPressAfterLoad).
            source->SetCaret(lines / 2 + 30, 4);
            source->InsertText(QStringLiteral(" "));
            source->SetCaret(lines / 2, 4);
            QApplication::processEvents();
        }
        source->SetCaret(lines / 2 + int(press % 20), 4);
    }
};

// One editor per page size, loaded once: index 0 the small page, 1 the big one. Freed
// before the application object goes.
std::unique_ptr<Editor> editors[2];

Editor& editor(int size) {
    if (!editors[size]) {
        editors[size] =
            std::make_unique<Editor>(size == 0 ? firstLines(bigPage(), kSmallLines) : bigPage());
    }
    return *editors[size];
}

// Times `press` alone; placing the caret is not counted.
template <typename Press>
void pressLoop(benchmark::State& state, Press press) {
    Editor& e = editor(int(state.range(0)));
    int64_t count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.caretForPress(count++);
        state.ResumeTiming();
        press(e);
    }
    state.SetLabel(std::to_string(e.lines) + " lines");
}

void BM_Pair(benchmark::State& state) {
    pressLoop(state, [](Editor& e) { InsertPair(*e.source, "<B>", "</B>"); });
}
void BM_Single(benchmark::State& state) {
    pressLoop(state, [](Editor& e) { InsertSingle(*e.source, "<INPUT TYPE=\"RESET\">"); });
}
void BM_Step(benchmark::State& state) {
    pressLoop(state, [](Editor& e) { InsertStep(*e.source, "<%"); });
}
void BM_Line(benchmark::State& state) {
    pressLoop(state, [](Editor& e) { InsertLine(*e.source, "<DL>"); });
}
void BM_Term(benchmark::State& state) {
    pressLoop(state, [](Editor& e) { InsertTerm(*e.source, "<DT>"); });
}

// Real buttons, pressed as the user presses them.
void pressButton(benchmark::State& state, const char* control) {
    pressLoop(state,
              [control](Editor& e) { e.toolbar->Button(QString::fromLatin1(control))->click(); });
}
void BM_Button_Bold(benchmark::State& state) {
    pressButton(state, "tbtnBold");
}
void BM_Button_DefinitionList(benchmark::State& state) {
    pressButton(state, "tbtnDL");
}
void BM_Button_DatabaseConnection(benchmark::State& state) {
    pressButton(state, "tbtnASPado");
}
// A press with everything it sets off: the caret scrolled into view and the view repainted.
void BM_Button_Bold_Repainted(benchmark::State& state) {
    pressLoop(state, [](Editor& e) {
        e.toolbar->Button(QStringLiteral("tbtnBold"))->click();
        QApplication::processEvents();
    });
}
// The first press after the page was loaded, and drawn with the caret in its middle.
void BM_FirstPressAfterLoad(benchmark::State& state) {
    Editor& e = editor(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        e.reload();
        e.source->SetCaret(e.lines / 2, 4);
        QApplication::processEvents();
        state.ResumeTiming();
        e.toolbar->Button(QStringLiteral("tbtnBold"))->click();
    }
    state.SetLabel(std::to_string(e.lines) + " lines");
}
void BM_ColourBox(benchmark::State& state) {
    pressLoop(state, [](Editor& e) { e.toolbar->RzcboToolfcolor1Change(); });
}

// A fixed number of presses per run: each run loads the page afresh ten times.
#define TW_SIZES ->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond)
BENCHMARK(BM_Pair) TW_SIZES;
BENCHMARK(BM_Single) TW_SIZES;
BENCHMARK(BM_Step) TW_SIZES;
BENCHMARK(BM_Line) TW_SIZES;
BENCHMARK(BM_Term) TW_SIZES;
BENCHMARK(BM_Button_Bold) TW_SIZES;
BENCHMARK(BM_Button_Bold_Repainted) TW_SIZES;
BENCHMARK(BM_Button_DefinitionList) TW_SIZES;
BENCHMARK(BM_Button_DatabaseConnection) TW_SIZES;
BENCHMARK(BM_ColourBox) TW_SIZES;
BENCHMARK(BM_FirstPressAfterLoad)->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (auto& e : editors)
        e.reset();
    return 0;
}
