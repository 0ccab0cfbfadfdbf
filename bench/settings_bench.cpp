// The settings store's cost on the paths the user feels: one read (start-up reads about 45,
// the custom buttons re-read 30 after every change of a caption), one write, and a keystroke
// in the custom-button caption field (one write, then the buttons' 30 reads). The settings
// file holds the values of a used installation (every key, 15 defined buttons).
//
//   cmake --build build --target settings_bench && build/bench/settings_bench
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "settings/ini_proc.h"

namespace {

const QString kSection = QStringLiteral("Settings");

// A settings folder with a full settings file, for the life of one benchmark.
class FilledStore {
  public:
    FilledStore() {
        qputenv("XDG_CONFIG_HOME", dir_.path().toLocal8Bit());
        for (const char* key : {"fontname", "fontsize", "fontcolor", "drawgutter", "startupdir",
                                "ProxyUse", "Proxy", "ProxyPort", "ProxyUserid", "ProxyPass",
                                "AuthUse", "APort", "AUserid", "APass", "Timeout", "backcolorCW"}) {
            WriteSetting(kSection, QLatin1String(key), QStringLiteral("value of ") + key);
        }
        for (int n = 1; n <= 15; ++n) {
            const QString name = QStringLiteral("tbtnCustom1_%1").arg(n);
            WriteSetting(kSection, name, QStringLiteral("Button %1").arg(n));
            WriteSetting(kSection, name + "h", QStringLiteral("Inserts snippet %1").arg(n));
            WriteSetting(
                kSection, name + "t",
                QStringLiteral("<TABLE>\r\n  <TR><TD>%1</TD></TR>\r\n</TABLE>\r\n").arg(n));
        }
    }

  private:
    QTemporaryDir dir_;
};

void Read(benchmark::State& state) {
    FilledStore store;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadSetting(kSection, QStringLiteral("tbtnCustom1_9")));
    }
}
BENCHMARK(Read);

void Write(benchmark::State& state) {
    FilledStore store;
    int i = 0;
    for (auto _ : state) {
        WriteSetting(kSection, QStringLiteral("tbtnCustom1_3"), QString::number(++i));
    }
}
BENCHMARK(Write)->Unit(benchmark::kMicrosecond);

// One character typed into the caption field: the caption is stored and the buttons rebuilt.
void CaptionKeystroke(benchmark::State& state) {
    FilledStore store;
    QString caption = QStringLiteral("Sig");
    for (auto _ : state) {
        caption += QLatin1Char('x');
        if (caption.size() > 40) {
            caption = QStringLiteral("Sig");
        }
        WriteSetting(kSection, QStringLiteral("tbtnCustom1_3"), caption);
        for (int n = 1; n <= 15; ++n) {
            const QString name = QStringLiteral("tbtnCustom1_%1").arg(n);
            benchmark::DoNotOptimize(ReadSetting(kSection, name));
            benchmark::DoNotOptimize(ReadSetting(kSection, name + "h"));
        }
    }
}
BENCHMARK(CaptionKeystroke)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
