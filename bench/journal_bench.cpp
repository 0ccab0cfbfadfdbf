// What the recovery journal costs while typing, with recovery on and off side by side in one
// run: each mode runs in a process of its own (for its peak memory), alternately, ROUNDS times.
// The program's window is shown offscreen with the 22.6 MB page (W3's size) or the 500 KB
// one-line page open, and keys are typed at the end of the text:
//   - the first key and the later keys: CPU time of the process (all threads) from the press
//     until the events it caused are handled, and the wall time of the same (key to idle);
//   - the journal's write of a burst of 8 keys (what its timer does every 1.5 s of typing);
//   - peak resident memory after typing;
//   - bytes written per minute of typing: 40 bursts of 8 keys (300 keys a minute), the bytes
//     the process handed to write() (/proc/self/io);
//   - the time to restore: reading the journal back and rebuilding the page from its file and
//     edits, then loading it into a buffer.
//
//   cmake --build build --target journal_bench && QT_QPA_PLATFORM=offscreen build/journal_bench
//   [ROUNDS]
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>

#include <sys/resource.h>

#include "app/Unit1.h"
#include "bench/BenchPages.h"
#include "settings/SettingKeys.h"
#include "settings/ini_proc.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/RecoveryJournal.h"
#include "workspace/editor/EditorAdapter.h"

namespace {

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

qint64 WrittenBytes() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("wchar: ")) {
            return line.mid(7).toLongLong();
        }
    }
    return 0;
}

double Median(QList<double> v) {
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// One mode in this process: prints "name value" lines.
int RunMode(bool recovery, const QString& w3, const QString& oneLine, const QString& state) {
    int argc = 1;
    char name[] = "journal_bench";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    WriteSetting(tw::kSettingsSection, tw::setting::kRecovery,
                 recovery ? QStringLiteral("y") : QStringLiteral("n"));
    qputenv("XDG_STATE_HOME", state.toLocal8Bit());
    auto form = std::make_unique<tw::TForm1>();
    form->show();
    tw::TFileCommands& files = *form->Files();
    const auto idle = [] {
        QApplication::processEvents();
        QApplication::processEvents();
    };
    const auto typeOne = [&](double* cpu, double* wall) {
        const double c = CpuMs();
        QElapsedTimer t;
        t.start();
        QTest::keyClick(form->View(), Qt::Key_X);
        idle();
        *wall = double(t.nsecsElapsed()) / 1e6;
        *cpu = CpuMs() - c;
    };
    const auto burstWrite = [&] {
        if (files.Journal()) {
            files.Journal()->WriteNow();
        }
    };
    for (const QString& page : {w3, oneLine}) {
        const char* tag = page == w3 ? "w3" : "w5";
        if (!files.openfile(page)) {
            return 2;
        }
        idle();
        tw::TMemoSource& doc = *form->Slots()->ActiveSource();
        const int last = doc.LineCount() - 1;
        doc.SetCaret(last, int(doc.LineText(last).size()));
        form->View()->setFocus();
        idle();
        double cpu = 0, wall = 0;
        typeOne(&cpu, &wall);
        std::printf("%s_first_key_cpu_ms %.2f\n%s_first_key_idle_ms %.2f\n", tag, cpu, tag, wall);
        QList<double> cpus, walls, writes;
        for (int burst = 0; burst < 5; ++burst) {
            for (int k = 0; k < 8; ++k) {
                typeOne(&cpu, &wall);
                cpus << cpu;
                walls << wall;
            }
            const double c = CpuMs();
            burstWrite();
            writes << CpuMs() - c;
        }
        std::printf("%s_later_key_cpu_ms %.2f\n%s_later_key_idle_ms %.2f\n", tag, Median(cpus), tag,
                    Median(walls));
        std::printf("%s_burst_write_cpu_ms %.2f (first %.2f)\n", tag, Median(writes),
                    writes.value(0));
        if (page == w3) {
            struct rusage usage {};
            getrusage(RUSAGE_SELF, &usage);
            std::printf("w3_peak_rss_mb %.1f\n", double(usage.ru_maxrss) / 1024);
            const qint64 before = WrittenBytes();
            for (int burst = 0; burst < 40; ++burst) {
                for (int k = 0; k < 8; ++k) {
                    typeOne(&cpu, &wall);
                }
                burstWrite();
            }
            std::printf("w3_bytes_written_per_minute %lld\n",
                        static_cast<long long>(WrittenBytes() - before));
            if (files.Journal()) {
                const QString journal = files.Journal()->FileOf(form->Slots()->ActiveTab());
                QElapsedTimer t;
                t.start();
                QFile f(journal);
                f.open(QIODevice::ReadOnly);
                const std::optional<tw::JournalEntry> entry = tw::DecodeJournal(f.readAll());
                const double decodeMs = double(t.nsecsElapsed()) / 1e6;
                tw::TMemoSource restored(form->View(), QStringLiteral("restored"));
                restored.LoadUtf8(entry ? entry->text : QByteArray(), tw::LineBreak::LF);
                std::printf("w3_restore_ms %.1f (rebuilt %.1f) %s\n",
                            double(t.nsecsElapsed()) / 1e6, decodeMs,
                            entry && entry->text == doc.Utf8() ? "exact" : "DIFFERS");
            }
        }
        doc.SetModified(false);
    }
    if (files.Journal()) {
        files.Journal()->Finish();
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && QByteArray(argv[1]) == "--mode") {
        return RunMode(QByteArray(argv[2]) == "on", QString::fromLocal8Bit(argv[3]),
                       QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]));
    }
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString w3 = dir.filePath(QStringLiteral("w3_big.html"));
    const QString w5 = dir.filePath(QStringLiteral("w5_line.html"));
    {
        QFile f(w3);
        f.open(QIODevice::WriteOnly);
        f.write(tw::bench::Page(435000));  // 22.6 MB
        QFile g(w5);
        g.open(QIODevice::WriteOnly);
        g.write(tw::bench::OneLine(500 * 1024));
    }
    QMap<QString, QMap<QString, QStringList>> figures;  // name -> mode -> values
    for (int round = 0; round < rounds; ++round) {
        for (const char* mode : {"off", "on"}) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--mode"), QString::fromLatin1(mode), w3, w5,
                         dir.filePath(QStringLiteral("state"))});
            child.waitForFinished(-1);
            for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
                const qsizetype space = line.indexOf(' ');
                if (space > 0) {
                    figures[QString::fromLatin1(line.left(space))][QString::fromLatin1(mode)]
                        << QString::fromLatin1(line.mid(space + 1));
                }
            }
        }
    }
    std::printf("%-30s %-40s %s\n", "figure", "recovery off (each round)", "recovery on");
    for (auto it = figures.cbegin(); it != figures.cend(); ++it) {
        std::printf("%-30s %-40s %s\n", qPrintable(it.key()),
                    qPrintable(it.value().value(QStringLiteral("off")).join(QStringLiteral(" | "))),
                    qPrintable(it.value().value(QStringLiteral("on")).join(QStringLiteral(" | "))));
    }
    return 0;
}
