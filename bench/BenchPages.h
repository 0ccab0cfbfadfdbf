#pragma once
// The pages the editor benchmarks type into: hand-written-looking HTML of many lines, and one
// long line of minified markup.

#include <QByteArray>

namespace tw::bench {

// A page of `lines` lines of hand-written-looking HTML, about 50 bytes each.
inline QByteArray Page(int lines) {
    static const char* const kLines[] = {
        "<TR><TD CLASS=\"cell\">Order total</TD><TD>12.50</TD></TR>",
        "  <P ALIGN=\"center\">Customer address and shipping</P>",
        "<% If Request.Form(\"status\") = \"shipped\" Then %>",
        "    <INPUT TYPE=\"text\" NAME=\"qty\" VALUE=\"1\" SIZE=\"4\">",
        "<!-- note: remark about the invoice, café prices -->",
    };
    QByteArray page;
    page.reserve(static_cast<qsizetype>(lines) * 56);
    for (int i = 0; i < lines; ++i) {
        page += kLines[i % 5];
        page += '\n';
    }
    return page;
}

// A page of one line of `bytes` bytes (minified markup, no line break).
inline QByteArray OneLine(int bytes) {
    QByteArray line;
    line.reserve(bytes);
    while (line.size() < bytes) {
        line += "<TD CLASS=\"c\">price</TD><TD>1.00</TD>";
    }
    line.truncate(bytes);
    return line;
}

}  // namespace tw::bench
