// What the preference windows store and show, as plain functions: the time-out list, the look
// of a group's fields, the writes of a save, the background colour notation and the memory
// figures of the about box.
#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include <cstdint>

#include "base/ColorConstants.h"
#include "prefs/ConnectionSettings.h"
#include "prefs/GeneralSettings.h"
#include "prefs/MemoryStatus.h"

namespace tw {
namespace {

// The time-out list in its order, and each stored value with its item.
TEST(TimeoutTable, ItemsAndStoredValues) {
    EXPECT_EQ(TimeoutItems(), QStringList({"30 seconds", "60 seconds", "120 seconds", "240 seconds",
                                           "360 seconds"}));
    const struct {
        const char* item;
        const char* stored;
    } rows[] = {{"30 seconds", "30000"},
                {"60 seconds", "60000"},
                {"120 seconds", "120000"},
                {"240 seconds", "240000"},
                {"360 seconds", "360000"}};
    for (const auto& row : rows) {
        EXPECT_EQ(TimeoutItemText(row.stored), row.item) << row.stored;
        EXPECT_EQ(TimeoutStoredValue(row.item), row.stored) << row.item;
    }
}

// A stored value outside the table (the absent marker, a hand-written value) shows the
// default, and a text the user typed stores the default.
TEST(TimeoutTable, AnythingElseIsTheDefault) {
    for (const char* stored : {"n/a", "", "45000", "120", "120000 ", "30 seconds"}) {
        EXPECT_EQ(TimeoutItemText(stored), "120 seconds") << stored;
    }
    for (const char* typed : {"", "45 seconds", "30000", "30 Seconds", " 60 seconds"}) {
        EXPECT_EQ(TimeoutStoredValue(typed), "120000") << typed;
    }
}

// A checked group's edits are enabled in the window colour, an unchecked group's disabled and
// silver.
TEST(FieldStateRule, FollowsTheCheckBox) {
    const QColor window(0xFA, 0xFA, 0xF0);
    const FieldLook on = GroupFieldLook(true, window);
    EXPECT_TRUE(on.enabled);
    EXPECT_EQ(on.base, window);
    const FieldLook off = GroupFieldLook(false, window);
    EXPECT_FALSE(off.enabled);
    EXPECT_EQ(off.base, QColor(0xC0, 0xC0, 0xC0));
}

ConnectionFields allOn() {
    ConnectionFields f;
    f.timeout = "60 seconds";
    f.proxyUse = true;
    f.proxy = "proxy.example.org";
    f.proxyPort = "8080";
    f.proxyUserid = "ann";
    f.proxyPass = "p w";
    f.authUse = true;
    f.aport = "443";
    f.auserid = "bob";
    f.apass = "secret";
    return f;
}

// Checked groups write all their keys; unchecked ones only their "n" flag.
TEST(ConnectionWrites, EachGroupWritesItsKeysOrOnlyItsFlag) {
    const SettingWrites both = ConnectionSettingWrites(allOn());
    EXPECT_EQ(both, SettingWrites({{"Timeout", "60000"},
                                   {"Proxy", "proxy.example.org"},
                                   {"ProxyPort", "8080"},
                                   {"ProxyUse", "y"},
                                   {"ProxyUserid", "ann"},
                                   {"ProxyPass", "p w"},
                                   {"AuthUse", "y"},
                                   {"APort", "443"},
                                   {"AUserid", "bob"},
                                   {"APass", "secret"}}));

    ConnectionFields none = allOn();
    none.proxyUse = false;
    none.authUse = false;
    none.timeout = "typed by hand";
    EXPECT_EQ(ConnectionSettingWrites(none),
              SettingWrites({{"Timeout", "120000"}, {"ProxyUse", "n"}, {"AuthUse", "n"}}));
}

// A port that is not a whole number from 0 to 65535 throws before anything is to be written,
// naming the field; an unchecked group's port is not looked at.
TEST(ConnectionWrites, BadPortsThrowNamingTheField) {
    // The writes of `fields` throw a conversion error that begins with `field`.
    auto expectRejected = [](const ConnectionFields& fields, const char* field, const char* port) {
        try {
            ConnectionSettingWrites(fields);
            ADD_FAILURE() << field << " '" << port << "' was accepted";
        } catch (const ConversionError& e) {
            EXPECT_TRUE(QString(e.what()).startsWith(QString(field) + ':')) << e.what();
        }
    };
    for (const char* port : {"", "abc", "80x", " 80", "8 0", "65536", "-1", "99999999999"}) {
        ConnectionFields proxy = allOn();
        proxy.proxyPort = port;
        expectRejected(proxy, "Proxy Port", port);

        ConnectionFields auth = allOn();
        auth.aport = port;
        expectRejected(auth, "Port", port);

        ConnectionFields off = allOn();
        off.proxyUse = false;
        off.authUse = false;
        off.proxyPort = port;
        off.aport = port;
        EXPECT_NO_THROW(ConnectionSettingWrites(off)) << port;
    }
    for (const char* good : {"0", "1", "+80", "65535"}) {
        ConnectionFields f = allOn();
        f.proxyPort = good;
        f.aport = good;
        EXPECT_NO_THROW(ConnectionSettingWrites(f)) << good;
    }
}

// The start-up folder is stored from two characters on; the colour in page notation; the
// gutter as "y" or the empty text.
TEST(GeneralWrites, FolderColourAndGutter) {
    const struct {
        const char* folder;
        QColor colour;
        bool gutter;
        SettingWrites expected;
    } rows[] = {
        {"", QColor(Qt::white), false, {{"backcolorCW", "White"}, {"drawgutter", ""}}},
        {"/", QColor(0, 0, 0x80), true, {{"backcolorCW", "Navy"}, {"drawgutter", "y"}}},
        {"/h",
         QColor(0x12, 0xAB, 0x05),
         false,
         {{"startupdir", "/h"}, {"backcolorCW", "#12AB05"}, {"drawgutter", ""}}},
        {"/home/ann/web pages",
         QColor(0xFE, 0xFF, 0xFF),
         true,
         {{"startupdir", "/home/ann/web pages"}, {"backcolorCW", "#FEFFFF"}, {"drawgutter", "y"}}},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(GeneralSettingWrites(row.folder, row.colour, row.gutter), row.expected)
            << row.folder;
    }
}

TEST(GeneralWrites, GutterColours) {
    const QColor silver(0xC0, 0xC0, 0xC0);
    EXPECT_EQ(GutterLookFor(true).brush, silver);
    EXPECT_EQ(GutterLookFor(true).line, silver);
    EXPECT_EQ(GutterLookFor(false).brush, QColor(Qt::white));
    EXPECT_EQ(GutterLookFor(false).line, silver);
}

// The stored background in page notation reads back as the colour that was written.
TEST(BackgroundNotation, ReadsNamesAndHex) {
    const struct {
        const char* text;
        QRgb rgb;
    } rows[] = {{"Navy", 0x000080},    {"navy", 0x000080},    {"WHITE", 0xFFFFFF},
                {"Fuchsia", 0xFF00FF}, {"#12AB05", 0x12AB05}, {"#12ab05", 0x12AB05},
                {"#000000", 0x000000}, {"#FFFFFF", 0xFFFFFF}};
    for (const auto& row : rows) {
        EXPECT_EQ(HtmlTextToColor(row.text), QColor::fromRgb(row.rgb)) << row.text;
    }
    for (const char* bad : {"", "n/a", "#12AB0", "#12AB055", "12AB05", "#GG0000", "#+12345",
                            "#0x1234", "clNavy", "Orange", " Navy"}) {
        EXPECT_THROW(HtmlTextToColor(bad), ConversionError) << bad;
    }
}

// The memory formulas with 64-bit values: K is 1000 bytes, the gauge is available divided by
// total/100, lime from 5 up and red at 4 and below. Machines over 4 GB are the common case.
TEST(MemoryFigures, FormulasWith64BitValues) {
    const QColor lime(0x00, 0xFF, 0x00), red(0xFF, 0x00, 0x00);
    const struct {
        std::uint64_t total, available;
        int gauge;
        QColor colour;
        const char* freeText;
        const char* totalText;
    } rows[] = {
        {65536000, 3276800, 5, lime, "Free RAM: 3276 K bytes", "Total RAM: 65536 K bytes"},
        {65536000, 3211264, 4, red, "Free RAM: 3211 K bytes", "Total RAM: 65536 K bytes"},
        // 16 GiB with 6 GiB available: 32-bit sums would wrap to nonsense.
        {17179869184ull, 6442450944ull, 37, lime, "Free RAM: 6442450 K bytes",
         "Total RAM: 17179869 K bytes"},
        // Exactly 4 GiB total, everything free.
        {4294967296ull, 4294967296ull, 100, lime, "Free RAM: 4294967 K bytes",
         "Total RAM: 4294967 K bytes"},
        // 1 TB with 40 GB available: 4 %, red.
        {1000000000000ull, 40000000000ull, 4, red, "Free RAM: 40000000 K bytes",
         "Total RAM: 1000000000 K bytes"},
        // Nothing known: no division by zero.
        {0, 0, 0, red, "Free RAM: 0 K bytes", "Total RAM: 0 K bytes"},
        {99, 99, 0, red, "Free RAM: 0 K bytes", "Total RAM: 0 K bytes"},
        // Rounding can make the share pass 100; the gauge stops there.
        {199, 199, 100, lime, "Free RAM: 0 K bytes", "Total RAM: 0 K bytes"},
    };
    for (const auto& row : rows) {
        const MemoryFigures figures = ComputeMemoryFigures({row.total, row.available});
        EXPECT_EQ(figures.gauge, row.gauge) << row.total;
        EXPECT_EQ(figures.gaugeColour, row.colour) << row.total;
        EXPECT_EQ(figures.freeText, row.freeText);
        EXPECT_EQ(figures.totalText, row.totalText);
    }
}

// /proc/meminfo in kB, and a text without the two lines.
TEST(MemoryFigures, ParsesMeminfo) {
    const QByteArray text =
        "MemTotal:       32614920 kB\n"
        "MemFree:         1048576 kB\n"
        "MemAvailable:   20971520 kB\n"
        "Buffers:          123456 kB\n";
    const auto status = ParseMeminfo(text);
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(status->total, 32614920ull * 1024);
    EXPECT_EQ(status->available, 20971520ull * 1024);

    EXPECT_FALSE(ParseMeminfo("MemTotal: 1000 kB\nMemFree: 10 kB\n").has_value());
    EXPECT_FALSE(ParseMeminfo("MemTotal: lots kB\nMemAvailable: 10 kB\n").has_value());
    EXPECT_FALSE(ParseMeminfo("").has_value());
}

// This machine's figures are read at all, and make sense.
TEST(MemoryFigures, ReadsThisMachine) {
    const MemoryStatus status = ReadMemoryStatus();
    EXPECT_GT(status.total, 0u);
    EXPECT_LE(status.available, status.total);
}

}  // namespace
}  // namespace tw
