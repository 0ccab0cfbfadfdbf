// Placeholder: lexers and the colouring table land with the document slots.
#include "workspace/SyntaxParsers.h"

namespace tw {

SyntaxParser ParserForExtension(const QString&) { return SyntaxParser::None; }
QString ParserComponentName(SyntaxParser) { return {}; }
QsciLexer* CreateLexer(SyntaxParser, const QFont&, const QColor&, QObject*) { return nullptr; }
void ApplyLexerLook(QsciLexer*, SyntaxParser, const QFont&, const QColor&) {}

}  // namespace tw
