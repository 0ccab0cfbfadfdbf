// Colouring rules: which rules a file's extension picks, and what the editor really paints with
// them (the colour table, ASP server code read as VBScript).
#include <gtest/gtest.h>

#include <QColor>
#include <QFont>

#include <Qsci/qscilexer.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qsciscintilla.h>

#include <cstdlib>
#include <memory>

#include "workspace/editor/SyntaxParsers.h"

namespace tw {
namespace {

// The extension decides the colouring rules, compared without regard to case; anything
// unknown, or no extension at all, gives no colouring.
TEST(SyntaxParsers, ExtensionPicksTheParser) {
    const struct {
        const char* path;
        SyntaxParser parser;
    } cases[] = {
        {"/w/unit.pas", SyntaxParser::Pascal},
        {"/w/menu.js", SyntaxParser::JavaScript},
        {"/w/MENU.JS", SyntaxParser::JavaScript},
        {"/w/tool.vbs", SyntaxParser::VBScript},
        {"/w/Legacy.Bas", SyntaxParser::VBScript},
        {"/w/a.htm", SyntaxParser::HTML},
        {"/w/a.HTML", SyntaxParser::HTML},
        {"/w/shop.asp", SyntaxParser::HTML},
        {"/w/q.sql", SyntaxParser::SQL},
        {"/w/cgi.pl", SyntaxParser::Perl},
        {"/w/x.c", SyntaxParser::C},
        {"/w/x.CPP", SyntaxParser::C},
        {"/w/notes.txt", SyntaxParser::None},
        {"/w/README", SyntaxParser::None},
        {"/w/page.jsp", SyntaxParser::None},
        {"/w/x.h", SyntaxParser::None},
        {"/w/archive.tar.js", SyntaxParser::JavaScript},
        {"/w/site.html/notes", SyntaxParser::None},  // a dotted folder gives its file nothing
        {"/w/page.html.bak", SyntaxParser::None},
        {"page.html", SyntaxParser::HTML},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParserForExtension(QString::fromUtf8(c.path)), c.parser) << c.path;
    }
}

struct Painted {
    QColor colour;
    bool bold = false;
    bool italic = false;
};

// What the editor paints the first character of `token` with, for `text` under `parser`.
Painted PaintOf(SyntaxParser parser, const QByteArray& text, const QByteArray& token) {
    QsciScintilla editor;
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    editor.setLexer(CreateLexer(parser, font, Qt::white, &editor));
    editor.SendScintilla(QsciScintilla::SCI_SETTEXT, text.constData());
    editor.SendScintilla(QsciScintilla::SCI_COLOURISE, 0L, -1L);
    const long pos = text.indexOf(token);
    EXPECT_GE(pos, 0) << token.constData();
    const long style = editor.SendScintilla(QsciScintilla::SCI_GETSTYLEAT, pos);
    const long bgr = editor.SendScintilla(QsciScintilla::SCI_STYLEGETFORE, style);
    Painted painted;
    painted.colour = QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
    // The editor keeps Qt's font weight, stored negated.
    const long weight = editor.SendScintilla(QsciScintilla::SCI_STYLEGETWEIGHT, style);
    painted.bold = std::abs(weight) >= QFont::DemiBold;
    painted.italic = editor.SendScintilla(QsciScintilla::SCI_STYLEGETITALIC, style) != 0;
    return painted;
}

// Every language paints its words by the program's colour table: plain text black, strings
// maroon, comments grey italic, numbers and defines green, reserved words blue bold, HTML tags
// and their parameters blue. ASP server code between <% and %> is VBScript, so "Dim" is a
// reserved word and ' starts a comment (read as JavaScript, ' would open a string).
TEST(SyntaxParsers, EditorPaintsTokensByTheColourTable) {
    const QColor black(0, 0, 0), maroon(0x80, 0, 0), grey(0x80, 0x80, 0x80), green(0, 0x80, 0),
        blue(0, 0, 0xFF);
    const struct {
        SyntaxParser parser;
        const char* text;
        const char* token;
        QColor colour;
        bool bold;
        bool italic;
    } cases[] = {
        {SyntaxParser::HTML, "<P ALIGN=\"left\">plain<!-- note --></P>", "P ", blue, false, false},
        {SyntaxParser::HTML, "<P ALIGN=\"left\">plain<!-- note --></P>", "ALIGN", blue, false,
         false},
        {SyntaxParser::HTML, "<P ALIGN=\"left\">plain<!-- note --></P>", "\"left", maroon, false,
         false},
        {SyntaxParser::HTML, "<P ALIGN=\"left\">plain<!-- note --></P>", "plain", black, false,
         false},
        {SyntaxParser::HTML, "<P ALIGN=\"left\">plain<!-- note --></P>", "note", grey, false, true},
        {SyntaxParser::HTML, "<P>\n<% Dim total ' sum\ntotal = 42 %>\n</P>", "Dim", blue, true,
         false},
        {SyntaxParser::HTML, "<P>\n<% Dim total ' sum\ntotal = 42 %>\n</P>", "' sum", grey, false,
         true},
        {SyntaxParser::HTML, "<P>\n<% Dim total ' sum\ntotal = 42 %>\n</P>", "42", green, false,
         false},
        {SyntaxParser::HTML, "<SCRIPT>\nvar n = 7; // js\n</SCRIPT>", "var", blue, true, false},
        {SyntaxParser::HTML, "<SCRIPT>\nvar n = 7; // js\n</SCRIPT>", "// js", grey, false, true},
        {SyntaxParser::JavaScript, "function f() { return \"s\" + 3.5; } // c", "function", blue,
         true, false},
        {SyntaxParser::JavaScript, "function f() { return \"s\" + 3.5; } // c", "\"s\"", maroon,
         false, false},
        {SyntaxParser::JavaScript, "function f() { return \"s\" + 3.5; } // c", "3.5", green, false,
         false},
        {SyntaxParser::JavaScript, "function f() { return \"s\" + 3.5; } // c", "// c", grey, false,
         true},
        {SyntaxParser::JavaScript, "function f() { return \"s\" + 3.5; } // c", "f()", black, false,
         false},
        {SyntaxParser::VBScript, "Dim s ' note\ns = \"text\" & 10\n", "Dim", blue, true, false},
        {SyntaxParser::VBScript, "Dim s ' note\ns = \"text\" & 10\n", "' note", grey, false, true},
        {SyntaxParser::VBScript, "Dim s ' note\ns = \"text\" & 10\n", "\"text", maroon, false,
         false},
        {SyntaxParser::VBScript, "Dim s ' note\ns = \"text\" & 10\n", "10", green, false, false},
        {SyntaxParser::VBScript, "Dim s ' note\ns = \"text\" & 10\n", "s =", black, false, false},
        {SyntaxParser::SQL, "SELECT name FROM t WHERE id = 5 -- c", "SELECT", blue, true, false},
        {SyntaxParser::SQL, "SELECT name FROM t WHERE id = 5 -- c", "5", green, false, false},
        {SyntaxParser::SQL, "SELECT name FROM t WHERE id = 'x' -- c", "'x'", maroon, false, false},
        {SyntaxParser::SQL, "SELECT name FROM t WHERE id = 5 -- c", "-- c", grey, false, true},
        {SyntaxParser::Perl, "my $x = 'a'; # c\n", "my", blue, true, false},
        {SyntaxParser::Perl, "my $x = 'a'; # c\n", "'a'", maroon, false, false},
        {SyntaxParser::Perl, "my $x = 'a'; # c\n", "# c", grey, false, true},
        {SyntaxParser::C, "#include <x.h>\nint main() { return 0; } /* c */", "#include", green,
         false, false},
        {SyntaxParser::C, "#include <x.h>\nint main() { return 0; } /* c */", "int", blue, true,
         false},
        {SyntaxParser::C, "#include <x.h>\nint main() { return 0; } /* c */", "/* c", grey, false,
         true},
        {SyntaxParser::Pascal, "begin { c } x := 'a' + 12; end;", "begin", blue, true, false},
        {SyntaxParser::Pascal, "begin { c } x := 'a' + 12; end;", "{ c", grey, false, true},
        {SyntaxParser::Pascal, "begin { c } x := 'a' + 12; end;", "'a'", maroon, false, false},
        {SyntaxParser::Pascal, "begin { c } x := 'a' + 12; end;", "12", green, false, false},
    };
    for (const auto& c : cases) {
        const Painted painted = PaintOf(c.parser, c.text, c.token);
        const QString where = ParserComponentName(c.parser) + QStringLiteral(" \"") +
                              QString::fromUtf8(c.token) + QStringLiteral("\"");
        EXPECT_EQ(painted.colour.name(), c.colour.name()) << qPrintable(where);
        EXPECT_EQ(painted.bold, c.bold) << qPrintable(where);
        EXPECT_EQ(painted.italic, c.italic) << qPrintable(where);
    }
}

// A new font or background reaches every style of an existing lexer, and each style keeps
// its colour and emphasis (the editor font and colour can change while documents are open).
TEST(SyntaxParsers, NewFontAndPaperReachEveryStyle) {
    QFont font(QStringLiteral("Courier New"));
    font.setPixelSize(13);
    std::unique_ptr<QsciLexer> lexer(CreateLexer(SyntaxParser::HTML, font, Qt::white, nullptr));
    ASSERT_TRUE(lexer);
    QFont larger(QStringLiteral("DejaVu Sans Mono"));
    larger.setPointSize(14);
    const QColor paper(0xFF, 0xFF, 0xE0);
    ApplyLexerLook(lexer.get(), SyntaxParser::HTML, larger, paper);
    int described = 0;
    for (int style = 0; style < 128; ++style) {
        if (lexer->description(style).isEmpty()) {
            continue;
        }
        ++described;
        EXPECT_EQ(lexer->paper(style), paper) << style;
        EXPECT_EQ(lexer->font(style).family(), larger.family()) << style;
        EXPECT_EQ(lexer->font(style).pointSize(), 14) << style;
    }
    EXPECT_GT(described, 50);
    EXPECT_TRUE(lexer->font(QsciLexerHTML::JavaScriptKeyword).bold());
    EXPECT_TRUE(lexer->font(QsciLexerHTML::HTMLComment).italic());
    EXPECT_EQ(lexer->color(QsciLexerHTML::HTMLDoubleQuotedString), QColor(0x80, 0, 0));
}

}  // namespace
}  // namespace tw
