// Writing HTML in the real window: closing tags as the user types, "</" completed, the
// completion list, and the matching tag with Ctrl+M; each part switched off leaves typing as
// it was. Keys are typed into the editor; the document's text and caret are checked exactly.
#include <gtest/gtest.h>

#include <QTest>

#include "settings/EditorAssist.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tests/workspace/adapter_fixture.h"
#include "workspace/assist/TagAssist.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/editor/EditorAdapter.h"
#include "workspace/editor/StatusBarHelper.h"

namespace tw {
namespace {

using test::Put;
using test::Show;
using test::StartProgram;

struct Typing {
    test::ScriptedPrompts& prompts = test::InstallScriptedPrompts();
    std::unique_ptr<TForm1> main = StartProgram();
    TDCMemo* view = main->View();
    TMemoSource& doc = *main->Slots()->ActiveSource();

    Typing() {
        main->activateWindow();
        view->setFocus();
        EXPECT_TRUE(test::WaitFor([this] { return view->hasFocus(); }));
    }
    ~Typing() { main->ApplyEditorAssist(EditorAssist{}); }
    bool listShown() const { return view->SendScintilla(QsciScintillaBase::SCI_AUTOCACTIVE) != 0; }
};

// Typed sequences and the exact text and caret they leave ("|" the caret).
TEST(TagAssistWindow, ClosingTagsAsTheUserTypes) {
    const struct {
        const char* start;
        const char* keys;
        const char* result;
    } cases[] = {
        {"|", "<p>", "<p>|</p>"},
        {"|", "<DIV class=\"a\">", "<DIV class=\"a\">|</DIV>"},
        {"|", "<BR>", "<BR>|"},
        {"|", "<img src=\"a.png\">", "<img src=\"a.png\">|"},
        {"|", "<input type=\"text\">", "<input type=\"text\">|"},
        {"|", "<meta charset=\"utf-8\"><link rel=\"icon\"><hr>",
         "<meta charset=\"utf-8\"><link rel=\"icon\"><hr>|"},
        {"<!-- |", "<b>", "<!-- <b>|"},
        {"<script>|</script>", "a<b>", "<script>a<b>|</script>"},
        {"<style>|</style>", "<i>", "<style><i>|</style>"},
        {"|", "<title>x<b>", "<title>x<b>|</title>"},
        {"<a title=\"|\">", "<b>", "<a title=\"<b>|\">"},
        {"<p|</p>", ">", "<p>|</p>"},
        {"<ul>\n<li>one|", "</", "<ul>\n<li>one</li>|"},
        {"<ul>\n<li>one</li>\n|", "</", "<ul>\n<li>one</li>\n</ul>|"},
        {"<Table>|", "</", "<Table></Table>|"},
    };
    for (const auto& c : cases) {
        Typing t;
        Put(t.doc, c.start);
        QTest::keyClicks(t.view, QString::fromUtf8(c.keys));
        QTest::keyClick(t.view, Qt::Key_Escape);  // any completion list away
        EXPECT_EQ(Show(t.doc).toStdString(), c.result) << c.start << " + " << c.keys;
    }
}

// One undo takes the inserted closing tag away and leaves what the user typed.
TEST(TagAssistWindow, OneUndoTakesTheClosingTagAway) {
    Typing t;
    Put(t.doc, "x |");
    QTest::keyClicks(t.view, "<p>");
    ASSERT_EQ(Show(t.doc).toStdString(), "x <p>|</p>");
    QTest::keyClick(t.view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Show(t.doc).toStdString(), "x <p>|");
}

// Switched off: ">" and "</" are only what was typed, and no list appears.
TEST(TagAssistWindow, OffTypingIsPlain) {
    Typing t;
    t.main->ApplyEditorAssist(kAssistOff);
    Put(t.doc, "<ul><li>x|");
    QTest::keyClicks(t.view, "<p></");
    EXPECT_FALSE(t.listShown());
    EXPECT_EQ(Show(t.doc).toStdString(), "<ul><li>x<p></|");
    QTest::keyClicks(t.view, "p> <t");
    EXPECT_FALSE(t.listShown());
    EXPECT_EQ(Show(t.doc).toStdString(), "<ul><li>x<p></p> <t|");
}

// Completion: the list for the context in the user's letter case; Return takes the chosen
// name, Escape closes the list and leaves the text as typed.
TEST(TagAssistWindow, CompletionOffersAndInsertsOnlyWhatIsChosen) {
    Typing t;
    TTagAssist& assist = *t.main->TagAssist();
    Put(t.doc, "|");
    QTest::keyClicks(t.view, "<t");
    EXPECT_TRUE(t.listShown());
    EXPECT_TRUE(assist.OfferedNames().contains("table"));
    QTest::keyClick(t.view, Qt::Key_Escape);
    EXPECT_FALSE(t.listShown());
    EXPECT_EQ(Show(t.doc).toStdString(), "<t|");

    QTest::keyClicks(t.view, "e");  // a second letter opens nothing new
    EXPECT_FALSE(t.listShown());

    Put(t.doc, "|");
    QTest::keyClicks(t.view, "<T");
    EXPECT_TRUE(assist.OfferedNames().contains("TABLE"));
    QTest::keyClicks(t.view, "ex");
    QTest::keyClick(t.view, Qt::Key_Return);
    EXPECT_EQ(Show(t.doc).toStdString(), "<TEXTAREA|");

    Put(t.doc, "<input|");
    QTest::keyClicks(t.view, " ");
    EXPECT_TRUE(t.listShown());
    EXPECT_TRUE(assist.OfferedNames().contains("type"));
    QTest::keyClicks(t.view, "typ");
    QTest::keyClick(t.view, Qt::Key_Tab);
    QTest::keyClicks(t.view, "=\"");
    EXPECT_TRUE(assist.OfferedNames().contains("checkbox"));
    QTest::keyClicks(t.view, "che");
    QTest::keyClick(t.view, Qt::Key_Return);
    EXPECT_EQ(Show(t.doc).toStdString(), "<input type=\"checkbox|");
}

// Ctrl+M goes to the matching tag and back; after a pause both names are highlighted.
TEST(TagAssistWindow, CtrlMJumpsToTheMatchingTag) {
    Typing t;
    TTagAssist& assist = *t.main->TagAssist();
    Put(t.doc, "<d|iv>\n  <div>x</div>\n</div>");
    QTest::keyClick(t.view, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Show(t.doc).toStdString(), "<div>\n  <div>x</div>\n</|div>");
    EXPECT_TRUE(test::WaitFor([&] { return assist.Highlighted().size() == 2; }));
    const auto ranges = assist.Highlighted();
    EXPECT_EQ(ranges.value(0), (std::array<int, 3>{2, 2, 3}));
    EXPECT_EQ(ranges.value(1), (std::array<int, 3>{0, 1, 3}));
    QTest::keyClick(t.view, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Show(t.doc).toStdString(), "<|div>\n  <div>x</div>\n</div>");

    Put(t.doc, "te|xt");
    QTest::keyClick(t.view, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Show(t.doc).toStdString(), "te|xt");
    EXPECT_EQ(t.main->StatusBar()->PanelText(2).toStdString(), "No matching tag near the caret");
}

}  // namespace
}  // namespace tw
