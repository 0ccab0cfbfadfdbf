// Reading HTML near the caret: the closing tag a typed ">" or "</" calls for, what completion
// offers where, and the tag that matches the one at the caret. Plain functions, tables of cases.
#include <gtest/gtest.h>

#include "workspace/assist/TagScan.h"

namespace tw {
namespace {

// The text before and after the caret, written as one string with "|" for the caret.
struct Split {
    QString before, after;
};
Split At(const char* notation) {
    const QString text = QString::fromUtf8(notation);
    const qsizetype caret = text.indexOf(u'|');
    return {text.left(caret), text.mid(caret + 1)};
}

// A ">" just typed (the last character before the caret) gets its closing tag, in the user's
// letter case, except where none belongs.
TEST(TagScan, ClosingTagForATypedGreaterThan) {
    const struct {
        const char* text;
        const char* closing;
    } cases[] = {
        {"<p>|", "</p>"},
        {"<DIV class=\"x\">|", "</DIV>"},
        {"<Table border=1>|", "</Table>"},
        {"<a href='x>y' title=\"a>b\">|", "</a>"},
        {"<br>|", ""},
        {"<IMG SRC=\"a.png\">|", ""},
        {"<input type=text>|", ""},
        {"<meta charset=utf-8>|", ""},
        {"<link rel=stylesheet>|", ""},
        {"<HR>|", ""},
        {"<span/>|", ""},
        {"</p>|", ""},
        {"<!-- <p>|", ""},
        {"<!-- x --><p>|", "</p>"},
        {"<script>if (a <b>|", ""},
        {"<style>p <b>|", ""},
        {"<script>x</script><b>|", "</b>"},
        {"<title>x<b>|", ""},  // a title's content is text, as a browser reads it
        {"<TITLE>a</TITLE><b>|", "</b>"},
        {"<textarea><p>|", ""},
        {"<a title=\"<b>|", ""},
        {"<p>|</p>", ""},
        {"<p>|</P>", ""},
        {"<p>|</pre>", "</p>"},
        {"a > b|", ""},
        {"<% if a<b>|", ""},
        {"<!DOCTYPE html>|", ""},
        {"x <ul>|\n", "</ul>"},
        {"<!-- x ---><p>|", "</p>"},
        {"<% x %><td>|", "</td>"},
        {"<?x y?><p>|", "</p>"},
        {"<bR>|", ""},
        {"<Wbr>|", ""},
        {"<AREA>|", ""},
        {"<brx>|", "</brx>"},
        {"<in>|", "</in>"},
    };
    for (const auto& c : cases) {
        const Split s = At(c.text);
        EXPECT_EQ(ClosingTagFor(s.before, s.after).toStdString(), c.closing) << c.text;
    }
}

// "</" completes the innermost element still open, as it was written.
TEST(TagScan, CloseCompletionTakesTheInnermostOpenElement) {
    const struct {
        const char* text;
        const char* completion;
    } cases[] = {
        {"<ul><LI>x</|", "LI>"},
        {"<ul><li>x</li></|", "ul>"},
        {"<div><p>a</p><br><img src=x></|", "div>"},
        {"<div><!-- <p> --></|", "div>"},
        {"<script>var a = 1;</|", "script>"},
        {"<title>x<b>y</|", "title>"},
        {"x</|", ""},
        {"<p></p></|", ""},
        {"<p></|p>", ""},
        {"<!-- <p></|", ""},
        {"<TD><p></P></|", "TD>"},
        {"<Ul><li></LI></uL></|", ""},
        {"<div><% a %></|", "div>"},
        {"<div><!-- a ---></|", "div>"},
    };
    for (const auto& c : cases) {
        const Split s = At(c.text);
        EXPECT_EQ(CloseCompletionFor(s.before, s.after).toStdString(), c.completion) << c.text;
    }
}

// Element names after "<" and a letter, attributes after a space in a tag, values after the
// opening quote of a few attributes; in the user's letter case.
TEST(TagScan, CompletionOffersNamesForTheContext) {
    qsizetype entered = -1;
    QStringList names = CompletionFor(u"<t", u't', &entered);
    EXPECT_EQ(entered, 1);
    EXPECT_TRUE(names.contains("table"));
    EXPECT_TRUE(names.contains("textarea"));
    EXPECT_FALSE(names.contains("div"));

    names = CompletionFor(u"<T", u'T', &entered);
    EXPECT_TRUE(names.contains("TABLE"));
    EXPECT_FALSE(names.contains("table"));

    names = CompletionFor(u"<input ", u' ', &entered);
    EXPECT_EQ(entered, 0);
    for (const char* name : {"type", "value", "name", "class", "id", "checked"}) {
        EXPECT_TRUE(names.contains(name)) << name;
    }
    EXPECT_FALSE(names.contains("href"));
    EXPECT_TRUE(CompletionFor(u"<A HREF=\"x\" ", u' ').contains("TARGET"));

    EXPECT_TRUE(CompletionFor(u"<input type=\"", u'"').contains("checkbox"));
    EXPECT_TRUE(CompletionFor(u"<INPUT TYPE='", u'\'').contains("submit"));
    EXPECT_EQ(CompletionFor(u"<a target=\"", u'"'),
              (QStringList{"_blank", "_parent", "_self", "_top"}));
    EXPECT_EQ(CompletionFor(u"<form method=\"", u'"'), (QStringList{"dialog", "get", "post"}));
    EXPECT_TRUE(CompletionFor(u"<link rel=\"", u'"').contains("stylesheet"));

    // Nothing where nothing fits: a second letter, text, a value being typed, a comment.
    for (const auto& [before, typed] : std::initializer_list<std::pair<const char16_t*, QChar>>{
             {u"<ta", u'a'},
             {u"a t", u't'},
             {u"<p title=\"", u'"'},
             {u"<input type=\"c\"", u'"'},
             {u"<!-- <input ", u' '},
             {u"<p title=\"a ", u' '},
         }) {
        EXPECT_TRUE(CompletionFor(before, typed, &entered).isEmpty())
            << QString::fromUtf16(before).toStdString();
        EXPECT_EQ(entered, 0);
    }
}

// The tag matching the one whose name holds the caret, in either direction, passing over
// nested tags of the same name, comments and scripts.
TEST(TagScan, MatchingTagPairsOpeningAndClosingTags) {
    const QString text = QStringLiteral(
        "<div id=a><DIV><!-- </div> --><script>'</div>'</script></DIV>\n<p>x</p></div>");
    const qsizetype outerOpen = 1, innerOpen = text.indexOf("DIV>"),
                    innerClose = text.indexOf("/DIV>") + 1, outerClose = text.lastIndexOf("div>");
    const struct {
        qsizetype caret;
        qsizetype matchStart;
    } cases[] = {
        {outerOpen, outerClose},     {outerOpen + 3, outerClose}, {innerOpen + 1, innerClose},
        {innerClose + 2, innerOpen}, {outerClose, outerOpen},
    };
    for (const auto& c : cases) {
        const auto match = MatchingTag(text, c.caret);
        ASSERT_TRUE(match.has_value()) << c.caret;
        EXPECT_EQ(match->start, c.matchStart) << c.caret;
        EXPECT_EQ(match->end, c.matchStart + 3) << c.caret;
    }
    EXPECT_FALSE(MatchingTag(text, text.indexOf("id=")).has_value());  // not in a name
    EXPECT_FALSE(MatchingTag(u"<br><p>", 2).has_value());              // void
    EXPECT_FALSE(MatchingTag(u"<p><b>x</b>", 1).has_value());          // never closed
}

// The generated table: the current standard's elements with their own and the global
// attributes.
TEST(TagScan, TableHoldsTheStandardsNames) {
    const QStringList& elements = HtmlElementNames();
    for (const char* name : {"a", "article", "div", "table", "template", "video"}) {
        EXPECT_TRUE(elements.contains(name)) << name;
    }
    EXPECT_TRUE(HtmlAttributeNames(u"TD").contains("colspan"));
    EXPECT_TRUE(HtmlAttributeNames(u"nosuch").contains("class"));
    EXPECT_TRUE(HtmlAttributeValues(u"area", u"target").contains("_blank"));
    EXPECT_TRUE(HtmlAttributeValues(u"p", u"title").isEmpty());
}

}  // namespace
}  // namespace tw
