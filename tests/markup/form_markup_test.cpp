// The markup of the form element dialogs, the page template and the wizard, built from
// field values without any window, and the data of the character list and the tag tree.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <string>

#include "base/ColorConstants.h"
#include "markup/CharacterList.h"
#include "markup/FormMarkup.h"
#include "markup/PageTemplate.h"
#include "markup/TagTreeData.h"
#include "tests/markup/tagtoolbar_fixture.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

// A buffer of its own (no view), as the builders' scripts leave it.
QString Written(const EditScript& script, const QString& before = QStringLiteral("|")) {
    TMemoSource source(nullptr, QStringLiteral("MemoSource1"));
    test::SetCaretText(source, before);
    RunEditScript(source, script);
    return test::DescribeCaretText(source);
}

// All the texts a script inserts, joined: the markup without the caret moves.
QString Inserted(const EditScript& script) {
    QString all;
    for (const EditStep& step : script) {
        if (step.op == EditStep::Op::Text) {
            all += step.text;
        }
    }
    return all;
}

// Field texts go in as typed: quotes and angle brackets are not escaped, blanks not trimmed
// (only the drop-down's SIZE is trimmed).
TEST(FormMarkup, FieldTextsAreWrittenUnchanged) {
    EXPECT_EQ(Inserted(FormMarkup({" a\"b ", "", "<t>"})),
              "<FORM ACTION=\" a\"b \" METHOD=\"\" TARGET=\"<t>\"></FORM>");
    EXPECT_EQ(Inserted(ComboMarkup({" n ", "   12", "    0"})),
              "<SELECT NAME=\" n \" SIZE=\"12\"></SELECT>");
}

// The OPTION count is read before anything is built: a count without a digit is an error,
// not a half-written SELECT tag.
TEST(FormMarkup, AnOptionCountWithoutADigitBuildsNothing) {
    const struct {
        const char* text;
        int count;  // -1: conversion error
    } cases[] = {{"    3", 3},  {"   12", 12}, {"00007", 7}, {"    0", 0},
                 {"     ", -1}, {"", -1},      {"1 2", -1}};
    for (const auto& c : cases) {
        if (c.count < 0) {
            EXPECT_THROW(OptionCount(c.text), ConversionError) << c.text;
            EXPECT_THROW(ComboMarkup({"s", "1", c.text}), ConversionError) << c.text;
        } else {
            EXPECT_EQ(OptionCount(c.text), c.count) << c.text;
        }
    }
    // The message names the text that is no number.
    const auto message = [](const QString& text) -> std::string {
        try {
            OptionCount(text);
        } catch (const ConversionError& e) {
            return e.what();
        }
        return "nothing thrown";
    };
    EXPECT_EQ(message("     "), "'     ' is not a valid integer value");
}

// The template of "New HTML", line by line, the caret on the empty last line.
TEST(PageTemplate, NewHtmlWritesTheMarkedSections) {
    const QString tab(8, QLatin1Char(' '));  // the editor writes a tab as spaces
    const QStringList expected = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
        "<HTML>",
        "<HEAD>",
        tab + "<TITLE></TITLE>",
        tab + "<META NAME=\"Author\" CONTENT=\"your name\">",
        tab + "<META NAME=\"Generator\" CONTENT=\"Tagwright\">",
        "</HEAD>",
        "<BODY>",
        "",
        "<!-- Start of the Header for this Page -->",
        "",
        "<!-- End of the Header for this Page -->",
        "",
        "<!-- Start of the Body for this Page -->",
        "",
        "<!-- End of the Body for this Page -->",
        "",
        "<!-- Start of the Footer for this Page -->",
        "",
        "<!-- End of the Footer for this Page -->",
        "",
        "</BODY></HTML>",
        "|",
    };
    EXPECT_EQ(Written(NewHtmlTemplate()).split('\n'), expected);
}

// The wizard's page with untouched colours: the title between the TITLE tags, the colour
// names without "cl", the caret left on the second empty line.
TEST(PageTemplate, WizardPageCarriesTitleAndColours) {
    const QString tab(8, QLatin1Char(' '));
    const QStringList expected = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
        "<HTML>",
        "<HEAD>",
        tab + "<TITLE>My page</TITLE>",
        tab + "<META NAME=\"Author\" CONTENT=\"your name\">",
        tab + "<META NAME=\"Generator\" CONTENT=\"Tagwright\">",
        "</HEAD>",
        "<BODY BGCOLOR=\"White\" BACKGROUND=\"\" TEXT=\"Black\" LINK=\"red\" VLINK=\"blue\" "
        "ALINK=\"fuchsia\">",
        "<BR>",
        "",
        QString(13, QChar(0x00B7)) + "|",
        "</BODY></HTML>",
    };
    EXPECT_EQ(Written(NewPageMarkup("My page", PageColors())).split('\n'), expected);
    EXPECT_EQ(Inserted(NewPageMarkup("", PageColors())).count("<TITLE></TITLE>"), 1);
}

// 171 entries: the four named controls and space, then 33 to 199 in Windows-1252.
TEST(CharacterList, HoldsTheCodesTheWindowOffers) {
    const QStringList entries = CharacterEntries();
    ASSERT_EQ(entries.size(), 171);
    const struct {
        int index;
        QString text;
    } cases[] = {
        {0, QStringLiteral("9: [tab]\t")},
        {1, QStringLiteral("10: [Line Feed]\n")},
        {2, QStringLiteral("13: [Carriage Rt]\r")},
        {3, QStringLiteral("32: space ")},
        {4, QStringLiteral("33: !")},
        {9, QStringLiteral("38: &")},
        {36, QStringLiteral("65: A")},
        {99, QStringLiteral("128: ") + QChar(0x20AC)},
        {100, QStringLiteral("129: ") + QChar(0x0081)},
        {120, QStringLiteral("149: ") + QChar(0x2022)},
        {130, QStringLiteral("159: ") + QChar(0x0178)},
        {131, QStringLiteral("160: ") + QChar(0x00A0)},
        {140, QStringLiteral("169: ") + QChar(0x00A9)},
        {170, QStringLiteral("199: ") + QChar(0x00C7)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entries[c.index], c.text) << c.index;
    }
}

TEST(CharacterList, AnEntryStandsForItsNumericReference) {
    EXPECT_EQ(CharacterReference("38: &"), "&#38;");
    EXPECT_EQ(CharacterReference("32: space "), "&#32;");
    EXPECT_EQ(CharacterReference("9: [tab]\t"), "&#9;");
    EXPECT_EQ(CharacterReference("58: :"), "&#58;");  // cut at the first colon
}

// Four top-level nodes, 219 in all, the texts exactly as inserted.
TEST(TagTree, HoldsTheFixedNodes) {
    const std::vector<TagTreeNode>& tree = TagTree();
    EXPECT_EQ(CountNodes(tree), 219);
    ASSERT_EQ(tree.size(), 4u);
    const struct {
        const char* text;
        size_t children;
    } tops[] = {{"Find the tag you want to insert and right-click on it.", 0},
                {"HTML Tags", 99},
                {"Attributes", 69},
                {"ASP Tags", 47}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(tree[i].text, QString::fromUtf8(tops[i].text));
        EXPECT_EQ(tree[i].children.size(), tops[i].children) << tops[i].text;
    }
    const struct {
        size_t group, index;
        const char* text;
    } cases[] = {
        {1, 0, "<!--  -->"},
        {1, 2, "<A HREF=##></A>"},
        {1, 49, "<HTML><HEAD><TITLE></TITLE></HEAD><BODY></BODY></HTML>"},
        {1, 98, "<WBR></WBR>"},
        {2, 0, "ACTION="},
        {2, 12, "CLEAR"},
        {2, 68, "WRAP="},
        {3, 0, "<!--#include file=##-->"},
        {3, 1, "<%  %>"},
        {3, 6, "<%= Request.ServerVariables(#ALL_HTTP#) %>"},
        {3, 43, "SERVER.MAPPATH(REQUEST.SERVERVARIABLES(#PATH_INFO#))"},
        {3, 46, "TITLE="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tree[c.group].children.at(c.index).text, QString::fromUtf8(c.text));
    }
}

}  // namespace
}  // namespace tw
