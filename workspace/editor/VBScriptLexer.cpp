/*
 * Gives QScintilla's built-in VBScript lexer its word list and a name for each of its style
 * numbers. The header picks that lexer by name and the Style enum copies its numbering, so this
 * file only answers the two queries the editor makes by number.
 */
#include "workspace/editor/VBScriptLexer.h"

namespace tw {

// Nothing to set up; the parent only places the lexer in Qt's object tree.
TVBScriptLexer::TVBScriptLexer(QObject* parent) : QsciLexer(parent) {}

// Set 1 is the only word list given. Sets 2 and up get nullptr, so no words are given the Keyword2
// to Keyword4 styles here.
const char* TVBScriptLexer::keywords(int set) const {
    // The built-in lexer compares words in lower case.
    if (set == 1) {
        // Words are separated by spaces. A word added here must be in lower case like the rest, or
        // it will never match.
        return "and as byref byval call case class const dim do each else elseif empty end eqv "
               "erase error exit explicit false for function get goto if imp in is let like loop "
               "me mod new next not nothing null on option or preserve private property public "
               "randomize redim rem resume select set step stop sub then to true until wend while "
               "with xor";
    }
    return nullptr;
}

// Gives the name a settings dialog shows for a style number of the Style enum. A number that is
// not a style of this lexer gives an empty string, which QScintilla reads as a style the lexer
// does not have.
QString TVBScriptLexer::description(int style) const {
    switch (style) {
        case Default:
            return QStringLiteral("Default");
        case Comment:
            return QStringLiteral("Comment");
        case Number:
            return QStringLiteral("Number");
        case Keyword:
            return QStringLiteral("Keyword");
        case String:
            return QStringLiteral("String");
        case Preprocessor:
            return QStringLiteral("Pre-processor");
        case Operator:
            return QStringLiteral("Operator");
        case Identifier:
            return QStringLiteral("Identifier");
        case Date:
            return QStringLiteral("Date");
        case UnclosedString:
            return QStringLiteral("Unclosed string");
        case Keyword2:
            return QStringLiteral("Keyword set 2");
        case Keyword3:
            return QStringLiteral("Keyword set 3");
        case Keyword4:
            return QStringLiteral("Keyword set 4");
        case Constant:
            return QStringLiteral("Constant");
        case Assembler:
            return QStringLiteral("Inline assembler");
        case Label:
            return QStringLiteral("Label");
        case Error:
            return QStringLiteral("Error");
        case HexNumber:
            return QStringLiteral("Hexadecimal number");
        case BinNumber:
            return QStringLiteral("Binary number");
        case CommentBlock:
            return QStringLiteral("Block comment");
        case DocLine:
            return QStringLiteral("Documentation line comment");
        case DocBlock:
            return QStringLiteral("Documentation block comment");
        case DocKeyword:
            return QStringLiteral("Documentation keyword");
        // Reached by a negative number or by any number past DocKeyword (22).
        default:
            return {};
    }
}

}  // namespace tw
