#pragma once
// Colouring rules for VBScript documents (.vbs, .bas). QScintilla has no class for it, so this
// small lexer selects the editor's built-in "vbscript" lexer by name and describes its styles.

#include <QString>

#include <Qsci/qscilexer.h>

namespace tw {

class TVBScriptLexer : public QsciLexer {
  public:
    // The style numbers of the built-in VBScript lexer.
    enum Style {
        Default = 0,
        Comment = 1,
        Number = 2,
        Keyword = 3,
        String = 4,
        Preprocessor = 5,
        Operator = 6,
        Identifier = 7,
        Date = 8,
        UnclosedString = 9,
        Keyword2 = 10,
        Keyword3 = 11,
        Keyword4 = 12,
        Constant = 13,
        Assembler = 14,
        Label = 15,
        Error = 16,
        HexNumber = 17,
        BinNumber = 18,
        CommentBlock = 19,
        DocLine = 20,
        DocBlock = 21,
        DocKeyword = 22,
    };

    explicit TVBScriptLexer(QObject* parent = nullptr);

    const char* language() const override { return "VBScript"; }
    const char* lexer() const override { return "vbscript"; }
    bool caseSensitive() const override { return false; }
    const char* keywords(int set) const override;
    QString description(int style) const override;
};

}  // namespace tw
