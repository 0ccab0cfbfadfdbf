// Writing HTML in the real window: closing tags as the user types, "</" completed, the
// completion list, and the matching tag with Ctrl+M; each part switched off leaves typing as
// it was. Keys are typed into the editor; the document's text and caret are checked exactly.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "settings/EditorAssist.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tests/workspace/adapter_fixture.h"
#include "workspace/assist/TagAssist.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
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

// Types `keys` into the editor key by key: "\n" is Return, "\t" Tab, "\b" Backspace, "\x1b"
// Escape, "\x02" Down. Slow: the event loop turns between the keys.
void TypeKeys(QWidget* view, const QString& keys, bool slow) {
    for (const QChar c : keys) {
        switch (c.unicode()) {
            case u'\n':
                QTest::keyClick(view, Qt::Key_Return);
                break;
            case u'\t':
                QTest::keyClick(view, Qt::Key_Tab);
                break;
            case u'\b':
                QTest::keyClick(view, Qt::Key_Backspace);
                break;
            case 0x1b:
                QTest::keyClick(view, Qt::Key_Escape);
                break;
            case 0x02:
                QTest::keyClick(view, Qt::Key_Down);
                break;
            default:
                QTest::keyClicks(view, QString(c));
                break;
        }
        if (slow) {
            QCoreApplication::processEvents();
        }
    }
}

// The program with a page of the given extension open (an empty Untitled HTML document
// for none).
struct Page : Typing {
    QTemporaryDir dir;
    TMemoSource* page = &doc;
    explicit Page(const char* extension) {
        if (*extension) {
            const QString path = dir.filePath(QStringLiteral("page.") + QLatin1String(extension));
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            EXPECT_TRUE(main->Files()->openfile(path));
            page = main->Slots()->ActiveSource();
            view->setFocus();
        }
    }
};

// Typing a well-formed page by hand, key by key, fast and with the event loop turning between
// the keys, leaves exactly that page: the typing goes over the closing tags the help wrote,
// "</" completes only what is not closed after the caret, and closing tags the user leaves
// out or types in another order are theirs to decide.
TEST(TagAssistWindow, TypingAWellFormedPageGivesThatPage) {
    const char* pages[] = {
        "<p>text</p>",
        "<section><h2>Title</h2><p>Some text</p></section>",
        "<div><div>x</div></div>",
        "<UL>\n<LI>one</LI>\n<LI>two</LI>\n</UL>",
        "<Table border=1><TR><td>a</td></TR></Table>",
        "<a href=\"x\" title=\"a>b\">link</a>",
        "<p>a<br>b<img src=\"x.png\" alt=\"\">c<BR/>d</p>",
        "<ul><li>one<li>two</ul>",
        "<ul><li>one<li>two</li></ul>",
        "<table><tr><td>a<td>b<tr><td>c</table>",
        "<dl><dt>term<dd>text</dl>",
        "<body>\n<p>one\n<p>two\n</body>",
        "<script>s = \"<b>\" + x + \"</b>\"; if (a<b && c>d) {}</script>",
        "<style>p > b { color: red }</style>",
        "<!-- <b> -->",
        "<title>A & B</title>",
        "<div><p>a<b>b</b></div>",
        "<p><b><i>x</i></b></p>",
    };
    for (const bool slow : {false, true}) {
        for (const char* html : pages) {
            Typing t;
            Put(t.doc, "|");
            TypeKeys(t.view, QString::fromUtf8(html), slow);
            QTest::keyClick(t.view, Qt::Key_Escape);  // any completion list away
            EXPECT_EQ(Show(t.doc).toStdString(), std::string(html) + "|")
                << html << (slow ? " (slow)" : " (fast)");
        }
    }
}

// Sequences with their start and the exact text and caret they leave ("|" the caret).
TEST(TagAssistWindow, TypedSequencesLeaveExactlyThis) {
    const struct {
        const char* extension;  // of the page typed into; "" an Untitled HTML document
        const char* start;
        const char* keys;
        const char* result;
    } cases[] = {
        // What the typing went over: Backspace steps back, other text makes it the user's.
        {"", "|", "<p>x<\b</p>", "<p>x</p>|"},
        {"", "|", "<p>a</\b\b<b>b</b></p>", "<p>a<b>b</b></p>|"},
        {"", "|", "<p>a<b", "<p>a<b|</p>"},
        {"", "|", "<p>a</pre", "<p>a</pre|</p>"},
        // "</" completes what is open and not closed after the caret; a name typed on by hand
        // takes the completion's place.
        {"", "<div>x|", "</", "<div>x</div>|"},
        {"", "<div>x|", "</div>", "<div>x</div>|"},
        {"", "<div><dl>x|", "</dl>", "<div><dl>x</dl>|"},
        {"", "<div><span>x|", "</div>", "<div><span>x</div>|"},
        {"", "<p>text|</p>", "</", "<p>text</|</p>"},
        {"", "<p>text|</p>", "</p>", "<p>text</p>|</p>"},
        {"", "<UL><LI>one<LI>two|", "</", "<UL><LI>one<LI>two</UL>|"},
        {"", "<ul><li>one</li><li>two|", "</", "<ul><li>one</li><li>two</li>|"},
        // No closing tag and no completion in a script, a style or a comment.
        {"", "<script>|</script>", "s = \"<b>\" + x + \"</b>\";",
         "<script>s = \"<b>\" + x + \"</b>\";|</script>"},
        {"", "<style>|</style>", "p </", "<style>p </|</style>"},
        {"", "<!-- |", "<em></", "<!-- <em></|"},
        // Server blocks, in pages of HTML with server blocks as in HTML pages.
        {"php", "<ul>\n|\n</ul>", "<?php foreach ($a as $k => $v) { echo \"<li>$v->n</li>\"; } ?>",
         "<ul>\n<?php foreach ($a as $k => $v) { echo \"<li>$v->n</li>\"; } ?>|\n</ul>"},
        {"php", "<?php $a->b(); ?>|", "<li>", "<?php $a->b(); ?><li>|</li>"},
        {"asp", "|", "<% If a > b Then %><td>", "<% If a > b Then %><td>|</td>"},
        {"php", "|", "<p>", "<p>|</p>"},
        {"phtml", "|", "<p>", "<p>|</p>"},
        {"shtml", "|", "<ul><li>", "<ul><li>|</li></ul>"},
        {"xhtml", "|", "<p>a<br/>", "<p>a<br/>|</p>"},
        {"txt", "|", "<p>", "<p>|"},
        {"js", "|", "<p>", "<p>|"},
    };
    for (const bool slow : {false, true}) {
        for (const auto& c : cases) {
            Page t(c.extension);
            Put(*t.page, c.start);
            TypeKeys(t.view, QString::fromUtf8(c.keys), slow);
            QTest::keyClick(t.view, Qt::Key_Escape);
            EXPECT_EQ(Show(*t.page).toStdString(), c.result)
                << c.extension << ": " << c.start << " + " << c.keys << (slow ? " (slow)" : "");
        }
    }
}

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

// Deep in a long script or comment (far more than the window before the caret) nothing is
// closed or completed; after the script's end, tags are closed again.
TEST(TagAssistWindow, LongScriptsAndCommentsAreKnown) {
    QString script = QStringLiteral("<body>\n<script>\n");
    while (script.size() < 55 * 1024) {
        script += QStringLiteral("  if (a < b && c > d) { s += '<i>' + x; }\n");
    }
    QString comment = QStringLiteral("<body>\n<!--\n");
    while (comment.size() < 40 * 1024) {
        comment += QStringLiteral("  an old <table> with <td> cells, kept for later\n");
    }
    const struct {
        QString start;
        const char* keys;
        const char* typed;  // what stands after the start
    } cases[] = {
        {script, "s = \"<b>\" + x + \"</b>\";", "s = \"<b>\" + x + \"</b>\";"},
        {script, "<b></", "<b></"},
        {comment, "<em></", "<em></"},
        {script + QStringLiteral("</script>\n<div>\n"), "<b>", "<b></b>"},
        {comment + QStringLiteral("-->\n<div>\n"), "<em>x</em></", "<em>x</em></div>"},
    };
    for (const auto& c : cases) {
        Typing t;
        t.doc.SetText(c.start);
        t.doc.SetCaret(t.doc.LineCount() - 1, t.doc.LineText(t.doc.LineCount() - 1).size());
        TypeKeys(t.view, QString::fromUtf8(c.keys), false);
        const QString text = t.doc.Text();
        EXPECT_EQ(text.mid(c.start.size()).toStdString(), c.typed) << c.keys;
        EXPECT_EQ(text.left(c.start.size()), c.start);
    }
}

// A list opened before any letter was typed has nothing chosen: Return and Tab do what they
// do without it; a choice made in the list goes in.
TEST(TagAssistWindow, NothingIsChosenInAListOpenedWithoutALetter) {
    const struct {
        const char* start;
        const char* keys;
    } cases[] = {
        {"<input|", " \n"},
        {"<IMG|", " \t"},
        {"<a target=|", "\"\n"},
        {"<input type=|", "'\t"},
    };
    for (const auto& c : cases) {
        // Without the help, for the same keys.
        std::string plain;
        {
            Typing t;
            t.main->ApplyEditorAssist(kAssistOff);
            Put(t.doc, c.start);
            TypeKeys(t.view, QString::fromUtf8(c.keys), false);
            plain = Show(t.doc).toStdString();
        }
        Typing t;
        Put(t.doc, c.start);
        const QString keys = QString::fromUtf8(c.keys);
        for (const bool slow : {false, true}) {
            Typing t;
            Put(t.doc, c.start);
            const QString keys = QString::fromUtf8(c.keys);
            TypeKeys(t.view, keys.left(1), slow);
            EXPECT_TRUE(t.listShown()) << c.start;
            if (slow) {
                EXPECT_EQ(t.view->SendScintilla(QsciScintillaBase::SCI_AUTOCGETCURRENT), -1)
                    << c.start;
            }
            TypeKeys(t.view, keys.mid(1), slow);
            EXPECT_FALSE(t.listShown());
            EXPECT_EQ(Show(t.doc).toStdString(), plain) << c.start << (slow ? " (slow)" : "");
        }
    }
    // Moving in the list chooses, from its first name.
    for (const bool slow : {false, true}) {
        Typing t;
        Put(t.doc, "<input|");
        TypeKeys(t.view, QStringLiteral(" \x02\n"), slow);
        EXPECT_EQ(Show(t.doc).toStdString(), "<input accept|");
        Put(t.doc, "<input|");
        TypeKeys(t.view, QStringLiteral(" \x02\x02\t"), slow);
        EXPECT_EQ(Show(t.doc).toStdString(), "<input accesskey|");
        Put(t.doc, "<input|");
        TypeKeys(t.view, QStringLiteral(" ty\n"), slow);
        EXPECT_EQ(Show(t.doc).toStdString(), "<input type|");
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
