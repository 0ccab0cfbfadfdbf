#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "base/ColorConstants.h"

namespace tw {
namespace {

struct ColourCase {
    const char* text;
    QColor expected;
};

// Colour texts of the settings: names in any letter case, decimal and $ numbers in
// blue-green-red order.
TEST(StringToColor, ReadsNamesAndNumbers) {
    const ColourCase cases[] = {
        {"clRed", QColor(255, 0, 0)},
        {"CLRED", QColor(255, 0, 0)},
        {"clred", QColor(255, 0, 0)},
        {"$0000FF", QColor(255, 0, 0)},
        {"$0000ff", QColor(255, 0, 0)},
        {"255", QColor(255, 0, 0)},
        {"$FF0000", QColor(0, 0, 255)},
        {"16711680", QColor(0, 0, 255)},
        {"$00FF00", QColor(0, 255, 0)},
        {"$123456", QColor(0x56, 0x34, 0x12)},
        {"0", QColor(0, 0, 0)},
        {"$FFFFFF", QColor(255, 255, 255)},
        {"clWhite", QColor(255, 255, 255)},
        {"clBlack", QColor(0, 0, 0)},
        {"clMaroon", QColor(128, 0, 0)},
        {"clGreen", QColor(0, 128, 0)},
        {"clOlive", QColor(128, 128, 0)},
        {"clNavy", QColor(0, 0, 128)},
        {"clPurple", QColor(128, 0, 128)},
        {"clTeal", QColor(0, 128, 128)},
        {"clGray", QColor(128, 128, 128)},
        {"clSilver", QColor(192, 192, 192)},
        {"clLime", QColor(0, 255, 0)},
        {"clYellow", QColor(255, 255, 0)},
        {"clBlue", QColor(0, 0, 255)},
        {"clFuchsia", QColor(255, 0, 255)},
        {"clAqua", QColor(0, 255, 255)},
        {"clMoneyGreen", QColor(192, 220, 192)},
        {"clSkyBlue", QColor(166, 202, 240)},
        {"clCream", QColor(255, 251, 240)},
        {"clMedGray", QColor(160, 160, 164)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToColor(QLatin1String(c.text)), c.expected) << c.text;
    }
}

// The desktop's own colours follow the toolkit's palette.
TEST(StringToColor, SystemColoursComeFromThePalette) {
    const QPalette palette = QApplication::palette();
    EXPECT_EQ(StringToColor("clBtnFace"), palette.color(QPalette::Button));
    EXPECT_EQ(StringToColor("clwindow"), palette.color(QPalette::Base));
    EXPECT_EQ(StringToColor("clWindowText"), palette.color(QPalette::Text));
    EXPECT_EQ(StringToColor("clHighlight"), palette.color(QPalette::Highlight));
}

// Anything that is neither a colour name nor a colour number is refused, never read as
// some colour by accident.
TEST(StringToColor, RefusesEverythingElse) {
    const char* bad[] = {"",         "red",      "cl",  "clRedd", "Red",  "$",
                         "$1000000", "16777216", "-1",  "12x",    " 255", "255 ",
                         "0x0000FF", "#FF0000",  "$GG", "clRed ", "1e3",  "99999999999999"};
    for (const char* text : bad) {
        EXPECT_THROW(StringToColor(QLatin1String(text)), ConversionError) << text;
    }
}

// The conversion error names the value, so the error box says what is wrong.
TEST(StringToColor, ErrorNamesTheValue) {
    try {
        StringToColor("purplish");
        FAIL() << "no error";
    } catch (const ConversionError& e) {
        EXPECT_NE(std::string(e.what()).find("'purplish'"), std::string::npos) << e.what();
    }
}

// Whole decimal numbers of the settings (font size, proxy port).
TEST(StringToInt, ReadsDecimalAndRefusesTheRest) {
    EXPECT_EQ(StringToInt("42"), 42);
    EXPECT_EQ(StringToInt("-7"), -7);
    EXPECT_EQ(StringToInt("+3"), 3);
    EXPECT_EQ(StringToInt("0"), 0);
    EXPECT_EQ(StringToInt("2147483647"), 2147483647);
    const char* bad[] = {"", "4 2", "12x", "2147483648", "0x10", "$10", "1.5", " 5", "-", "+"};
    for (const char* text : bad) {
        EXPECT_THROW(StringToInt(QLatin1String(text)), ConversionError) << text;
    }
}

}  // namespace
}  // namespace tw
