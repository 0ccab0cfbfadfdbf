// The script date block of the Javascript page: both pieces around "</HEAD>", the caret
// afterwards, the messages when the tag is missing, and the editor's search errors.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <QToolButton>

#include "app/Forms.h"
#include "app/Unit1.h"
#include "markup/ScriptDate.h"
#include "markup/TagToolbar.h"
#include "markup/Unit_frmCBtn.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

// The pieces as the user must see them on the page, typed out here on their own.
const QStringList kHead = {
    "<!-- This section of code goes between your HEAD and /HEAD tags.   -->",
    "<SCRIPT LANGUAGE=\"JavaScript\">",
    "<!-- Hide from JavaScript-Impaired Browsers",
    "var isnMonths=new Array(\"January\",\"February\",\"March\",\"April\",\"May\",\"June\","
    "\"July\",\"August\",\"September\",\"October\",\"November\",\"December\");",
    "var isnDays= new Array(\"Sunday\",\"Monday\",\"Tuesday\",\"Wednesday\",\"Thursday\","
    "\"Friday\",\"Saturday\",\"Sunday\");",
    "today=new Date();",
    "// End Hiding -->",
    "</SCRIPT>",
    "<!-- End of this js code section -->",
};
// The year comes from getFullYear() alone (getYear() behind "19" printed "19126" in 2026).
const QStringList kDisplay = {
    "<!-- This section of code displays the current date -->",
    "<SCRIPT LANGUAGE=\"JavaScript\">",
    "<!--Hide JavaScript from Java-Impaired Browsers",
    "document.write(\"<TR><TD><P><B>\"+isnDays[today.getDay()]",
    "+\", \"+isnMonths[today.getMonth()]+\" \"+today.getDate()+\", \"",
    "+today.getFullYear()+\"</B><P>\");",
    "// End Hiding -->",
    "</SCRIPT>",
};
const QString kLongMessage =
    "</HEAD> tag not found!  Please add a <HEAD> and </HEAD> tags after your <HTML> tag. "
    "Then, retry this function. Thanks!";

class ScriptDate : public ::testing::Test {
  protected:
    ScriptDate() : doc(&view, "MemoSource1") { view.AttachSource(&doc); }

    void load(const QStringList& lines) {
        doc.LoadUtf8(lines.join('\n').toUtf8(), LineBreak::LF);
        doc.SetCaret(0, 0);
    }

    test::ScriptedPrompts& prompts = test::InstallScriptedPrompts();
    TDCMemo view;
    TMemoSource doc;
};

QStringList concat(std::initializer_list<QStringList> parts) {
    QStringList all;
    for (const QStringList& part : parts) {
        all += part;
    }
    return all;
}

// Where "</HEAD>" stands decides where the pieces go; the caret ends on the "</HEAD>" line.
TEST_F(ScriptDate, PiecesGoAroundTheHeadTag) {
    struct Case {
        const char* name;
        QStringList page;
        QStringList expected;
        int caretLine;
    };
    QStringList bodySpread = kDisplay;  // "<BODY>" after the tag is carried along, a char a line
    const QString body = "<BODY>";
    for (int i = 0; i < body.size(); ++i) {
        bodySpread[i + 1] += body[i];
    }
    QStringList oneLineSpread = bodySpread;  // "</BODY>" follows, so the last line takes "<"
    oneLineSpread[7] += "<";
    const QStringList indentedHead = QStringList{"  " + kHead[0]} + kHead.mid(1);
    const Case cases[] = {
        {"typical page",
         {"<HTML>", "<HEAD>", "<TITLE>t</TITLE>", "</HEAD>", "<BODY>", "</BODY>", "</HTML>"},
         concat({{"<HTML>", "<HEAD>", "<TITLE>t</TITLE>"},
                 kHead,
                 {"", "</HEAD>"},
                 kDisplay,
                 {"", "<BODY>", "</BODY>", "</HTML>"}}),
         3 + 10},
        {"lower-case tag, search ignoring case",
         {"<html>", "<head>", "</head>", "<body>", "</body>"},
         concat(
             {{"<html>", "<head>"}, kHead, {"", "</head>"}, kDisplay, {"", "<body>", "</body>"}}),
         2 + 10},
        {"indented tag",
         {"<HTML>", "<HEAD>", "  </HEAD>", "<BODY>"},
         concat({{"<HTML>", "<HEAD>"}, indentedHead, {"", "</HEAD>"}, kDisplay, {"", "<BODY>"}}),
         2 + 10},
        {"body tag on the head tag's line",
         {"<HTML>", "<HEAD>", "</HEAD><BODY>", "</BODY>", "</HTML>"},
         concat({{"<HTML>", "<HEAD>"},
                 kHead,
                 {"", "</HEAD>"},
                 bodySpread,
                 {"", "</BODY>", "</HTML>"}}),
         2 + 10},
        {"page of one line",
         {"<HTML><HEAD></HEAD><BODY></BODY></HTML>"},
         concat({{"<HTML><HEAD>" + kHead[0]},
                 kHead.mid(1),
                 {"", "</HEAD>"},
                 oneLineSpread,
                 {"/BODY></HTML>"}}),
         10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(c.page);
        prompts.shown.clear();
        InsertScriptDate(doc);
        EXPECT_EQ(doc.Lines(), c.expected);
        EXPECT_EQ(doc.CaretLine(), c.caretLine);
        EXPECT_EQ(doc.CaretColumn(), 0);
        EXPECT_TRUE(prompts.shown.isEmpty()) << prompts.shown.value(0).text.toStdString();
    }
}

// One undo puts the page back exactly as it was before the press.
TEST_F(ScriptDate, WholeBlockUndoesInOneStep) {
    const QStringList page = {"<HTML>", "<HEAD>", "</HEAD>", "<BODY>"};
    load(page);
    InsertScriptDate(doc);
    ASSERT_NE(doc.Lines(), page);
    doc.Undo();
    EXPECT_EQ(doc.Lines(), page);
}

// A second press finds the first "</HEAD>" again and adds both pieces once more, each next
// to its earlier copy.
TEST_F(ScriptDate, SecondPressAddsBothPiecesAgain) {
    load({"<HTML>", "<HEAD>", "</HEAD>", "<BODY>"});
    InsertScriptDate(doc);
    InsertScriptDate(doc);
    EXPECT_EQ(doc.Lines(), concat({{"<HTML>", "<HEAD>"},
                                   kHead,
                                   {""},
                                   kHead,
                                   {"", "</HEAD>"},
                                   kDisplay,
                                   {""},
                                   kDisplay,
                                   {"", "<BODY>"}}));
    EXPECT_EQ(doc.CaretLine(), 2 + 20);
}

// A page whose only "</HEAD>" is on line 0: the search from line 1 fails, the editor's
// notice and the long message are shown, and nothing is written.
TEST_F(ScriptDate, HeadTagOnlyOnFirstLineWritesNothing) {
    const QStringList page = {"<HTML><HEAD></HEAD>", "<BODY>", "</BODY>", "</HTML>"};
    load(page);
    InsertScriptDate(doc);
    EXPECT_EQ(doc.Lines(), page);
    EXPECT_EQ(prompts.texts("message"),
              QStringList({"Search string '</HEAD>' not found", kLongMessage}));
    EXPECT_FALSE(doc.IsModified());
}

// With the shared search scope on the marked block and no block marked, the first search
// answers with the editor's error (shown in its box, no exception, no second message) and the
// page stays as it was.
TEST_F(ScriptDate, MarkedBlockScopeWithoutBlockChangesNothing) {
    const QStringList page = {"<HTML>", "<HEAD>", "</HEAD>", "<BODY>"};
    load(page);
    view.Search().scope = SearchSettings::Scope::MarkedBlock;
    EXPECT_NO_THROW(InsertScriptDate(doc));
    EXPECT_EQ(prompts.texts("message"),
              QStringList{"Tried to search marked block but it is invalid"});
    EXPECT_EQ(doc.Lines(), page);
    EXPECT_FALSE(doc.IsModified());
}

// The Javascript page's button writes the block into the document the view shows at the
// moment of the click; the editor's search error is shown as the search's own message.
TEST_F(ScriptDate, JavascriptPageButtonWritesIntoActiveDocument) {
    TTagToolbar toolbar(view);
    TfrmCBtn dialog;
    dialog.SetToolbar(&toolbar);
    TMemoSource other(&view, "MemoSource2");
    other.SetText("<HEAD>\n</HEAD>\n<BODY>");
    view.AttachSource(&other);
    toolbar.JSDateButton()->click();
    EXPECT_EQ(other.Lines(),
              concat({{"<HEAD>"}, kHead, {"", "</HEAD>"}, kDisplay, {"", "<BODY>"}}));
    EXPECT_EQ(doc.Text(), "");

    const QString before = other.Text();
    view.Search().scope = SearchSettings::Scope::MarkedBlock;
    toolbar.JSDateButton()->click();
    EXPECT_EQ(other.Text(), before);
    EXPECT_EQ(prompts.texts("message"),
              QStringList{"Tried to search marked block but it is invalid"});
    EXPECT_EQ(prompts.count("error"), 0);
}

// The Javascript page's button of the real main window writes the block into the document
// shown in the editor.
TEST(ScriptDateWindow, MainWindowButtonWritesBlock) {
    auto& prompts = test::InstallScriptedPrompts();
    auto main = CreateForms();
    main->show();
    QCoreApplication::processEvents();
    TMemoSource* doc = main->View()->MemoSource();
    ASSERT_NE(doc, nullptr);
    doc->SetText("<HTML>\n<HEAD>\n</HEAD>\n<BODY>");
    main->TagToolbar()->ShowPage("Javascript");
    main->TagToolbar()->JSDateButton()->click();
    EXPECT_EQ(doc->Lines(),
              concat({{"<HTML>", "<HEAD>"}, kHead, {"", "</HEAD>"}, kDisplay, {"", "<BODY>"}}));
    EXPECT_EQ(doc->CaretLine(), 12);
    EXPECT_TRUE(prompts.shown.isEmpty());
    doc->SetModified(false);  // nothing to ask on the way out
}

}  // namespace
}  // namespace tw
