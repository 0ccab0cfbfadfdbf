// The tags the link, image, table and font dialogs write, built from field values without a
// window.
#include <gtest/gtest.h>

#include <QColor>
#include <QString>

#include "markup/TagMarkup.h"

namespace tw {
namespace {

// Every attribute is written, empty fields as two double quotes; typed text goes in as typed.
TEST(TagMarkup, AnchorAndImageWriteEveryAttribute) {
    EXPECT_EQ(AnchorOpenTag("", ""), "<A HREF=\"\" TARGET=\"\">");
    EXPECT_EQ(AnchorOpenTag("../index.html", "_blank"),
              "<A HREF=\"../index.html\" TARGET=\"_blank\">");
    EXPECT_EQ(AnchorOpenTag(" a\"b ", "x y"), "<A HREF=\" a\"b \" TARGET=\"x y\">");
    EXPECT_EQ(ImageTag({"", "", "", "", "0"}),
              "<IMG SRC=\"\" WIDTH=\"\" HEIGHT=\"\" ALT=\"\" BORDER=\"0\">");
    EXPECT_EQ(ImageTag({"Logo.gif", "88", "31", "", "0"}),
              "<IMG SRC=\"Logo.gif\" WIDTH=\"88\" HEIGHT=\"31\" ALT=\"\" BORDER=\"0\">");
    EXPECT_EQ(ImageTag({"C:\\web\\a.gif", "wide", "", "Our logo", ""}),
              "<IMG SRC=\"file:///C:/web/a.gif\" WIDTH=\"wide\" HEIGHT=\"\" ALT=\"Our logo\" "
              "BORDER=\"\">");
}

// WIDTH falls back to 610 alone; ALIGN, VALIGN and BACKGROUND only when given; without a
// background image a space stands before ">".
TEST(TagMarkup, TableOpenTag) {
    TableFields fields{"0", "0", "0", "0", "", "", Qt::black, ""};
    EXPECT_EQ(TableOpenTag(fields),
              "<TABLE WIDTH=\"0\" CELLPADDING=\"0\" CELLSPACING=\"0\" BORDER=\"0\" "
              "BGCOLOR=\"Black\" >");
    fields = {"", "", "", "", "Left", "Top", QColor(0x12, 0xAB, 0xEF), "back.jpg"};
    EXPECT_EQ(TableOpenTag(fields),
              "<TABLE WIDTH=\"610\" CELLPADDING=\"\" CELLSPACING=\"\" BORDER=\"\" ALIGN=\"Left\" "
              "VALIGN=\"Top\" BGCOLOR=\"#12ABEF\" BACKGROUND=\"back.jpg\">");
}

TEST(TagMarkup, FontOpenTagWritesAllThree) {
    EXPECT_EQ(FontOpenTag("", "", Qt::black), "<FONT FACE=\"\" SIZE=\"\" COLOR=\"Black\">");
    EXPECT_EQ(FontOpenTag("Arial", "+1", QColor(0x80, 0, 0)),
              "<FONT FACE=\"Arial\" SIZE=\"+1\" COLOR=\"Maroon\">");
}

}  // namespace
}  // namespace tw
