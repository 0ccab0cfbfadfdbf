/*
 * Builds the edit scripts for two new pages as lists of text and editing steps. NewHtmlTemplate
 * gives the fixed template, with an empty title and marked header, body and footer comments.
 * NewPageMarkup gives the wizard's page, with a title and five BODY colours. Both start from
 * AppendHead, which writes the doctype, HTML and HEAD lines, each ended by AppendEndLine and,
 * inside HEAD, preceded by a Tab step. ColorAttributeText decides how each colour is written.
 */
#include "markup/PageTemplate.h"

#include "base/NamedColors.h"
#include "markup/ColorText.h"

namespace tw {

namespace {

using Op = EditStep::Op;

// The head both skeletons share, up to and including "</HEAD>"; with `html5` the HTML5 head.
void AppendHead(EditScript& s, const QString& title, bool html5 = false,
                const QString& lang = QString()) {
    // Each line is its own Text step followed by an end of line; the Tab step comes first so the
    // indentation precedes the text.
    const auto line = [&s](const QString& text, bool indented) {
        if (indented) {
            s.push_back(Do(Op::Tab));
        }
        s.push_back(Text(text));
        AppendEndLine(s);
    };
    if (html5) {
        line(QStringLiteral("<!DOCTYPE html>"), false);
        // lang "en" gives <HTML LANG="en">; an empty lang gives a bare <HTML>.
        line(lang.isEmpty() ? QStringLiteral("<HTML>")
                            : QStringLiteral("<HTML LANG=\"") + lang + QStringLiteral("\">"),
             false);
        line(QStringLiteral("<HEAD>"), false);
        line(QStringLiteral("<META CHARSET=\"utf-8\">"), true);
    } else {
        line(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">"), false);
        line(QStringLiteral("<HTML>"), false);
        line(QStringLiteral("<HEAD>"), false);
    }
    // The title goes in as given; NewHtmlTemplate passes an empty title, giving "<TITLE></TITLE>".
    line(QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>"), true);
    line(QStringLiteral("<META NAME=\"Author\" CONTENT=\"your name\">"), true);
    line(QStringLiteral("<META NAME=\"Generator\" CONTENT=\"Tagwright\">"), true);
    line(QStringLiteral("</HEAD>"), false);
}

}  // namespace

EditScript NewHtmlTemplate() {
    EditScript s;
    AppendHead(s, QString());
    // Each of these lines is followed by an end of line and then a LineBreak step.
    const auto spaced = [&s](const char* text) {
        s.push_back(Text(QLatin1String(text)));
        AppendEndLine(s);
        s.push_back(Do(Op::LineBreak));
    };
    spaced("<BODY>");
    spaced("<!-- Start of the Header for this Page -->");
    spaced("<!-- End of the Header for this Page -->");
    spaced("<!-- Start of the Body for this Page -->");
    spaced("<!-- End of the Body for this Page -->");
    spaced("<!-- Start of the Footer for this Page -->");
    spaced("<!-- End of the Footer for this Page -->");
    // The closing tags follow the last section with no step between them and share the final end
    // of line.
    s.push_back(Text(QStringLiteral("</BODY>")));
    s.push_back(Text(QStringLiteral("</HTML>")));
    AppendEndLine(s);
    return s;
}

QString ColorAttributeText(const PageColor& colour) {
    // Example: "clred" gives the name "red", which matches a NamedColors entry case-insensitively,
    // so "red" is returned as typed; "clBlack" returns "Black". A "cl" text that matches no name
    // falls through.
    if (colour.text.startsWith(QLatin1String("cl"), Qt::CaseInsensitive)) {
        const QString name = colour.text.mid(2);
        for (const NamedColor& named : NamedColors()) {
            if (name.compare(QLatin1String(named.name), Qt::CaseInsensitive) == 0) {
                return name;
            }
        }
    }
    // Numbers, "#RRGGBB" and unmatched names are written from the colour the sample shows, not
    // from the text.
    return ColorToHtmlText(colour.shown);
}

EditScript NewPageMarkup(const QString& title, const PageColors& c, bool html5,
                         const QString& lang) {
    EditScript s;
    AppendHead(s, title, html5, lang);
    const auto attribute = [](const char* name, const PageColor& colour, const char* after) {
        return QLatin1String(name) + QStringLiteral("=\"") + ColorAttributeText(colour) +
               QLatin1String(after);
    };
    // The attributes are written in a fixed order. Each ends with a quote and a space except
    // ALINK, so ">" follows its quote directly.
    s.push_back(Text(QStringLiteral("<BODY ")));
    s.push_back(Text(attribute("BGCOLOR", c.background, "\" ")));
    s.push_back(Text(QStringLiteral("BACKGROUND=\"\" ")));
    s.push_back(Text(attribute("TEXT", c.text, "\" ")));
    s.push_back(Text(attribute("LINK", c.link, "\" ")));
    s.push_back(Text(attribute("VLINK", c.visitedLink, "\" ")));
    s.push_back(Text(attribute("ALINK", c.activeLink, "\"")));
    s.push_back(Text(QStringLiteral(">")));
    s.push_back(Text(QStringLiteral("\r\n<BR>")));
    AppendEndLine(s);
    AppendEndLine(s);
    s.push_back(Text(QStringLiteral("\r\n</BODY></HTML>")));
    // The script ends with caret steps that run after all the text is in, so their effect starts
    // from the end of the closing tags.
    s.push_back(Do(Op::CaretToBlockStart));
    s.push_back(Do(Op::CaretUp));
    s.push_back(Do(Op::CaretLeft));
    return s;
}

}  // namespace tw
