// Opening and saving a 20 MB page: the text codec's share of the time.
//   cmake --build build --target textcodec_bench && ./build/bench/textcodec_bench
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "workspace/files/TextCodec.h"

namespace {

QByteArray Page(bool legacy) {
    const QByteArray section =
        legacy
            ? QByteArray("<tr><td class=\"c\">caf\xE9 \x93quoted\x94</td></tr>\r\n")
            : QByteArray(
                  "<tr><td class=\"c\">caf\xC3\xA9 \xE2\x80\x9Cquoted\xE2\x80\x9D</td></tr>\r\n");
    QByteArray page;
    // The reserve sits above the 20 MB bound, so the loop below, which stops at the first size of
    // at least 20 MB, fills the page without reallocating.
    page.reserve(21 * 1024 * 1024);
    while (page.size() < 20 * 1024 * 1024) {
        page += section;
    }
    return page;
}

void DecodeUtf8(benchmark::State& state) {
    // The page is built once outside the timed loop, so only decoding is measured.
    const QByteArray raw = Page(false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::DecodeFileBytes(raw));
    }
    state.SetBytesProcessed(state.iterations() * raw.size());
}
BENCHMARK(DecodeUtf8)->Unit(benchmark::kMillisecond);

void DecodeWindows1252(benchmark::State& state) {
    const QByteArray raw = Page(true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::DecodeFileBytes(raw));
    }
    state.SetBytesProcessed(state.iterations() * raw.size());
}
BENCHMARK(DecodeWindows1252)->Unit(benchmark::kMillisecond);

void EncodeWindows1252(benchmark::State& state) {
    // Decoding happens once before timing; the encoding it reports is fed back so that the save
    // writes in the same encoding the page was read in.
    const tw::DecodedText text = tw::DecodeFileBytes(Page(true));
    for (auto _ : state) {
        benchmark::DoNotOptimize(tw::EncodeFileBytes(text.utf8, text.encoding));
    }
    // Throughput is counted in UTF-8 input bytes, not in the encoded output.
    state.SetBytesProcessed(state.iterations() * text.utf8.size());
}
BENCHMARK(EncodeWindows1252)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
