#pragma once
// What every writing tag button leaves in the document, in the caret notation of
// tagtoolbar_fixture.h: from an empty line, and from the middle of "ab|cd".

namespace tw::test {

struct ButtonCase {
    const char* control;
    const char* onEmptyLine;  // result of a press on an empty line
    const char* inMiddle;     // result of a press in "ab|cd"
};

// "·" is a column beyond the line end where the caret stands.
inline const ButtonCase kButtons[] = {
    {"tbtnParagraph", "<P></P>|", "ab<P></P>|cd"},
    {"tbtnBreak", "<BR> |", "ab<BR> |cd"},
    {"tbtnNBSP", "&nbsp; |", "ab&nbsp; |cd"},
    {"tbtnAlignCtr", "<P ALIGN=\"center\"></P>|", "ab<P ALIGN=\"center\"></P>|cd"},
    {"tbtnAlignRt", "<P ALIGN=\"right\"></P>|", "ab<P ALIGN=\"right\"></P>|cd"},
    {"tbtnBold", "<B></B>|", "ab<B></B>|cd"},
    {"tbtnItalic", "<I></I>|", "ab<I></I>|cd"},
    {"tbtnUnderline", "<U></U>|", "ab<U></U>|cd"},
    {"tbtnEmail", "<A HREF=\"mailto:\"></A>|", "ab<A HREF=\"mailto:\"></A>|cd"},
    {"tbtnFplus1", "<FONT SIZE=\"+1\"></FONT>|", "ab<FONT SIZE=\"+1\"></FONT>|cd"},
    {"tbtnFminus1", "<FONT SIZE=\"-1\"></FONT>|", "ab<FONT SIZE=\"-1\"></FONT>|cd"},
    {"ToolbarButton978", "<PRE></PRE>|", "ab<PRE></PRE>|cd"},
    {"ToolbarButton977", "<H1></H1>|", "ab<H1></H1>|cd"},
    {"ToolbarButton976", "<H2></H2>|", "ab<H2></H2>|cd"},
    {"ToolbarButton975", "<H3></H3>|", "ab<H3></H3>|cd"},
    {"ToolbarButton974", "<H4></H4>|", "ab<H4></H4>|cd"},
    {"ToolbarButton973", "<H5></H5>|", "ab<H5></H5>|cd"},
    {"tbtnH6", "<H6></H6>|", "ab<H6></H6>|cd"},
    {"tbtnSubmitBtn", "<INPUT TYPE=\"Submit\" NAME=\"submit1\" VALUE=\"Submit\" ALIGN=\"\">|",
     "ab<INPUT TYPE=\"Submit\" NAME=\"submit1\" VALUE=\"Submit\" ALIGN=\"\">|cd"},
    {"tbtnResetbtn", "<INPUT TYPE=\"RESET\">|", "ab<INPUT TYPE=\"RESET\">|cd"},
    // The left pair of list buttons writes what the right pair writes.
    {"tbtnULwiz", "<UL></UL>|", "ab<UL></UL>|cd"},
    {"tbtnOLwiz", "<OL></OL>|", "ab<OL></OL>|cd"},
    {"tbtnUL", "<UL></UL>|", "ab<UL></UL>|cd"},
    {"tbtnOL", "<OL></OL>|", "ab<OL></OL>|cd"},
    {"tbtnLI", "<LI></LI>|", "ab<LI></LI>|cd"},
    // Each CaretRight before a break carries one character of the rest of the line along.
    {"tbtnDL", "<DL>\n<DT>D|D\n</DL>", "ab<DL>c\n<DT>D|Dd\n</DL>"},
    {"tbtnDT", "<DT>|", "ab<DT>|cd"},
    {"tbtnDD", "<DD>|", "ab<DD>|cd"},
    {"tbtnM", "<MENU></MENU>|", "ab<MENU></MENU>|cd"},
    {"tbtnTR", "<TR></TR>|", "ab<TR></TR>|cd"},
    {"tbtnTH", "<TH></TH>|", "ab<TH></TH>|cd"},
    {"tbtnTD", "<TD></TD>|", "ab<TD></TD>|cd"},
    {"tbtnScriptTag", "<SCRIPT LANGUAGE=\"JavaScript\"></SCRIPT>|",
     "ab<SCRIPT LANGUAGE=\"JavaScript\"></SCRIPT>|cd"},
    {"tbtnDocumentWrite", "document.write(\"\")|", "abdocument.write(\"\")|cd"},
    {"tbtnASPLeft", "<%·|", "ab<%c|d"},
    {"tbtnASPRight", "%>·|", "ab%>c|d"},
    {"tbtnASPIncl", "<!--#include file=\"\"-->·|", "ab<!--#include file=\"\"-->c|d"},
    {"tbtnASPif", "<% if %>·|", "ab<% if %>c|d"},
    {"tbtnASPifthen", "<% If %><% Else %>·|", "ab<% If %><% Else %>c|d"},
    {"tbtnASPend", "<% End if %>·|", "ab<% End if %>c|d"},
    {"tbtnASPwr", "<% Response.Write \"\"%>·|", "ab<% Response.Write \"\"%>c|d"},
    {"tbtnASPRF", "Request.Form(\"\")·|", "abRequest.Form(\"\")c|d"},
    {"tbtnASPRQ", "Request.QueryString(\"\")·|", "abRequest.QueryString(\"\")c|d"},
    {"tbtnASPado",
     "Server.ScriptTimeout = 300\n"
     "Set conn1 = Server.CreateObject(\"ADODB.Connection\")\n"
     "conn1.Open \"dsn\", \"user\", \"password\"\n"
     "conn1.Close\n"
     "|",
     "abServer.ScriptTimeout = 300c\n"
     "Set conn1 = Server.CreateObject(\"ADODB.Connection\")d\n"
     "conn1.Open \"dsn\", \"user\", \"password\"\n"
     "conn1.Close\n"
     "|"},
};

}  // namespace tw::test
