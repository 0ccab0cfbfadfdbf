// Documents shown in turn by the one editor view keep their own colouring rules: text added
// after switching back is coloured by the document's rules, not by those of the document
// shown before it.
#include <gtest/gtest.h>

#include <Qsci/qscilexerhtml.h>
#include <Qsci/qscilexerjavascript.h>

#include "tests/workspace/adapter_fixture.h"

namespace tw::test {
namespace {

// The style the view's document gives the first character of `token` once coloured.
long StyleOf(TMemoSource& source, const QString& token) {
    TDCMemo& view = *source.View();
    view.SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0UL, -1L);
    const int line = source.LineCount() - 1;
    const int column = static_cast<int>(source.LineText(line).indexOf(token));
    EXPECT_GE(column, 0) << qPrintable(token);
    const long pos = view.SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN,
                                        static_cast<unsigned long>(line), column);
    return view.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, static_cast<unsigned long>(pos));
}

// An HTML page (ASP code read as VBScript) and a script, shown in turn several times, also
// after the documents changed places: each new line is coloured by its own document's rules.
TEST(AdapterSwitch, EachDocumentKeepsItsColouringRules) {
    AdapterWindow w;
    w.shown->SetParser(SyntaxParser::HTML);
    w.hidden->SetParser(SyntaxParser::JavaScript);
    Put(*w.shown, QStringLiteral("<P>one</P>\n|"));
    Put(*w.hidden, QStringLiteral("var a = 1;\n|"));
    w.view->AttachSource(w.hidden);
    w.view->AttachSource(w.shown);

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        w.view->AttachSource(w.shown);
        w.shown->InsertText(QStringLiteral("\n<% Dim total %>"));
        EXPECT_EQ(StyleOf(*w.shown, QStringLiteral("Dim")), QsciLexerHTML::ASPVBScriptKeyword);
        w.view->AttachSource(w.hidden);
        w.hidden->InsertText(QStringLiteral("\nfunction f() {}"));
        EXPECT_EQ(StyleOf(*w.hidden, QStringLiteral("function")), QsciLexerJavaScript::Keyword);
    }

    // The slots exchange documents and each slot's rules stay with the slot: the script now
    // sits in the HTML slot, where "var" is plain text, and the page in the JavaScript slot.
    w.view->AttachSource(w.shown);
    w.shown->SwapDocument(*w.hidden);
    w.shown->InsertText(QStringLiteral("\nvar b;"));
    EXPECT_EQ(StyleOf(*w.shown, QStringLiteral("var")), QsciLexerHTML::Default);
    w.view->AttachSource(w.hidden);
    w.hidden->InsertText(QStringLiteral("\nfunction g() {}"));
    EXPECT_EQ(StyleOf(*w.hidden, QStringLiteral("function")), QsciLexerJavaScript::Keyword);
}

// A buffer that keeps no colouring (the clipboard history's) holds one byte of memory for each
// byte of text, in the view and in its own hidden editor alike, and shares the view with
// coloured documents: each shows its own text after every switch, edits reach the right one,
// and the buffer can go while shown or while another is.
TEST(AdapterSwitch, ABufferWithoutColouringSharesTheView) {
    AdapterWindow w;
    const auto options = [](TMemoSource& source) {
        return TEngineAccess::Engine(source).SendScintilla(
            QsciScintillaBase::SCI_GETDOCUMENTOPTIONS);
    };
    for (const bool goWhileShown : {true, false}) {
        SCOPED_TRACE(goWhileShown);
        auto* plain = new TMemoSource(w.view, QStringLiteral("Plain"), w.window.get());
        plain->SetParser(SyntaxParser::None);
        plain->SetTextOnly();
        plain->AppendUntracked(0, "kept\tas it is\n");
        EXPECT_EQ(options(*plain), QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
        Put(*w.shown, QStringLiteral("<P>page</P>|"));
        for (int round = 0; round < 2; ++round) {
            w.view->AttachSource(plain);
            EXPECT_EQ(options(*plain), QsciScintillaBase::SC_DOCUMENTOPTION_STYLES_NONE);
            EXPECT_EQ(w.view->text(), plain->Text());
            plain->AppendUntracked(0, "more");
            w.view->AttachSource(w.shown);
            EXPECT_EQ(options(*w.shown), QsciScintillaBase::SC_DOCUMENTOPTION_DEFAULT);
            w.shown->InsertText(QStringLiteral("!"));
        }
        EXPECT_EQ(plain->Utf8(), "kept\tas it is\nmoremore");
        EXPECT_EQ(w.shown->Text(), QStringLiteral("<P>page</P>!!"));
        EXPECT_EQ(w.view->text(), QStringLiteral("<P>page</P>!!"));
        if (goWhileShown) {
            w.view->AttachSource(plain);
        }
        delete plain;
        w.view->AttachSource(w.shown);
        EXPECT_EQ(w.view->text(), QStringLiteral("<P>page</P>!!"));
    }
}

}  // namespace
}  // namespace tw::test
