#pragma once
// The computer's physical memory as the about box shows it: the total and the available
// bytes, read from /proc/meminfo (or sysinfo), and the figures made from them. Every value is
// 64-bit: machines with more than 4 GB are the rule.

#include <QByteArray>
#include <QColor>
#include <QString>

#include <cstdint>
#include <optional>

namespace tw {

struct MemoryStatus {
    std::uint64_t total = 0;      // bytes of physical memory
    std::uint64_t available = 0;  // bytes a program could still have without swapping
};

// The MemTotal and MemAvailable lines of a /proc/meminfo text ("MemTotal: 16314112 kB"),
// or nothing when either is missing or unreadable.
std::optional<MemoryStatus> ParseMeminfo(const QByteArray& text);

// This computer's memory now: /proc/meminfo, else sysinfo(2); zeros when neither answers.
MemoryStatus ReadMemoryStatus();

// What the about box shows for a memory status.
struct MemoryFigures {
    int gauge = 0;       // share of memory free, 0 to 100
    QColor gaugeColour;  // lime from 5 up, red at 4 and below
    QString freeText;    // "Free RAM: 3276 K bytes" (a K is 1000 bytes)
    QString totalText;   // "Total RAM: 65536 K bytes"
};

// The gauge is available divided by (total divided by 100), both whole-number divisions;
// a total under 100 bytes gives 0, and the gauge never goes past 100.
MemoryFigures ComputeMemoryFigures(const MemoryStatus& status);

}  // namespace tw
