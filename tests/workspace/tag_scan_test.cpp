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
        // Server blocks end at their own end, whatever ">" they hold.
        {"<?php $a->b(); echo \"<li>|", ""},
        {"<?php $x = ['a' => 1]; echo '<li>|", ""},
        {"<?php $a->b(); ?><li>|", "</li>"},
        {"<% If a > b Then %><td>|", "</td>"},
        {"<a href=\"<?php echo $u->x ?>\">|", "</a>"},
        {"<a href=\"<%= \"x\" %>\">|", "</a>"},
        {"<a href=<?php echo $u->x ?>>|", "</a>"},
        // Pages that leave optional closing tags out get none for those.
        {"<UL><LI>one<LI>|", ""},
        {"<ul><li>one</li><li>|", "</li>"},
        {"<ul><li>|", "</li>"},
        {"<p>one<p>|", ""},
        {"<p>one<div>|", "</div>"},
        {"<ul><li>a<li>b</ul><ul><li>|", ""},
        {"<table><tr><td>a<td>|", ""},
        {"<dl><dt>a<dd>|", ""},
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
        {"<script>var a = 1;</|", ""},  // a script's own "</" (a string, a comparison)
        {"<style>p { }</|", ""},
        {"<script>s = \"<b>\" + x + \"</|", ""},
        {"<title>x<b>y</|", "title>"},
        {"x</|", ""},
        {"<p></p></|", ""},
        {"<p></|p>", ""},
        {"<!-- <p></|", ""},
        {"<TD><p></P></|", "TD>"},
        {"<Ul><li></LI></uL></|", ""},
        {"<div><% a %></|", "div>"},
        {"<div><!-- a ---></|", "div>"},
        {"<ul><?php $a->b ?></|", "ul>"},
        {"<ul><?php $a->b; echo \"</|", ""},
        // Only what is not closed after the caret.
        {"<p>text</|</p>", ""},
        {"<div><p>text</|</p></div>", ""},
        {"<div><p>text</|\n</div>", "p>"},
        {"<div>text</|<p>x</p></div>", ""},
        // Optional closing tags the page leaves out are passed over.
        {"<UL><LI>one<LI>two</|", "UL>"},
        {"<ul><li>one</li><li>two</|", "li>"},
        {"<table><tr><td>a<td>b</|", "tr>"},
        {"<p>a<p>b</|", "p>"},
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

// Only the standard's current names: nothing obsolete, proprietary or only proposed; the
// older attributes pages still use are offered, and marked as older.
TEST(TagScan, TableHoldsNoNamesOutsideTheStandard) {
    const QStringList& elements = HtmlElementNames();
    for (const char* name : {"fencedframe", "param", "rb", "font", "center", "marquee", "blink",
                             "selectedcontent", "frame"}) {
        EXPECT_FALSE(elements.contains(name)) << name;
    }
    const QStringList types = HtmlAttributeValues(u"input", u"type");
    EXPECT_FALSE(types.contains("datetime"));
    EXPECT_TRUE(types.contains("datetime-local"));
    EXPECT_FALSE(HtmlAttributeNames(u"canvas").contains("moz-opaque"));
    for (const char* name : {"contextmenu", "dropzone", "onformchange", "onforminput",
                             "onmousewheel", "onreadystatechange", "onshow", "aria-grabbed",
                             "aria-dropeffect", "virtualkeyboardpolicy"}) {
        EXPECT_FALSE(HtmlAttributeNames(u"div").contains(name)) << name;
    }
    for (const auto& [element, older] :
         std::initializer_list<std::pair<const char16_t*, const char*>>{{u"body", "bgcolor"},
                                                                        {u"td", "nowrap"},
                                                                        {u"table", "cellpadding"},
                                                                        {u"img", "border"},
                                                                        {u"hr", "noshade"},
                                                                        {u"p", "align"}}) {
        EXPECT_TRUE(HtmlOlderAttributeNames(element).contains(older)) << older;
        EXPECT_TRUE(HtmlAttributeNames(element).contains(older)) << older;
    }
    EXPECT_FALSE(HtmlOlderAttributeNames(u"td").contains("colspan"));
    EXPECT_FALSE(HtmlAttributeNames(u"body").contains("bottommargin"));
}

// What a window's start stands in, from the look before it: the last block opener and whether
// it closed, an opener in an earlier block being only its text.
TEST(TagScan, BlockStateAtTheEndOfTheLookBack) {
    using K = BlockStart::Kind;
    const struct {
        const char* bytes;
        K kind;
        const char* element;
    } cases[] = {
        {"<p>text", K::Markup, ""},
        {"", K::Markup, ""},
        {"<script>var a = 1;", K::RawText, "script"},
        {"<SCRIPT type=\"text/javascript\">var a = 1;", K::RawText, "SCRIPT"},
        {"<script>a</script><p>", K::Markup, ""},
        {"<script>a</SCRIPT ><p>", K::Markup, ""},
        {"<style>p { color: red }", K::RawText, "style"},
        {"<title>A & B", K::RawText, "title"},
        {"<textarea>x", K::RawText, "textarea"},
        {"<scripts>x", K::Markup, ""},
        {"<!-- a note <b>", K::Comment, ""},
        {"<!-- a --> <b>", K::Markup, ""},
        {"<?php $a->b(); $c = ['x' => 1];", K::Server, ""},
        {"<?php $a->b(); ?><p>", K::Markup, ""},
        {"<% If a > b Then", K::Server, ""},
        {"<% a %><p>", K::Markup, ""},
        // Openers inside other blocks are their text.
        {"<script>s = '<!--'; t = 1;", K::RawText, "script"},
        {"<script>s = '<!--';</script><p>", K::Markup, ""},
        {"<!-- <script> -->x", K::Markup, ""},
        {"<!-- <script> x", K::Comment, ""},
        {"<script>if (i-->0) x = '<%';", K::RawText, "script"},
        {"<script src=\"<%= url %>\">var a;", K::RawText, "script"},
        {"<script src=\"<%= url %>\"></script><p>", K::Markup, ""},
        {"<script/><p>", K::Markup, ""},
    };
    for (const auto& c : cases) {
        const BlockStart state = BlockStateAt(c.bytes);
        EXPECT_EQ(state.kind, c.kind) << c.bytes;
        EXPECT_EQ(state.element.toStdString(), c.element) << c.bytes;
    }
    const BlockStart inTag = BlockStateAt("<script src='x.js'");
    EXPECT_EQ(inTag.kind, K::RawText);
    EXPECT_TRUE(inTag.inTag);
    EXPECT_EQ(inTag.quote, QChar());
    EXPECT_EQ(BlockStateAt("<script src='x.js").quote, u'\'');
    EXPECT_EQ(BlockStateAt("<?php $a->b").server, u'?');
    EXPECT_EQ(BlockStateAt("<% a").server, u'%');
}

// A window that begins inside a block: nothing is closed or completed in it, and markup after
// the block's end is read as markup.
TEST(TagScan, AWindowStartingInsideABlock) {
    const BlockStart script{BlockStart::Kind::RawText, QStringLiteral("script"), {}, false, {}};
    const BlockStart comment{BlockStart::Kind::Comment, {}, {}, false, {}};
    const BlockStart php{BlockStart::Kind::Server, {}, u'?', false, {}};
    const BlockStart scriptTag{BlockStart::Kind::RawText, QStringLiteral("script"), {}, true, u'"'};
    EXPECT_EQ(ClosingTagEdit(u"x = a <b>", u"", 0, script).insert, QString());
    EXPECT_EQ(ClosingTagEdit(u"a;</script><b>", u"", 0, script).insert, QStringLiteral("</b>"));
    EXPECT_EQ(ClosingTagEdit(u"a note <em>", u"", 0, comment).insert, QString());
    EXPECT_EQ(ClosingTagEdit(u"a note --><em>", u"", 0, comment).insert, QStringLiteral("</em>"));
    EXPECT_EQ(ClosingTagEdit(u"$a->b; echo '<li>", u"", 0, php).insert, QString());
    EXPECT_EQ(ClosingTagEdit(u"$a->b; ?><li>", u"", 0, php).insert, QStringLiteral("</li>"));
    EXPECT_EQ(ClosingTagEdit(u"js\">if (a <b>", u"", 0, scriptTag).insert, QString());
    EXPECT_EQ(CloseCompletionFor(u"s = '</", u"", script), QString());
    EXPECT_EQ(CloseCompletionFor(u"a</script><div>x</", u"", script), QStringLiteral("div>"));
    EXPECT_EQ(CloseCompletionFor(u"note </", u"", comment), QString());
    EXPECT_TRUE(CompletionFor(u"note <t", u't', nullptr, comment).isEmpty());
    EXPECT_FALSE(CompletionFor(u"--> <t", u't', nullptr, comment).isEmpty());
}

// The closing tags the help wrote right after the caret: a tag that ends the element they
// close takes their place, a nested one of the same name gets its own.
TEST(TagScan, ClosingTagEditWithTheHelpsOwnClosingTags) {
    const struct {
        const char* text;
        qsizetype helpWritten;
        const char* insert;
        qsizetype replace;
    } cases[] = {
        {"<ul><li>one<li>|</li></ul>", 10, "</li>", 5},
        {"<UL><LI>one<LI>|</LI></UL>", 10, "</LI>", 5},
        {"<table><tr><td>a<tr>|</td></tr></table>", 18, "</tr>", 10},
        {"<p>text<ul>|</p>", 4, "</ul>", 4},
        {"<dl><dt>a<dd>|</dt></dl>", 10, "</dd>", 5},
        {"<div>|</div>", 6, "</div>", 0},
        {"<div>|</div>", 0, "", 0},
        {"<b>x<b>|</b>", 4, "</b>", 0},
        {"<ul><li>|</ul>", 5, "</li>", 0},
    };
    for (const auto& c : cases) {
        const Split s = At(c.text);
        const ClosingEdit edit = ClosingTagEdit(s.before, s.after, c.helpWritten);
        EXPECT_EQ(edit.insert.toStdString(), c.insert) << c.text;
        EXPECT_EQ(edit.replace, c.replace) << c.text;
    }
    QList<qsizetype> lengths;
    EXPECT_EQ(LeadingClosingTags(u"</li></UL>x</p>", &lengths), (QStringList{"li", "UL"}));
    EXPECT_EQ(lengths, (QList<qsizetype>{5, 5}));
    EXPECT_TRUE(LeadingClosingTags(u"</li").isEmpty());
}

// The open elements and the ones a page ended without closing tags.
TEST(TagScan, ImpliedClosingTags) {
    const struct {
        const char* text;
        QStringList open;
        QStringList leftOut;
    } cases[] = {
        {"<ul><li>one<li>two", {"ul", "li"}, {"li"}},
        {"<ul><li>one</li><li>two", {"ul", "li"}, {}},
        {"<ul><li>one<li>two</ul><p>", {"p"}, {"li"}},
        {"<table><tr><td>a<td>b<tr><td>c", {"table", "tr", "td"}, {"td", "tr"}},
        {"<p>a<div>b", {"div"}, {"p"}},
        {"<p>a<span>b", {"p", "span"}, {}},
        {"<div>a<div>b", {"div", "div"}, {}},
        {"<select><option>a<option>b<optgroup>", {"select", "optgroup"}, {"option"}},
        {"<dl><dt>a<dd>b<dt>", {"dl", "dt"}, {"dt", "dd"}},
    };
    for (const auto& c : cases) {
        const MarkupContext ctx = ContextAt(QString::fromUtf8(c.text));
        EXPECT_EQ(ctx.open, c.open) << c.text;
        EXPECT_EQ(ctx.leftOut, c.leftOut) << c.text;
    }
}

}  // namespace
}  // namespace tw
