// Closing documents and the close query: documents move down whole, the closed name ends as
// the last file name, and a document the user wanted saved is never closed unsaved.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/slots_harness.h"
#include "workspace/editor/SyntaxParsers.h"

namespace tw {
namespace {

using test::Workspace;

void ClickTab(Workspace& w, int i) {
    QTest::mouseClick(&w.Tabs(), Qt::LeftButton, {}, w.Tabs().tabRect(i).center());
    ASSERT_EQ(w.Slots().ActiveTab(), i);
}

// Closing the first of four leaves three tabs with the former second document first and
// active; the later documents move down with their undo history and modified flags, the
// closed name ends as the fourth file name, and a New then shows an empty "Untitled" in the
// fourth slot.
TEST(FileCommandsClose, ClosingTheFirstOfFourMovesTheOthersDown) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString a = w.Write("a.html", "<P>a</P>\n");
    const QString b = w.Write("b.js", "var b;\n");
    const QString c = w.Write("c.sql", "SELECT c;\n");
    ASSERT_TRUE(w.Files().openfile(a));
    ASSERT_TRUE(w.Files().openfile(b));
    ASSERT_TRUE(w.Files().openfile(c));
    ClickTab(w, 2);
    w.Active().SetCaret(0, 4);
    w.Active().InsertText("edited_");
    ClickTab(w, 0);

    w.Press("tbtnClose");
    EXPECT_EQ(p.shown.size(), 0);  // nothing to save in the closed one
    EXPECT_EQ(w.Captions(), (QStringList{"a.html", "b.js", "c.sql"}));
    EXPECT_EQ(w.Slots().TabHints(), (QStringList{a, b, c, " "}));
    EXPECT_EQ(w.Slots().ActiveTab(), 0);
    EXPECT_EQ(w.Slots().ActiveSource(), &w.Source(0));
    EXPECT_EQ(w.Slots().ActiveFileName(), a);
    EXPECT_EQ(w.View().text(), "<P>a</P>\n");
    EXPECT_EQ(w.Source(1).Text(), "var edited_b;\n");
    EXPECT_TRUE(w.Source(1).IsModified());
    EXPECT_FALSE(w.Source(2).IsModified());
    EXPECT_EQ(w.Source(3).Text(), "");
    w.Source(1).Undo();
    EXPECT_EQ(w.Source(1).Text(), "var b;\n");

    ASSERT_TRUE(w.Files().NewDocument());
    EXPECT_EQ(w.Slots().ActiveSource(), &w.Source(3));
    EXPECT_EQ(w.Captions().last(), "Untitled");
    EXPECT_EQ(w.Slots().TabHints()[3], "Untitled");
    EXPECT_EQ(w.View().text(), "");
    EXPECT_FALSE(w.Active().IsModified());
}

// Closing a middle document moves only the later ones; the colouring rules stay with the
// slots, so the moved text takes the rules of the slot it lands in.
TEST(FileCommandsClose, ClosingAMiddleDocumentKeepsParsersWithSlots) {
    test::InstallScriptedPrompts();
    Workspace w;
    const QString a = w.Write("a.js", "var a;\n");
    const QString b = w.Write("b.sql", "SELECT b;\n");
    ASSERT_TRUE(w.Files().openfile(a));
    ASSERT_TRUE(w.Files().openfile(b));
    ClickTab(w, 1);
    w.Files().CloseDocument();
    EXPECT_EQ(w.Captions(), (QStringList{"Untitled", "b.sql"}));
    EXPECT_EQ(w.Slots().TabHints(), (QStringList{" ", b, " ", a}));  // closed name last
    EXPECT_EQ(w.Source(1).Text(), "SELECT b;\n");
    EXPECT_EQ(w.Source(1).Parser(), SyntaxParser::JavaScript);
    EXPECT_EQ(w.Source(2).Parser(), SyntaxParser::SQL);
    EXPECT_EQ(w.Source(2).Text(), "");
    // The first tab is selected after a close.
    EXPECT_EQ(w.Slots().ActiveTab(), 0);
    EXPECT_EQ(w.Slots().ActiveFileName(), " ");
}

// A ".txt" file opens without colouring, and a new document later made in the same slot is
// uncoloured too.
TEST(FileCommandsClose, PlainTextSlotStaysUncoloured) {
    test::InstallScriptedPrompts();
    Workspace w;
    ASSERT_TRUE(w.Files().openfile(w.Write("notes.txt", "<P> not a tag here\n")));
    EXPECT_EQ(w.Active().Parser(), SyntaxParser::None);
    EXPECT_EQ(w.View().lexer(), nullptr);
    w.Files().CloseDocument();
    ASSERT_TRUE(w.Files().NewDocument());
    ASSERT_EQ(w.Slots().ActiveSource(), &w.Source(1));
    EXPECT_EQ(w.Active().Parser(), SyntaxParser::None);
    EXPECT_EQ(w.View().lexer(), nullptr);
    ClickTab(w, 0);
    EXPECT_EQ(w.View().lexer(), w.View().LexerFor(SyntaxParser::HTML));
}

// Closing the only document leaves one empty "Untitled" document, and its undo history does
// not bring the closed text back.
TEST(FileCommandsClose, ClosingTheOnlyDocumentLeavesAnEmptyUntitled) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    w.Active().InsertText("scratch text");
    p.answers << Answer::No;
    w.Press("mnuClose1");
    EXPECT_EQ(p.texts("ask"), QStringList{"Do you want to save your changes?"});
    EXPECT_EQ(p.shown.first().buttons, Buttons::YesNo);
    EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
    EXPECT_EQ(w.Slots().TabHints()[0], "Untitled");
    EXPECT_EQ(w.Slots().ActiveFileName(), "Untitled");
    EXPECT_EQ(w.View().text(), "");
    EXPECT_FALSE(w.Active().IsModified());
    EXPECT_EQ(w.Panel(1), "");
    w.Active().Undo();
    EXPECT_EQ(w.View().text(), "");
}

// Yes to "save your changes?" followed by a cancelled Save As, or by a save that fails, does
// not close: the tab, its text and its modified flag stay.
TEST(FileCommandsClose, CloseStopsWhenTheWantedSaveDidNotHappen) {
    for (const bool saveFails : {false, true}) {
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write("gone/page.html", "<P>old</P>");
        ASSERT_TRUE(w.Files().openfile(path));
        w.Active().InsertText("precious ");
        p.answers << Answer::Yes;
        if (saveFails) {
            ASSERT_TRUE(QDir(w.PathOf("gone")).removeRecursively());
            p.answers << Answer::Yes;  // write the vanished file again: it cannot be
        } else {
            w.Files().NewDocument();  // an unsaved document: Save runs Save As
            w.Active().InsertText("precious ");
            p.files << QString();
        }
        const QStringList captions = w.Captions();
        w.Files().CloseDocument();
        EXPECT_EQ(w.Captions(), captions) << saveFails;
        EXPECT_TRUE(w.Active().Text().startsWith("precious ")) << saveFails;
        EXPECT_TRUE(w.Active().IsModified()) << saveFails;
        EXPECT_EQ(w.Panel(2), "File not saved...") << saveFails;
        EXPECT_EQ(p.takeErrors().size(), saveFails ? 1 : 0);
    }
}

// The close query asks about every document, unmodified ones too, with "Save changes to
// <caption>?"; Cancel refuses closing but the remaining documents are still asked about.
TEST(FileCommandsClose, CloseQueryAsksEveryDocumentAndCancelRefuses) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    ASSERT_TRUE(w.Files().openfile(w.Write("a.html", "a")));
    ASSERT_TRUE(w.Files().openfile(w.Write("b.html", "b")));
    p.answers << Answer::Cancel << Answer::No << Answer::No;
    w.Press("mnuExit1");
    EXPECT_TRUE(w.Form().isVisible());  // the program stays open
    EXPECT_EQ(p.texts("ask"), (QStringList{"Save changes to Untitled?", "Save changes to a.html?",
                                           "Save changes to b.html?"}));
    for (const auto& shown : p.shown) {
        EXPECT_EQ(shown.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(shown.kind, BoxKind::Warning);
    }
    p.shown.clear();
    p.answers << Answer::No << Answer::No << Answer::No;
    EXPECT_TRUE(w.Files().CloseQuery());
    EXPECT_EQ(p.count("ask"), 3);
}

// Yes in the close query saves the document; when that save does not happen (Save As
// cancelled, or the write fails) the program stays open, and later documents are still asked.
TEST(FileCommandsClose, CloseQueryRefusesWhenAWantedSaveDidNotHappen) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString a = w.Write("a.html", "a");
    ASSERT_TRUE(w.Files().openfile(a));
    w.Active().InsertText("more ");
    // Untitled: Yes, then Save As cancelled; a.html: Yes, written.
    p.answers << Answer::Yes << Answer::Yes;
    p.files << QString();
    EXPECT_FALSE(w.Form().close());
    EXPECT_TRUE(w.Form().isVisible());
    EXPECT_EQ(p.count("ask"), 2);
    EXPECT_EQ(Workspace::Read(a), "more a");
    EXPECT_FALSE(w.Source(1).IsModified());

    // Everything saved: closing is allowed.
    p.shown.clear();
    p.answers << Answer::No << Answer::Yes;
    EXPECT_TRUE(w.Files().CloseQuery());
}

}  // namespace
}  // namespace tw
