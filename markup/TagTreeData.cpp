/*
 * Holds the fixed contents of the tag tree: a hint node followed by three groups (HTML tags,
 * attributes, ASP tags). The Group template builds each group from a static array of UTF-16
 * literals. TagTree builds the tree on its first call and returns the same vector after that.
 * CountNodes walks the tree recursively and counts every node at any depth.
 */
#include "markup/TagTreeData.h"

namespace tw {

namespace {
// HTML Tags
const char16_t* const kGroup0[] = {
    u"<!--  -->",
    u"<!DOCTYPE>",
    u"<A HREF=##></A>",
    u"<A NAME=##></A>",
    u"<ABBREV></ABBREV>",
    u"<ACRONYM></ACRONYM>",
    u"<ADDRESS></ADDRESS>",
    u"<APPLET></APPLET>",
    u"<AREA>",
    u"<AU></AU>",
    u"<B></B>",
    u"<BANNER></BANNER>",
    u"<BASE>",
    u"<BASEFONT>",
    u"<BGSOUND>",
    u"<BIG></BIG>",
    u"<BLINK></BLINK>",
    u"<BLOCKQUOTE></BLOCKQUOTE>",
    u"<BODY></BODY>",
    u"<BQ></BQ>",
    u"<BR>",
    u"<CAPTION></CAPTION>",
    u"<CENTER></CENTER>",
    u"<CITE></CITE>",
    u"<CODE></CODE>",
    u"<COMMENT></COMMENT>",
    u"<DD>",
    u"<DEL></DEL>",
    u"<DFN></DFN>",
    u"<DIR></DIR>",
    u"<DIV></DIV>",
    u"<DL></DL>",
    u"<DT>",
    u"<EM></EM>",
    u"<FIG></FIG>",
    u"<FN></FN>",
    u"<FONT></FONT>",
    u"<FORM></FORM>",
    u"<FRAME></FRAME>",
    u"<FRAMESET></FRAMESET>",
    u"<H1></H1>",
    u"<H2></H2>",
    u"<H3></H3>",
    u"<H4></H4>",
    u"<H5></H5>",
    u"<H6></H6>",
    u"<HEAD></HEAD>",
    u"<HR>",
    u"<HTML></HTML>",
    u"<HTML><HEAD><TITLE></TITLE></HEAD><BODY></BODY></HTML>",
    u"<I></I>",
    u"<IMG>",
    u"<INPUT TYPE=></INPUT>",
    u"<INS></INS>",
    u"<ISINDEX>",
    u"<KBD></KBD>",
    u"<LI>",
    u"<LINK>",
    u"<LISTING></LISTING>",
    u"<MAP></MAP>",
    u"<MARQUEE></MARQUEE>",
    u"<MENU></MENU>",
    u"<META>",
    u"<MULTICOL></MULTICOL>",
    u"<NEXTID>",
    u"<NOBR></NOBR>",
    u"<NOFRAMES></NOFRAMES>",
    u"<NOTE></NOTE>",
    u"<OL></OL>",
    u"<OPTION>",
    u"<OVERLAY>",
    u"<P></P>",
    u"<PARAM></PARAM>",
    u"<PERSON></PERSON>",
    u"<PLAINTEXT></PLAINTEXT>",
    u"<PRE></PRE>",
    u"<Q></Q>",
    u"<RANGE>",
    u"<S></S>",
    u"<SELECT></SELECT>",
    u"<SMALL></SMALL>",
    u"<SPACER>",
    u"<STRIKE></STRIKE>",
    u"<STRONG></STRONG>",
    u"<STYLE>",
    u"<SUB></SUB>",
    u"<SUP></SUP>",
    u"<TAB>",
    u"<TABLE></TABLE>",
    u"<TD></TD>",
    u"<TEXTAREA></TEXTAREA>",
    u"<TH></TH>",
    u"<TITLE></TITLE>",
    u"<TR></TR>",
    u"<TT></TT>",
    u"<U></U>",
    u"<UL></UL>",
    u"<VAR></VAR>",
    u"<WBR></WBR>",
};

// Attributes
const char16_t* const kGroup1[] = {
    u"ACTION=",       u"ALIGN=",       u"ALINK=",        u"ALT=",          u"BACKGROUND=",
    u"BEHAVIOR=",     u"BGCOLOR=",     u"BGPROPERTIES=", u"BORDER=",       u"BORDERCOLOR=",
    u"CELLPADDING=",  u"CELLSPACING=", u"CLEAR",         u"CODE=",         u"CODEBASE=",
    u"COLOR=",        u"COLS=",        u"COLSPAN=",      u"COMPACT",       u"CONTENT=",
    u"COORDS=",       u"DIRECTION=",   u"DYNSRC=",       u"ENCTYPE=",      u"FACE=",
    u"FRAMESPACING=", u"HEIGHT=",      u"HREF=",         u"HSPACE=",       u"HTTP-EQUIV=",
    u"ISMAP",         u"LEFTMARGIN=",  u"LINK=",         u"LOOP=",         u"MARGINHEIGHT=",
    u"MARGINWIDTH=",  u"MAXLENGTH=",   u"METHOD=",       u"METHODS=",      u"NAME=",
    u"NOHREF",        u"NORESIZE",     u"NOSHADE",       u"NOWRAP",        u"REL=",
    u"REV=",          u"ROWS=",        u"ROWSPAN=",      u"SCROLLAMOUNT=", u"SCROLLDELAY=",
    u"SCROLLING=",    u"SHAPE=",       u"SIZE=",         u"SRC=",          u"START=",
    u"TARGET=",       u"TEXT=",        u"TITLE=",        u"TOPMARGIN=",    u"TYPE=",
    u"URN=",          u"USEMAP=",      u"VALIGN=",       u"VALUE=",        u"VERSION=",
    u"VLINK=",        u"VSPACE=",      u"WIDTH=",        u"WRAP=",
};

// ASP Tags
const char16_t* const kGroup2[] = {
    u"<!--#include file=##-->",
    u"<%  %>",
    u"<% Else %>",
    u"<% End If %>",
    u"<% If  %>",
    u"<%=  %>",
    u"<%= Request.ServerVariables(#ALL_HTTP#) %>",
    u"<%= Request.ServerVariables(#AUTH_PASS#) %>",
    u"<%= Request.ServerVariables(#AUTH_TYPE#) %>",
    u"<%= Request.ServerVariables(#CONTENT_LENGTH#) %>",
    u"<%= Request.ServerVariables(#CONTENT_TYPE#) %>",
    u"<%= Request.ServerVariables(#GATEWAY_INTERFACE#) %>",
    u"<%= Request.ServerVariables(#PATH_INFO#) %>",
    u"<%= Request.ServerVariables(#PATH_TRANSLATED#) %>",
    u"<%= Request.ServerVariables(#QUERY_STRING#) %>",
    u"<%= Request.ServerVariables(#REMOTE_ADDR#) %>",
    u"<%= Request.ServerVariables(#REMOTE_HOST#) %>",
    u"<%= Request.ServerVariables(#REMOTE_IDENT#) %>",
    u"<%= Request.ServerVariables(#REMOTE_USER#) %>",
    u"<%= Request.ServerVariables(#REQUEST_BODY#) %>",
    u"<%= Request.ServerVariables(#REQUEST_METHOD#) %>",
    u"<%= Request.ServerVariables(#SCRIPT_NAME#) %>",
    u"<%= Request.ServerVariables(#SERVER_NAME#) %>",
    u"<%= Request.ServerVariables(#SERVER_PORT#) %>",
    u"<%= Request.ServerVariables(#SERVER_PROTOCOL#) %>",
    u"<%= Request.ServerVariables(#SERVER_SOFTWARE#) %>",
    u"APPLICATION(##)",
    u"DO WHILE",
    u"DO WHILE NOT",
    u"REQUEST.COOKIES(##)",
    u"REQUEST.FORM(##)",
    u"REQUEST.QUERYSTRING(##)",
    u"REQUEST.SERVERVARIABLES(##)",
    u"RESPONSE.WRITE()",
    u"SERVER.CREATEOBJECT(##)",
    u"SERVER.CREATEOBJECT(#ADODB.COMMAND#)",
    u"SERVER.CREATEOBJECT(#ADODB.CONNECTION#)",
    u"SERVER.CREATEOBJECT(#ADODB.RECORDSET#)",
    u"SERVER.CREATEOBJECT(#MSWC.ADROTATOR#)",
    u"SERVER.CREATEOBJECT(#MSWC.BROWSERTYPE#)",
    u"SERVER.CREATEOBJECT(#MSWC.NEXTLINK#)",
    u"SERVER.CREATEOBJECT(#SCRIPTING.FILESYSTEMOBJECT#)",
    u"SERVER.HTMLENCODE(##)",
    u"SERVER.MAPPATH(REQUEST.SERVERVARIABLES(#PATH_INFO#))",
    u"SERVER.URLENCODE(##)",
    u"SESSION(##)",
    u"TITLE=",
};

// N is deduced from the array, so the reserve and the loop always match its length. Adding an
// entry to an array needs no count changed anywhere else.
template <size_t N>
TagTreeNode Group(const char16_t* text, const char16_t* const (&children)[N]) {
    // The group node and each of its children start with an empty child list, so every entry below
    // a group is a leaf.
    TagTreeNode node{QString::fromUtf16(text), {}};
    // Reserving N up front keeps push_back from reallocating while the children are added.
    node.children.reserve(N);
    for (const char16_t* child : children) {
        // QString::fromUtf16 reads each null-terminated literal into a new QString. The arrays
        // point only at string literals, which live for the whole program.
        node.children.push_back({QString::fromUtf16(child), {}});
    }
    // Returned by value; the finished node is moved or elided into the initializer list of the
    // caller.
    return node;
}

}  // namespace

// Callers get a const reference, so the tree cannot be changed through it. The first top-level
// node has no children and holds the hint text, not a tag.
const std::vector<TagTreeNode>& TagTree() {
    // A function-local static is built once on the first call (C++11 makes that initialisation
    // thread-safe), and the returned reference stays valid for the rest of the program.
    static const std::vector<TagTreeNode> tree = {
        {QStringLiteral("Find the tag you want to insert and right-click on it."), {}},
        Group(u"HTML Tags", kGroup0),
        Group(u"Attributes", kGroup1),
        Group(u"ASP Tags", kGroup2),
    };
    return tree;
}

int CountNodes(const std::vector<TagTreeNode>& nodes) {
    // An empty list gives 0, which ends the recursion at every leaf.
    int n = 0;
    for (const TagTreeNode& node : nodes) {
        // Each node counts itself plus all its descendants. A list of one leaf and one group with
        // three leaves gives 1 + (1 + 3) = 5.
        n += 1 + CountNodes(node.children);
    }
    return n;
}

}  // namespace tw
