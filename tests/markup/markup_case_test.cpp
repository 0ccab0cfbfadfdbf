// Lower-case markup: tag and attribute names lowered, everything else written as given, also
// when the markup comes in pieces.
#include <gtest/gtest.h>

#include "markup/MarkupCase.h"

namespace tw {
namespace {

TEST(MarkupCase, LowersOnlyTagAndAttributeNames) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"<P ALIGN=\"Center\">Text AND <B>", "<p align=\"Center\">Text AND <b>"},
        {"</TABLE>", "</table>"},
        {"<TD WIDTH=50% BGCOLOR=Red NOWRAP>", "<td width=50% bgcolor=Red nowrap>"},
        {"<A HREF='X.HTM' TITLE=\"A>B\">", "<a href='X.HTM' title=\"A>B\">"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">",
         "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"},
        {"<!-- Start of the Header <B> -->", "<!-- Start of the Header <B> -->"},
        {"<!--#include file=\"\"-->", "<!--#include file=\"\"-->"},
        {"<% Response.Write \"<B>\"%>", "<% Response.Write \"<B>\"%>"},
        {"<SCRIPT LANGUAGE=\"JavaScript\">if (A<B) X();</SCRIPT>",
         "<script language=\"JavaScript\">if (A<B) X();</script>"},
        {"<TEXTAREA NAME=\"T\"><B>as typed</B></TEXTAREA>",
         "<textarea name=\"T\"><B>as typed</B></textarea>"},
        {"<BR/> a < B", "<br/> a < B"},
        {"Request.Form(\"\")", "Request.Form(\"\")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LowerCaseMarkup(QString::fromUtf8(c.in)).toStdString(), c.out) << c.in;
    }
}

// Pieces written one after another keep their place: a tag begun in one piece goes on in the
// next, and a value or comment too.
TEST(MarkupCase, FollowsMarkupAcrossPieces) {
    MarkupCaser cased(true);
    QString out;
    for (const char* piece : {"<BODY ", "BGCOLOR=\"White\" ", "TEXT=\"Bl", "ACK\" ALINK=\"X\"", ">",
                              "<", "!-", "- <B> -->", "<", "HR>"}) {
        out += cased(QString::fromUtf8(piece));
    }
    EXPECT_EQ(out.toStdString(),
              "<body bgcolor=\"White\" text=\"BlACK\" alink=\"X\"><!-- <B> --><hr>");

    MarkupCaser asWritten(false);
    EXPECT_EQ(asWritten("<P ALIGN=\"x\">").toStdString(), "<P ALIGN=\"x\">");
}

}  // namespace
}  // namespace tw
