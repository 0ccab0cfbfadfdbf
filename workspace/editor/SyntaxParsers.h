#pragma once
// The colouring rules a document slot can have, chosen from a file's extension when a file is
// opened into the slot. The view owns one lexer per kind and sets the slot's lexer on attach.

#include <QColor>
#include <QFont>
#include <QString>

class QsciLexer;
class QObject;

namespace tw {

enum class SyntaxParser {
    None,        // no colouring
    HTML,        // HTMLParser1 (HTML and ASP)
    JavaScript,  // JavaScriptParser1
    VBScript,    // VBScriptParser1
    SQL,         // SqlParser1
    Perl,        // PerlParser1
    C,           // CParser1
    Pascal,      // DelphiParser1
};

// The parser for a file path by its extension, compared in upper case (".HTM" -> HTML, ...).
SyntaxParser ParserForExtension(const QString& path);

// Whether a file path names a page of HTML with server blocks that the extension table
// colours by no rules of its own: PHP (.php, .php3 to .php8, .phtml), server-side includes
// (.shtml, .shtm, .stm), XHTML (.xhtml, .xht), JSP (.jsp, .jspx), ASP.NET (.aspx, .ascx,
// .master, .cshtml, .vbhtml), ColdFusion (.cfm, .cfml) and embedded Ruby (.rhtml). Compared in
// upper case; the writing help works in them as in HTML pages.
bool IsServerPageExtension(const QString& path);

// What a style of a parser's lexer stands for in the program's colouring table: plain text
// (whitespace, identifiers, delimiters) black, strings maroon, comments grey italic, numbers
// and defines green, reserved words blue bold, HTML tags and their parameters blue.
enum class StyleRole { Plain, String, Comment, Number, Reserved, Tag, Param };
StyleRole RoleOfStyle(SyntaxParser parser, int style);

// The component name of a parser ("HTMLParser1", ...; "" for None).
QString ParserComponentName(SyntaxParser parser);

// A new lexer for `parser` (nullptr for None), its styles set to the program's colouring
// table with `font` and the paper colour `paper`.
QsciLexer* CreateLexer(SyntaxParser parser, const QFont& font, const QColor& paper,
                       QObject* parent);

// Re-applies font and paper to every style of an existing lexer (font or background changed);
// each style keeps its role's colour, and bold, italic or underline on top of the font's own.
void ApplyLexerLook(QsciLexer* lexer, SyntaxParser parser, const QFont& font, const QColor& paper);

}  // namespace tw
