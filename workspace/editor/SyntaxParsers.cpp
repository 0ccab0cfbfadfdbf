/*
 * Chooses a colouring kind for a file from its extension, builds the matching QScintilla lexer and
 * paints each of its styles from a small table of roles. ParserForExtension picks the kind, and
 * CreateLexer makes, names and styles the lexer. ApplyLexerLook also runs alone when font or paper
 * change. It visits every style number the lexer describes, asks RoleOfStyle for that number's
 * role, and sets font, colour and paper from that role. The per-language role functions share the
 * In membership test, and their first matching set decides. IsServerPageExtension is a separate
 * test against a fixed list of extensions.
 */
#include "workspace/editor/SyntaxParsers.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <Qsci/qscilexercpp.h>
#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>
#include <Qsci/qscilexerpascal.h>
#include <Qsci/qscilexerperl.h>
#include <Qsci/qscilexersql.h>

#include <algorithm>
#include <initializer_list>

#include "workspace/editor/VBScriptLexer.h"

namespace tw {

namespace {

// HTML pages and ASP pages: inside <% %> the server code is VBScript, as on a classic ASP
// server, not JavaScript (the lexer's own default).
class THtmlAspLexer : public QsciLexerHTML {
  public:
    explicit THtmlAspLexer(QObject* parent) : QsciLexerHTML(parent) {}
    // The base properties are sent first and the extra property after them, so this value is the
    // last one the lexer receives for that key and wins over the base class's setting.
    void refreshProperties() override {
        QsciLexerHTML::refreshProperties();
        emit propertyChanged("asp.default.language", "2");
    }
};

// A linear scan of the listed values; an empty list gives false.
bool In(int style, std::initializer_list<int> set) {
    return std::find(set.begin(), set.end(), style) != set.end();
}

// The sets are tested from top to bottom and the first match decides; a style in none of them is
// Plain. The start markers of embedded scripts count as tags, so they take the tag colour.
StyleRole HtmlRole(int s) {
    using L = QsciLexerHTML;
    if (In(s, {L::Tag, L::UnknownTag, L::XMLTagEnd, L::XMLStart, L::XMLEnd, L::Script,
               L::ASPAtStart, L::ASPStart, L::PHPStart, L::SGMLDefault, L::SGMLCommand,
               L::JavaScriptStart, L::ASPJavaScriptStart, L::VBScriptStart, L::ASPVBScriptStart,
               L::PythonStart, L::ASPPythonStart})) {
        return StyleRole::Tag;
    }
    if (In(s, {L::Attribute, L::UnknownAttribute, L::OtherInTag, L::SGMLParameter})) {
        return StyleRole::Param;
    }
    // Character entities are grouped with numbers and so are drawn green.
    if (In(s, {L::HTMLNumber, L::Entity, L::JavaScriptNumber, L::ASPJavaScriptNumber,
               L::VBScriptNumber, L::ASPVBScriptNumber, L::PythonNumber, L::ASPPythonNumber,
               L::PHPNumber, L::SGMLSpecial})) {
        return StyleRole::Number;
    }
    if (In(s, {L::HTMLDoubleQuotedString,
               L::HTMLSingleQuotedString,
               L::HTMLValue,
               L::CDATA,
               L::SGMLDoubleQuotedString,
               L::SGMLSingleQuotedString,
               L::JavaScriptDoubleQuotedString,
               L::JavaScriptSingleQuotedString,
               L::JavaScriptUnclosedString,
               L::JavaScriptRegex,
               L::ASPJavaScriptDoubleQuotedString,
               L::ASPJavaScriptSingleQuotedString,
               L::ASPJavaScriptUnclosedString,
               L::ASPJavaScriptRegex,
               L::VBScriptString,
               L::VBScriptUnclosedString,
               L::ASPVBScriptString,
               L::ASPVBScriptUnclosedString,
               L::PythonDoubleQuotedString,
               L::PythonSingleQuotedString,
               L::PythonTripleSingleQuotedString,
               L::PythonTripleDoubleQuotedString,
               L::ASPPythonDoubleQuotedString,
               L::ASPPythonSingleQuotedString,
               L::ASPPythonTripleSingleQuotedString,
               L::ASPPythonTripleDoubleQuotedString,
               L::PHPDoubleQuotedString,
               L::PHPSingleQuotedString})) {
        return StyleRole::String;
    }
    if (In(s, {L::HTMLComment, L::ASPXCComment, L::SGMLComment, L::SGMLParameterComment,
               L::JavaScriptComment, L::JavaScriptCommentLine, L::JavaScriptCommentDoc,
               L::ASPJavaScriptComment, L::ASPJavaScriptCommentLine, L::ASPJavaScriptCommentDoc,
               L::VBScriptComment, L::ASPVBScriptComment, L::PythonComment, L::ASPPythonComment,
               L::PHPComment, L::PHPCommentLine})) {
        return StyleRole::Comment;
    }
    // Only keywords of embedded script languages are Reserved. HTML tags are Tag, which
    // ApplyLexerLook does not make bold.
    if (In(s, {L::JavaScriptKeyword, L::ASPJavaScriptKeyword, L::VBScriptKeyword,
               L::ASPVBScriptKeyword, L::PythonKeyword, L::ASPPythonKeyword, L::PHPKeyword})) {
        return StyleRole::Reserved;
    }
    return StyleRole::Plain;
}

// The C family lexer, used for JavaScript and C.
StyleRole CRole(int s) {
    using L = QsciLexerCPP;
    // QsciLexerCPP marks code in inactive preprocessor branches by adding InactiveDefault to the
    // style number. Clearing that bit maps, for example, an inactive comment back to Comment.
    s &= ~L::InactiveDefault;  // inactive code keeps the colours of its kind
    if (In(s, {L::Comment, L::CommentLine, L::CommentDoc, L::CommentLineDoc, L::CommentDocKeyword,
               L::CommentDocKeywordError, L::PreProcessorComment, L::PreProcessorCommentLineDoc,
               L::TaskMarker})) {
        return StyleRole::Comment;
    }
    // Preprocessor lines share the number role, so defines and directives are drawn green.
    if (In(s, {L::Number, L::PreProcessor, L::UserLiteral})) {
        return StyleRole::Number;
    }
    if (In(s, {L::Keyword, L::KeywordSet2})) {
        return StyleRole::Reserved;
    }
    if (In(s, {L::DoubleQuotedString, L::SingleQuotedString, L::UnclosedString, L::VerbatimString,
               L::Regex, L::RawString, L::TripleQuotedVerbatimString, L::HashQuotedString,
               L::EscapeSequence, L::UUID})) {
        return StyleRole::String;
    }
    return StyleRole::Plain;
}

StyleRole SqlRole(int s) {
    using L = QsciLexerSQL;
    if (In(s, {L::Comment, L::CommentLine, L::CommentDoc, L::PlusComment, L::CommentLineHash,
               L::CommentDocKeyword, L::CommentDocKeywordError})) {
        return StyleRole::Comment;
    }
    if (s == L::Number) {
        return StyleRole::Number;
    }
    if (In(s, {L::Keyword, L::PlusKeyword, L::KeywordSet5, L::KeywordSet6, L::KeywordSet7,
               L::KeywordSet8})) {
        return StyleRole::Reserved;
    }
    if (In(s, {L::DoubleQuotedString, L::SingleQuotedString})) {
        return StyleRole::String;
    }
    return StyleRole::Plain;
}

StyleRole PerlRole(int s) {
    using L = QsciLexerPerl;
    // POD documentation blocks are treated as comments, so they are grey and italic.
    if (In(s, {L::Comment, L::POD, L::PODVerbatim})) {
        return StyleRole::Comment;
    }
    if (s == L::Number) {
        return StyleRole::Number;
    }
    if (s == L::Keyword) {
        return StyleRole::Reserved;
    }
    if (In(s, {L::DoubleQuotedString,
               L::SingleQuotedString,
               L::Regex,
               L::Substitution,
               L::Backticks,
               L::HereDocumentDelimiter,
               L::SingleQuotedHereDocument,
               L::DoubleQuotedHereDocument,
               L::BacktickHereDocument,
               L::QuotedStringQ,
               L::QuotedStringQQ,
               L::QuotedStringQX,
               L::QuotedStringQR,
               L::QuotedStringQW,
               L::DoubleQuotedStringVar,
               L::Translation,
               L::RegexVar,
               L::SubstitutionVar,
               L::BackticksVar,
               L::DoubleQuotedHereDocumentVar,
               L::BacktickHereDocumentVar,
               L::QuotedStringQQVar,
               L::QuotedStringQXVar,
               L::QuotedStringQRVar})) {
        return StyleRole::String;
    }
    return StyleRole::Plain;
}

StyleRole PascalRole(int s) {
    using L = QsciLexerPascal;
    if (In(s, {L::Comment, L::CommentParenthesis, L::CommentLine})) {
        return StyleRole::Comment;
    }
    // Compiler directives and asm blocks are grouped with numbers and drawn green.
    if (In(s, {L::Number, L::HexNumber, L::PreProcessor, L::PreProcessorParenthesis, L::Asm})) {
        return StyleRole::Number;
    }
    if (s == L::Keyword) {
        return StyleRole::Reserved;
    }
    if (In(s, {L::SingleQuotedString, L::UnclosedString, L::Character})) {
        return StyleRole::String;
    }
    return StyleRole::Plain;
}

StyleRole VBScriptRole(int s) {
    using L = TVBScriptLexer;
    if (In(s, {L::Comment, L::CommentBlock, L::DocLine, L::DocBlock, L::DocKeyword})) {
        return StyleRole::Comment;
    }
    // Dates and constants share the number role with the numeric literals.
    if (In(s, {L::Number, L::Date, L::HexNumber, L::BinNumber, L::Preprocessor, L::Constant,
               L::Assembler})) {
        return StyleRole::Number;
    }
    if (In(s, {L::Keyword, L::Keyword2, L::Keyword3, L::Keyword4})) {
        return StyleRole::Reserved;
    }
    if (In(s, {L::String, L::UnclosedString})) {
        return StyleRole::String;
    }
    return StyleRole::Plain;
}

// Tag and Param share Reserved's blue, but only Reserved is also made bold in ApplyLexerLook.
// Plain, and any value the switch does not list, ends as black.
QColor RoleColor(StyleRole role) {
    switch (role) {
        case StyleRole::String:
            return QColor(0x80, 0x00, 0x00);  // maroon
        case StyleRole::Comment:
            return QColor(0x80, 0x80, 0x80);  // grey
        case StyleRole::Number:
            return QColor(0x00, 0x80, 0x00);  // green
        case StyleRole::Reserved:
        case StyleRole::Tag:
        case StyleRole::Param:
            return QColor(0x00, 0x00, 0xFF);  // blue
        case StyleRole::Plain:
            break;
    }
    return QColor(0x00, 0x00, 0x00);
}

// The editor control sizes its fonts in points; a font given in pixels is converted at the
// screen's resolution so that it shows at the same height.
QFont PointSizedFont(const QFont& font) {
    // A font already sized in points, or one with no positive pixel size either, is returned as it
    // is.
    if (font.pointSizeF() > 0 || font.pixelSize() <= 0) {
        return font;
    }
    // 96 dpi is used when there is no primary screen to ask.
    qreal dpi = 96.0;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchY();
    }
    QFont sized(font);
    // The point size is pixels times 72 over dpi: 16 px at 96 dpi gives 12 pt, and at 144 dpi it
    // gives 8 pt.
    sized.setPointSizeF(font.pixelSize() * 72.0 / dpi);
    return sized;
}

}  // namespace

bool IsServerPageExtension(const QString& path) {
    static constexpr const char* kExtensions[] = {
        "PHP",    "PHP3",   "PHP4",   "PHP5", "PHP7", "PHP8", "PHTML", "SHTML",
        "SHTM",   "STM",    "XHTML",  "XHT",  "JSP",  "JSPX", "ASPX",  "ASCX",
        "MASTER", "CSHTML", "VBHTML", "CFM",  "CFML", "RHTML"};
    // Only the file name is examined, so a dot in a directory name never counts as an extension.
    // "/web.site/readme" has no dot in its name and gives false.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    // The extension is taken without its dot and compared in upper case: "index.Php5" gives
    // "PHP5", which is in the list.
    const QString ext = name.mid(dot + 1).toUpper();
    return std::any_of(std::begin(kExtensions), std::end(kExtensions),
                       [&](const char* known) { return ext == QLatin1String(known); });
}

SyntaxParser ParserForExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return SyntaxParser::None;
    }
    // Unlike IsServerPageExtension, this extension keeps its dot: "Main.Cpp" gives ".CPP" and so
    // C. Extensions not tested below, such as ".h" or ".hpp", give None.
    const QString ext = name.mid(dot).toUpper();
    if (ext == QLatin1String(".PAS")) {
        return SyntaxParser::Pascal;
    }
    if (ext == QLatin1String(".JS")) {
        return SyntaxParser::JavaScript;
    }
    if (ext == QLatin1String(".VBS") || ext == QLatin1String(".BAS")) {
        return SyntaxParser::VBScript;
    }
    if (ext == QLatin1String(".HTM") || ext == QLatin1String(".HTML") ||
        ext == QLatin1String(".ASP")) {
        return SyntaxParser::HTML;
    }
    if (ext == QLatin1String(".SQL")) {
        return SyntaxParser::SQL;
    }
    if (ext == QLatin1String(".PL")) {
        return SyntaxParser::Perl;
    }
    if (ext == QLatin1String(".C") || ext == QLatin1String(".CPP")) {
        return SyntaxParser::C;
    }
    return SyntaxParser::None;
}

// None, and any value the switch does not list, gives an empty string, which CreateLexer never
// uses because it returns early for None.
QString ParserComponentName(SyntaxParser parser) {
    switch (parser) {
        case SyntaxParser::HTML:
            return QStringLiteral("HTMLParser1");
        case SyntaxParser::JavaScript:
            return QStringLiteral("JavaScriptParser1");
        case SyntaxParser::VBScript:
            return QStringLiteral("VBScriptParser1");
        case SyntaxParser::SQL:
            return QStringLiteral("SqlParser1");
        case SyntaxParser::Perl:
            return QStringLiteral("PerlParser1");
        case SyntaxParser::C:
            return QStringLiteral("CParser1");
        case SyntaxParser::Pascal:
            return QStringLiteral("DelphiParser1");
        case SyntaxParser::None:
            break;
    }
    return {};
}

StyleRole RoleOfStyle(SyntaxParser parser, int style) {
    switch (parser) {
        case SyntaxParser::HTML:
            return HtmlRole(style);
        case SyntaxParser::JavaScript:
        // JavaScript shares CRole because QsciLexerJavaScript derives from QsciLexerCPP and uses
        // the same style numbers.
        case SyntaxParser::C:
            return CRole(style);
        case SyntaxParser::VBScript:
            return VBScriptRole(style);
        case SyntaxParser::SQL:
            return SqlRole(style);
        case SyntaxParser::Perl:
            return PerlRole(style);
        case SyntaxParser::Pascal:
            return PascalRole(style);
        case SyntaxParser::None:
            break;
    }
    return StyleRole::Plain;
}

// The lexer is created with `parent` as its QObject parent, so it is deleted along with that
// parent. None returns nullptr before any naming or styling takes place.
QsciLexer* CreateLexer(SyntaxParser parser, const QFont& font, const QColor& paper,
                       QObject* parent) {
    QsciLexer* lexer = nullptr;
    switch (parser) {
        case SyntaxParser::HTML:
            lexer = new THtmlAspLexer(parent);
            break;
        case SyntaxParser::JavaScript:
            lexer = new QsciLexerJavaScript(parent);
            break;
        case SyntaxParser::VBScript:
            lexer = new TVBScriptLexer(parent);
            break;
        case SyntaxParser::SQL:
            lexer = new QsciLexerSQL(parent);
            break;
        case SyntaxParser::Perl:
            lexer = new QsciLexerPerl(parent);
            break;
        case SyntaxParser::C:
            lexer = new QsciLexerCPP(parent);
            break;
        case SyntaxParser::Pascal:
            lexer = new QsciLexerPascal(parent);
            break;
        case SyntaxParser::None:
            return nullptr;
    }
    lexer->setObjectName(ParserComponentName(parser));
    // Styling happens last, after the object is named. The same routine serves the later restyling
    // calls, so new and restyled lexers look alike.
    ApplyLexerLook(lexer, parser, font, paper);
    return lexer;
}

// A null lexer is ignored, so a caller may pass what CreateLexer returned for None.
void ApplyLexerLook(QsciLexer* lexer, SyntaxParser parser, const QFont& font, const QColor& paper) {
    if (!lexer) {
        return;
    }
    const QFont base = PointSizedFont(font);
    // The defaults are set first; the loop below then overrides every described style one by one.
    lexer->setDefaultFont(base);
    lexer->setDefaultPaper(paper);
    lexer->setDefaultColor(RoleColor(StyleRole::Plain));
    // Every style the lexer describes; styles 32 to 39 (default, line numbers, ...) belong to
    // the editor itself and no lexer of ours describes them.
    for (int style = 0; style < 128; ++style) {
        // A style with no description is one the lexer does not use, so it keeps the defaults.
        if (lexer->description(style).isEmpty()) {
            continue;
        }
        const StyleRole role = RoleOfStyle(parser, style);
        QFont styled(base);
        // Bold and italic are only ever added on top of the base font. A bold base font therefore
        // makes every style bold, while Reserved styles become bold with any font.
        styled.setBold(base.bold() || role == StyleRole::Reserved);
        styled.setItalic(base.italic() || role == StyleRole::Comment);
        lexer->setFont(styled, style);
        lexer->setColor(RoleColor(role), style);
        // Paper is set on each style as well as on the default, so every described style takes the
        // new background when this routine runs again.
        lexer->setPaper(paper, style);
    }
}

}  // namespace tw
