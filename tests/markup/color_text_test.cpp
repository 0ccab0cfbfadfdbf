// ColorToHtmlText: how a colour is written into markup.
#include <gtest/gtest.h>

#include <QColor>

#include "markup/ColorText.h"

namespace tw {
namespace {

struct ColourCase {
    QColor colour;
    const char* text;
};

// Each named colour is written by its name, every other colour as upper-case #RRGGBB -
// including colours one step away from a named one.
TEST(ColorToHtmlText, NamesAndHex) {
    const ColourCase cases[] = {
        {QColor(0x00, 0x00, 0x00), "Black"},   {QColor(0x80, 0x00, 0x00), "Maroon"},
        {QColor(0x00, 0x80, 0x00), "Green"},   {QColor(0x80, 0x80, 0x00), "Olive"},
        {QColor(0x00, 0x00, 0x80), "Navy"},    {QColor(0x80, 0x00, 0x80), "Purple"},
        {QColor(0x00, 0x80, 0x80), "Teal"},    {QColor(0x80, 0x80, 0x80), "Gray"},
        {QColor(0xC0, 0xC0, 0xC0), "Silver"},  {QColor(0xFF, 0x00, 0x00), "Red"},
        {QColor(0x00, 0xFF, 0x00), "Lime"},    {QColor(0xFF, 0xFF, 0x00), "Yellow"},
        {QColor(0x00, 0x00, 0xFF), "Blue"},    {QColor(0xFF, 0x00, 0xFF), "Fuchsia"},
        {QColor(0x00, 0xFF, 0xFF), "Aqua"},    {QColor(0xFF, 0xFF, 0xFF), "White"},
        {QColor(0x12, 0xAB, 0x05), "#12AB05"}, {QColor(0xFE, 0x00, 0x00), "#FE0000"},
        {QColor(0x00, 0x00, 0x01), "#000001"}, {QColor(0xab, 0xcd, 0xef), "#ABCDEF"},
        {QColor(0x80, 0x80, 0x81), "#808081"}, {QColor(0xC0, 0xC0, 0xC1), "#C0C0C1"},
    };
    for (const ColourCase& c : cases) {
        EXPECT_EQ(ColorToHtmlText(c.colour), c.text) << c.colour.name().toStdString();
    }
}

// Only red, green and blue count: a see-through red is still "Red", and a colour given
// in another model is compared by its RGB value.
TEST(ColorToHtmlText, AlphaAndColourModelDoNotMatter) {
    EXPECT_EQ(ColorToHtmlText(QColor(0xFF, 0x00, 0x00, 0x40)), "Red");
    EXPECT_EQ(ColorToHtmlText(QColor::fromHsv(0, 255, 255)), "Red");
    EXPECT_EQ(ColorToHtmlText(QColor::fromCmyk(0, 0, 0, 0)), "White");
}

// The table lists the sixteen names in the colour box's order, each with its value.
TEST(ColorToHtmlText, NamedColourTable) {
    const char* names[] = {"Black", "Maroon",  "Green",  "Olive", "Navy", "Purple",
                           "Teal",  "Gray",    "Silver", "Red",   "Lime", "Yellow",
                           "Blue",  "Fuchsia", "Aqua",   "White"};
    ASSERT_EQ(NamedColors().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i) {
        EXPECT_STREQ(NamedColors()[i].name, names[i]);
        EXPECT_EQ(ColorToHtmlText(QColor::fromRgb(NamedColors()[i].rgb)), names[i]);
    }
}

}  // namespace
}  // namespace tw
