/*
 * Reads physical memory from /proc/meminfo text, or from sysinfo when that fails, and turns it
 * into gauge and text figures. ParseMeminfo relies on meminfoValue to find each key's line and
 * scale its value. ReadMemoryStatus falls back only when the file cannot be opened or one of the
 * two keys does not parse.
 */
#include "prefs/MemoryStatus.h"

#include <QFile>
#include <QList>

#include <algorithm>

#include <sys/sysinfo.h>

namespace tw {

namespace {

// The number of a "Key:   1234 kB" line, in bytes.
std::optional<std::uint64_t> meminfoValue(const QByteArray& text, const QByteArray& key) {
    for (const QByteArray& line : text.split('\n')) {
        // The key must be followed directly by a colon, so a longer key that merely begins the
        // same way does not match.
        if (!line.startsWith(key + ':')) {
            continue;
        }
        // simplified collapses the run of spaces, so "   16314112 kB" splits into "16314112" and
        // "kB".
        const QList<QByteArray> parts = line.mid(key.size() + 1).simplified().split(' ');
        bool ok = false;
        const std::uint64_t value = parts.value(0).toULongLong(&ok);
        if (!ok) {
            return std::nullopt;
        }
        const QByteArray unit = parts.value(1).toLower();
        // A kB counts as 1024 bytes here, so 16314112 kB is 16705650688 bytes.
        if (unit == "kb") {
            return value * 1024u;
        }
        if (unit.isEmpty()) {
            return value;
        }
        // Only the first line with the key is read: any unit other than kB or none makes the value
        // unreadable, and no later line is tried.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

std::optional<MemoryStatus> ParseMeminfo(const QByteArray& text) {
    const auto total = meminfoValue(text, "MemTotal");
    const auto available = meminfoValue(text, "MemAvailable");
    if (!total || !available) {
        return std::nullopt;
    }
    return MemoryStatus{*total, *available};
}

MemoryStatus ReadMemoryStatus() {
    QFile file(QStringLiteral("/proc/meminfo"));
    if (file.open(QIODevice::ReadOnly)) {
        if (const auto status = ParseMeminfo(file.readAll())) {
            return *status;
        }
    }
    struct sysinfo info {};
    if (sysinfo(&info) == 0) {
        // A zero mem_unit is taken as single bytes.
        const std::uint64_t unit = info.mem_unit ? info.mem_unit : 1u;
        // This path counts free plus buffer memory as available.
        return {std::uint64_t{info.totalram} * unit,
                (std::uint64_t{info.freeram} + std::uint64_t{info.bufferram}) * unit};
    }
    return {};
}

MemoryFigures ComputeMemoryFigures(const MemoryStatus& status) {
    MemoryFigures figures;
    // For example, a total of 16705650688 gives a hundredth of 167056506, and 8352825344 available
    // divides to 50.
    const std::uint64_t hundredth = status.total / 100u;
    const std::uint64_t gauge = hundredth ? status.available / hundredth : 0u;
    // Rounding the hundredth down can push the quotient past 100: a total of 150 with 150
    // available gives a hundredth of 1 and a gauge of 150, clamped to 100.
    figures.gauge = static_cast<int>(std::min<std::uint64_t>(gauge, 100u));
    figures.gaugeColour = figures.gauge >= 5 ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0x00, 0x00);
    // Divided by 1000, not 1024, so 8352825344 bytes shows as 8352825 K.
    figures.freeText = QStringLiteral("Free RAM: %1 K bytes").arg(status.available / 1000u);
    figures.totalText = QStringLiteral("Total RAM: %1 K bytes").arg(status.total / 1000u);
    return figures;
}

}  // namespace tw
