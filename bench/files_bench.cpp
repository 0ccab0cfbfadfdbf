// Opening and saving big pages through the real main window: the time until a page is in
// its document slot and the shown editor has painted it, the time to make an edit and see
// it, the time to save it back (byte for byte), and the peak memory above the empty start.
//
//   python3 workloads.py PAGES          (writes w3_big.html and w4_oneline.html)
//   cmake --build build --target files_bench && build/bench/files_bench PAGES [ROUNDS]
//
// Every round runs in a fresh process (the peak resident memory is per process); the figures
// are medians over the rounds. `files_bench --phases PAGE` shows where the time of one open
// goes. `files_bench --big FOLDER` writes a 256 MiB page of each kind there (UTF-8,
// Windows-1252, UTF-8 with stray bytes) and gives the peak memory of opening each, above the
// empty start. `files_bench --journal PAGE` measures the recovery journal on that page: key
// presses at the end of the text with the journal on and off (each in a fresh process, ten
// presses a second for four seconds, so that the journal looks at the page a few times), the
// copy of the text the journal takes on the program's own thread, the time to write the journal,
// and the look for journals to recover at start-up. Runs offscreen unless QT_QPA_PLATFORM says
// otherwise.
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

#include "app/Unit1.h"
#include "base/Prompts.h"
#include "settings/ini_proc.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/RecoveryJournal.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/SyntaxParsers.h"
#include "workspace/files/TextCodec.h"

namespace {

// Peak and current resident memory of this process, in kB.
long StatusKb(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field)) {
            return line.mid(static_cast<qsizetype>(qstrlen(field)))
                .trimmed()
                .split(' ')[0]
                .toLong();
        }
    }
    return -1;
}

double Ms(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Paints the view now and lets the window system have the result.
void PaintNow(tw::TForm1& form) {
    form.View()->viewport()->repaint();
    QApplication::processEvents();
}

// One round in this process: prints "open_ms edit_ms save_ms start_kb peak_kb".
int OneRound(const QString& page) {
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(page).fileName());
    QFile::copy(page, copy);
    QFile original(page);
    original.open(QIODevice::ReadOnly);
    const QByteArray bytes = original.readAll();
    original.close();

    tw::TForm1 form;
    form.resize(1024, 768);
    form.show();
    PaintNow(form);
    // The page's own bytes stay in this process for the final check; they are not counted.
    const long startKb = StatusKb("VmHWM:") + bytes.size() / 1024;

    QElapsedTimer timer;
    timer.start();
    form.Files()->openfile(copy);
    PaintNow(form);
    const double openMs = Ms(timer);

    // An edit at the end of the text, seen on screen.
    tw::TMemoSource* source = form.Slots()->ActiveSource();
    timer.restart();
    const int last = source->LineCount() - 1;
    source->SetCaret(last, source->LineText(last).size());
    source->InsertText(QStringLiteral("<B>x</B>"));
    PaintNow(form);
    const double editMs = Ms(timer);
    source->Undo();

    timer.restart();
    form.Files()->SaveDocument();
    const double saveMs = Ms(timer);
    const long peakKb = StatusKb("VmHWM:");

    QFile saved(copy);
    saved.open(QIODevice::ReadOnly);
    if (saved.readAll() != bytes) {
        std::fprintf(stderr, "%s: saved bytes differ from the original\n", qPrintable(page));
        return 1;
    }
    std::printf("%.2f %.2f %.2f %ld %ld\n", openMs, editMs, saveMs, startKb, peakKb);
    return 0;
}

// Where the time of an open goes, step by step, as openfile does it.
int Phases(const QString& page) {
    tw::TForm1 form;
    form.resize(1024, 768);
    form.show();
    PaintNow(form);
    QElapsedTimer timer;
    const auto step = [&](const char* what) {
        std::printf("%-28s %8.1f ms  VmRSS %6ld MB\n", what, Ms(timer), StatusKb("VmRSS:") / 1024);
        timer.restart();
    };
    timer.start();
    form.Files()->NewDocument();
    step("new document");
    tw::TMemoSource* source = form.Slots()->ActiveSource();
    form.Slots()->SetSlotParser(form.Slots()->ActiveTab(), tw::ParserForExtension(page));
    step("colouring rules");
    QFile file(page);
    file.open(QIODevice::ReadOnly);
    QByteArray piece(tw::kReadPiece, Qt::Uninitialized);
    const auto readPieces = [&](const std::function<void(QByteArrayView)>& take) {
        file.seek(0);
        for (qint64 got = 0; (got = file.read(piece.data(), piece.size())) > 0;) {
            take(QByteArrayView(piece.constData(), got));
        }
    };
    tw::FileSniffer sniffer;
    readPieces([&](QByteArrayView b) { sniffer.Feed(b); });
    const std::optional<tw::AsIsReading> reading = sniffer.Finish();
    step("first look (read, sniff)");
    tw::TextEncoding encoding;
    if (reading) {
        // As openfile reads a UTF-8 or ASCII page: a second time, straight into the buffer.
        encoding = reading->encoding;
        qsizetype skip = reading->skip;
        tw::FileSniffer again;
        source->BeginLoad(reading->size, reading->newBreaks, reading->longLines);
        readPieces([&](QByteArrayView b) {
            again.Feed(b);
            const qsizetype dropped = std::min(skip, b.size());
            skip -= dropped;
            source->AppendLoaded(b.sliced(dropped));
        });
        source->EndLoad();
        step("read into the buffer");
    } else {
        QByteArray raw;
        readPieces([&](QByteArrayView b) { raw.append(b); });
        step("read whole");
        tw::DecodedText decoded = tw::DecodeFileBytes(raw);
        raw = QByteArray();
        encoding = decoded.encoding;
        step("decode");
        source->LoadUtf8(decoded.utf8, decoded.newBreaks);
        decoded.utf8 = QByteArray();
        step("load into the buffer");
    }
    PaintNow(form);
    step("first paint");
    PaintNow(form);
    step("second paint");
    const int slot = form.Slots()->ActiveTab();
    form.Slots()->SetActiveTab(0);
    form.Slots()->SelectSlot(0);
    PaintNow(form);
    step("switch to another tab");
    form.Slots()->SetActiveTab(slot);
    form.Slots()->SelectSlot(slot);
    PaintNow(form);
    step("switch back");
    const int last = source->LineCount() - 1;
    source->SetCaret(last, source->LineText(last).size());
    step("caret to the end");
    source->InsertText(QStringLiteral("<B>x</B>"));
    step("insert");
    PaintNow(form);
    step("paint after the edit");
    const QByteArray utf8 = source->Utf8();
    step("text out of the buffer");
    const QByteArray out = tw::EncodeFileBytes(utf8, encoding);
    step("encode");
    std::printf("peak VmHWM %ld MB\n", StatusKb("VmHWM:") / 1024);
    return out.isEmpty() ? 1 : 0;
}

// Opens one page in a fresh window: prints "start_kb peak_kb".
int PeakOfOpen(const QString& page) {
    tw::TForm1 form;
    form.resize(1024, 768);
    form.show();
    PaintNow(form);
    const long startKb = StatusKb("VmHWM:");
    if (!form.Files()->openfile(page)) {
        return 1;
    }
    PaintNow(form);
    std::printf("%ld %ld\n", startKb, StatusKb("VmHWM:"));
    return 0;
}

// Writes `size` bytes of lines made of `line`, with `stray` put in every 100th line.
void WriteBig(const QString& path, const QByteArray& head, const QByteArray& line,
              const QByteArray& stray, qint64 size) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(head);
    QByteArray block;
    for (int i = 0; i < 100; ++i) {
        block += (i == 50 ? stray : QByteArray()) + line;
    }
    while (file.size() + block.size() <= size) {
        file.write(block);
    }
    file.write(QByteArray(size - file.size() - 1, 'x') + "\n");
}

int BigFiles(const QString& folder) {
    constexpr qint64 kSize = qint64(256) << 20;
    const struct {
        const char* kind;
        const char* file;
        QByteArray head;
        QByteArray line;
        QByteArray stray;
    } kinds[] = {
        {"UTF-8", "big_utf8.html", "<HTML><BODY>\n",
         "<P>caf\xC3\xA9 cr\xC3\xA8me \xE2\x80\x9Cquoted\xE2\x80\x9D text of a line</P>\n", ""},
        {"Windows-1252", "big_cp1252.html",
         "<HTML><HEAD><META charset=\"windows-1252\"></HEAD><BODY>\n",
         "<P>caf\xE9 cr\xE8me \x93quoted\x94 text of a line, somewhat</P>\n", ""},
        {"invalid UTF-8", "big_invalid.html", "<HTML><BODY>\n",
         "<P>caf\xC3\xA9 cr\xC3\xA8me plain text of a line, somewhat</P>\n", "\xFF"},
    };
    std::printf("%-14s %12s %12s %8s\n", "kind", "peak above", "file size", "ratio");
    for (const auto& k : kinds) {
        const QString page = QDir(folder).filePath(QString::fromLatin1(k.file));
        if (!QFileInfo::exists(page)) {
            WriteBig(page, k.head, k.line, k.stray, kSize);
        }
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), page});
        child.waitForFinished(-1);
        if (child.exitCode() != 0) {
            std::fprintf(stderr, "%s: could not open\n", k.kind);
            return 1;
        }
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        const double above = static_cast<double>(f[1].toLong() - f[0].toLong()) / 1024.0;
        std::printf("%-14s %9.1f MB %9.1f MB %8.2f\n", k.kind, above, 256.0, above / 256.0);
    }
    return 0;
}

// Lets the event loop run for `ms` milliseconds.
void Idle(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

double Median(std::vector<double> values);

// Key presses at the end of `page`, journal on or off: prints the median press (insert and
// paint) in ms.
int JournalKeys(const QString& page, bool on) {
    QTemporaryDir state;
    qputenv("XDG_STATE_HOME", state.path().toLocal8Bit());
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    if (!on) {
        WriteSetting(QStringLiteral("Settings"), QStringLiteral("recovery"), QStringLiteral("n"));
    }
    tw::TForm1 form;
    form.resize(1024, 768);
    form.show();
    PaintNow(form);
    if (!form.Files()->openfile(page)) {
        return 1;
    }
    PaintNow(form);
    tw::TMemoSource* source = form.Slots()->ActiveSource();
    const int last = source->LineCount() - 1;
    source->SetCaret(last, source->LineText(last).size());
    std::vector<double> presses;
    QElapsedTimer timer;
    for (int i = 0; i < 40; ++i) {
        timer.restart();
        source->InsertText(QStringLiteral("x"));
        emit form.View()->textChanged();  // as a key typed in the view signals it
        PaintNow(form);
        presses.push_back(Ms(timer));
        Idle(100);
    }
    std::printf("%.3f\n", Median(presses));
    return 0;
}

int Journal(const QString& page) {
    std::vector<double> on, off;
    for (int round = 0; round < 3; ++round) {
        for (const bool journal : {true, false}) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--journal-keys"), page,
                         journal ? QStringLiteral("on") : QStringLiteral("off")});
            child.waitForFinished(-1);
            if (child.exitCode() != 0) {
                return 1;
            }
            (journal ? on : off).push_back(child.readAllStandardOutput().trimmed().toDouble());
        }
    }
    std::printf("key press (insert and paint), median of 3 launches x 40 presses:\n");
    std::printf("  journal on  %.3f ms\n  journal off %.3f ms\n", Median(on), Median(off));

    QFile file(page);
    file.open(QIODevice::ReadOnly);
    tw::JournalEntry entry;
    entry.text = file.readAll();
    std::vector<double> copy, write, look;
    QTemporaryDir dir;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray snapshot = entry.text;  // the journal's copy: a deep one
        QByteArray deep(snapshot.constData(), snapshot.size());
        copy.push_back(Ms(timer));
        timer.restart();
        tw::ReplaceJournalFile(dir.filePath(QStringLiteral("page.journal")),
                               tw::EncodeJournal(entry));
        write.push_back(Ms(timer));
        timer.restart();
        const tw::OrphanClaim nothing =
            tw::ClaimOrphanJournals(dir.filePath(QStringLiteral("none")));
        look.push_back(Ms(timer) * 1000.0);
    }
    std::printf("copy of the text on the program's thread  %.2f ms\n", Median(copy));
    std::printf("journal written (encode, write, flush, rename)  %.1f ms\n", Median(write));
    std::printf("look for journals at start-up, none there  %.1f us\n", Median(look));
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int AllRounds(const QString& folder, int rounds) {
    const struct {
        const char* id;
        const char* file;
    } workloads[] = {{"W3", "w3_big.html"}, {"W4", "w4_oneline.html"}};
    std::printf("%-4s %10s %10s %10s %12s %12s %8s\n", "page", "open+paint", "edit+paint", "save",
                "peak above", "file size", "ratio");
    for (const auto& w : workloads) {
        const QString page = QDir(folder).filePath(QString::fromLatin1(w.file));
        if (!QFileInfo::exists(page)) {
            std::fprintf(stderr, "missing %s (run workloads.py %s)\n", qPrintable(page),
                         qPrintable(folder));
            return 1;
        }
        std::vector<double> open, edit, save, above;
        for (int r = 0; r < rounds + 1; ++r) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--one"), page});
            child.waitForFinished(-1);
            if (child.exitCode() != 0) {
                std::fprintf(stderr, "%s", child.readAllStandardError().constData());
                return 1;
            }
            if (r == 0) {
                continue;  // one untimed round first: files and libraries in the page cache
            }
            const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
            open.push_back(f[0].toDouble());
            edit.push_back(f[1].toDouble());
            save.push_back(f[2].toDouble());
            above.push_back(static_cast<double>(f[4].toLong() - f[3].toLong()) / 1024.0);
        }
        const double sizeMb = static_cast<double>(QFileInfo(page).size()) / (1024.0 * 1024.0);
        std::printf("%-4s %8.0f ms %8.1f ms %8.0f ms %9.1f MB %9.1f MB %8.2f\n", w.id, Median(open),
                    Median(edit), Median(save), Median(above), sizeMb, Median(above) / sizeMb);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("--one")) {
        return OneRound(args[2]);
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--peak")) {
        return PeakOfOpen(args[2]);
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--big")) {
        return BigFiles(args[2]);
    }
    if (args.size() >= 4 && args[1] == QLatin1String("--journal-keys")) {
        return JournalKeys(args[2], args[3] == QLatin1String("on"));
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--journal")) {
        return Journal(args[2]);
    }
    if (args.size() >= 3 && args[1] == QLatin1String("--phases")) {
        return Phases(args[2]);
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: files_bench PAGES_FOLDER [ROUNDS]\n");
        return 2;
    }
    return AllRounds(args[1], args.size() > 2 ? args[2].toInt() : 5);
}
