// Columns are characters (UTF-16 code units) on every kind of line: short and long, one byte
// per character or not, before and after edits, and in a buffer that held another document
// before. Short spans are counted from the text; long ones use the per-line character index a
// document gets when a long line is first asked about.
#include <gtest/gtest.h>

#include <QString>

#include "tests/workspace/adapter_fixture.h"

namespace tw::test {
namespace {

const QString kAscii = QStringLiteral("<td class=\"n\">42</td>");
const QString kWide = QStringLiteral("<p>caf\u00e9 \u20ac \U0001F600</p>");  // 2, 3 and 4 bytes

QString Repeat(const QString& part, int times) {
    QString out;
    for (int i = 0; i < times; ++i) {
        out += part;
    }
    return out;
}

struct ColumnCase {
    const char* name;
    QString line;
};

// Column pairs that never split a surrogate pair of kWide's emoji.
QList<int> SafeColumns(const QString& line) {
    QList<int> columns;
    for (const int c : {0, 1, 7, static_cast<int>(line.size()) / 2,
                        static_cast<int>(line.size()) - 1, static_cast<int>(line.size())}) {
        int at = std::clamp(c, 0, static_cast<int>(line.size()));
        if (at > 0 && at < line.size() && line.at(at).isLowSurrogate()) {
            --at;
        }
        columns << at;
    }
    return columns;
}

class AdapterColumns : public ::testing::TestWithParam<bool> {};

TEST_P(AdapterColumns, BlocksAndCaretsCountCharactersOnShortAndLongLines) {
    const ColumnCase cases[] = {
        {"short ascii", kAscii},
        {"short wide", kWide},
        {"long ascii", Repeat(kAscii, 600)},                       // 12 600 bytes
        {"long, wide at the start", kWide + Repeat(kAscii, 600)},  //
        {"long, wide at the end", Repeat(kAscii, 600) + kWide},    //
        {"long, wide all along", Repeat(kWide + kAscii, 300)},     //
        {"long, one wide in the middle", Repeat(kAscii, 300) + u'\u00e9' + Repeat(kAscii, 300)},
    };
    AdapterWindow w;
    TMemoSource& s = w.source(GetParam());
    for (const ColumnCase& c : cases) {
        SCOPED_TRACE(c.name);
        s.LoadUtf8((QStringLiteral("first\n") + c.line + QStringLiteral("\nlast")).toUtf8(),
                   LineBreak::LF);
        EXPECT_EQ(s.LineText(1), c.line);
        const QList<int> columns = SafeColumns(c.line);
        for (const int from : columns) {
            for (const int to : columns) {
                if (to < from) {
                    continue;
                }
                s.SetBlock(1, from, 1, to);
                EXPECT_EQ(s.BlockText(), c.line.mid(from, to - from)) << from << ".." << to;
                EXPECT_EQ(s.AnchorColumn(), from);
                EXPECT_EQ(s.CaretColumn(), to);
            }
        }
        // Beyond the end of the line: virtual space, padded when text goes in.
        s.SetCaret(1, static_cast<int>(c.line.size()) + 3);
        EXPECT_EQ(s.CaretColumn(), c.line.size() + 3);
        s.InsertText(QStringLiteral("x"));
        EXPECT_EQ(s.LineText(1), c.line + QStringLiteral("   x"));
    }
}

TEST_P(AdapterColumns, EditsOnALongLineKeepItsColumnsRight) {
    AdapterWindow w;
    TMemoSource& s = w.source(GetParam());
    const QString line = Repeat(kAscii, 600);
    s.LoadUtf8(line.toUtf8(), LineBreak::LF);
    s.SetCaret(0, 9000);  // a long line: the index is made here
    EXPECT_EQ(s.CaretColumn(), 9000);

    // A wide character typed early on the line moves every later column by one character,
    // not by its two bytes.
    s.SetCaret(0, 100);
    s.InsertText(QStringLiteral("\u00e9"));
    QString expected = line;
    expected.insert(100, u'\u00e9');
    EXPECT_EQ(s.LineText(0), expected);
    s.SetBlock(0, 100, 0, 9001);
    EXPECT_EQ(s.BlockText(), expected.mid(100, 8901));
    EXPECT_EQ(s.CaretColumn(), 9001);

    // Taken out again, the line is one byte per character once more.
    s.Undo();
    EXPECT_EQ(s.LineText(0), line);
    s.SetBlock(0, 50, 0, 9000);
    EXPECT_EQ(s.BlockText(), line.mid(50, 8950));

    // The next document in the same buffer starts afresh, short lines and long.
    const QString next = QStringLiteral("\u00e9\u00e9\n") + Repeat(kWide, 500);
    s.LoadUtf8(next.toUtf8(), LineBreak::LF);
    s.SetBlock(0, 1, 1, 4000);
    EXPECT_EQ(s.BlockText(), next.mid(1, 3 + 4000 - 1));
    EXPECT_EQ(s.CaretColumn(), 4000);
}

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, AdapterColumns, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Shown" : "Hidden"; });

}  // namespace
}  // namespace tw::test
