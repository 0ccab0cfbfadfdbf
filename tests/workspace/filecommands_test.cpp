// The file commands: new, open, save, save as, close and the close query, with their exact
// dialogs, questions, messages and status texts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileInfo>
#include <QTest>

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/slots_harness.h"
#include "workspace/editor/SyntaxParsers.h"

namespace tw {
namespace {

using test::Workspace;

const QString kFour = QStringLiteral(
    "Sorry, you can currently only open 4 documents at once.  Please close one to open a new "
    "one.");

// New adds "Untitled" documents up to four; a fifth is refused with the four-document message
// and changes nothing.
TEST(FileCommands, NewUpToFourThenRefused) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    w.Active().InsertText("start");
    for (int i = 1; i < 4; ++i) {
        w.Press(i % 2 ? "tbtnNew" : "mnuNew1");
        ASSERT_EQ(w.Slots().TabCount(), i + 1);
        EXPECT_EQ(w.Slots().ActiveTab(), i);
        EXPECT_EQ(w.Slots().ActiveSource(), &w.Source(i));
        EXPECT_EQ(w.Slots().ActiveFileName(), "Untitled");
        EXPECT_EQ(w.Active().Text(), "");
    }
    EXPECT_EQ(w.Slots().TabHints(), (QStringList{" ", "Untitled", "Untitled", "Untitled"}));
    w.Press("tbtnNew");
    EXPECT_EQ(p.texts("message"), QStringList{kFour});
    EXPECT_FALSE(w.Files().NewDocument());
    EXPECT_EQ(w.Captions(), (QStringList{"Untitled", "Untitled", "Untitled", "Untitled"}));
    EXPECT_EQ(w.Slots().ActiveTab(), 3);
    EXPECT_EQ(w.Source(0).Text(), "start");
}

// Open shows "Open Document" with its filter and default extension, then loads the file into
// a new tab named after it, unmodified, coloured by its extension.
TEST(FileCommands, OpenLoadsIntoANewTab) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("site/menu.js", "var items = [];\n");
    p.files.enqueue(path);
    w.Press("mnuOpen1");
    ASSERT_EQ(p.count("open"), 1);
    const FileDialogSpec spec = p.shown.first().file;
    EXPECT_EQ(p.shown.first().text, "Open Document");
    EXPECT_EQ(spec.defaultSuffix, "html");
    EXPECT_EQ(spec.filter,
              "HTML Documents|*.htm;*.html|Active Server Pages|*.asp|Javascript Files|*.js|SQL "
              "Files|*.sql|Text Files|*.txt|All Files|*.*");
    EXPECT_EQ(w.Captions(), (QStringList{"Untitled", "menu.js"}));
    EXPECT_EQ(w.Slots().TabHints()[1], path);
    EXPECT_EQ(w.Slots().ActiveFileName(), path);
    EXPECT_EQ(w.Active().Text(), "var items = [];\n");
    EXPECT_FALSE(w.Active().IsModified());
    EXPECT_EQ(w.Active().Parser(), SyntaxParser::JavaScript);
    EXPECT_EQ(w.View().lexer(), w.View().LexerFor(SyntaxParser::JavaScript));

    // A cancelled dialog opens nothing.
    p.files.enqueue(QString());
    w.Press("tbtnOpen");
    EXPECT_EQ(w.Slots().TabCount(), 2);
}

// With four documents open, Open still shows its dialog, then the four-document message, and
// nothing else changes (ActiveFileName included).
TEST(FileCommands, OpenWithFourOpenShowsDialogThenMessage) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(w.Files().NewDocument());
    }
    const QString path = w.Write("extra.html", "x");
    p.files.enqueue(path);
    w.Press("tbtnOpen");
    ASSERT_EQ(p.shown.size(), 2);
    EXPECT_EQ(p.shown[0].what, "open");
    EXPECT_EQ(p.shown[1].what, "message");
    EXPECT_EQ(p.shown[1].text, kFour);
    EXPECT_EQ(w.Slots().TabCount(), 4);
    EXPECT_EQ(w.Slots().ActiveFileName(), "Untitled");
    EXPECT_FALSE(w.Slots().TabHints().contains(path));
}

// A file that cannot be read (missing, a folder) is reported in the error box, no crash, and
// the new empty "Untitled" tab stays open with the colouring rules its slot had.
TEST(FileCommands, FailedReadLeavesTheNewEmptyTab) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString missing = w.PathOf("gone.js");
    const QString folder = QFileInfo(w.Write("sub/inner.html", "x")).path();
    int tabs = 1;
    for (const QString& path : {missing, folder}) {
        EXPECT_FALSE(w.Files().openfile(path)) << qPrintable(path);
        ++tabs;
        EXPECT_EQ(w.Slots().TabCount(), tabs);
        EXPECT_EQ(w.Slots().TabCaption(tabs - 1), "Untitled");
        EXPECT_EQ(w.Slots().ActiveFileName(), "Untitled");
        EXPECT_EQ(w.Active().Text(), "");
        EXPECT_EQ(w.Active().Parser(), SyntaxParser::HTML);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // no busy cursor left behind
        const QStringList errors = p.takeErrors();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_TRUE(errors[0].contains(path)) << qPrintable(errors[0]);
    }
}

// Save on the first document right after start runs Save As ("Save Document", its filter and
// default extension): the file is written, the tab named, the document unmodified.
TEST(FileCommands, SaveRightAfterStartRunsSaveAs) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    w.Active().InsertText("<HTML></HTML>");
    const QString path = w.PathOf("new page.html");
    p.files.enqueue(path);
    w.Press("tbtnSave");
    ASSERT_EQ(p.count("save"), 1);
    EXPECT_EQ(p.shown.first().text, "Save Document");
    EXPECT_EQ(p.shown.first().file.defaultSuffix, "html");
    EXPECT_EQ(p.shown.first().file.filter,
              "HTML Documents|*.htm;*.html|Active Server Pages|*.asp|Text Files|*.txt|All "
              "Files|*.*");
    EXPECT_EQ(Workspace::Read(path), "<HTML></HTML>");
    EXPECT_EQ(w.Captions(), QStringList{"new page.html"});
    EXPECT_EQ(w.Slots().TabHints()[0], path);
    EXPECT_EQ(w.Slots().ActiveFileName(), path);
    EXPECT_FALSE(w.Active().IsModified());
    EXPECT_EQ(w.Panel(1), "");
    EXPECT_EQ(w.Panel(2), "new page.html saved...");
}

// Save writes an opened file in place, clears the modified flag and keeps the undo history.
TEST(FileCommands, SaveWritesTheFileInPlace) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("page.html", "<P>old</P>\n");
    ASSERT_TRUE(w.Files().openfile(path));
    w.Active().SetCaret(0, 3);
    w.Active().InsertText("very ");
    EXPECT_TRUE(w.Files().SaveDocument());
    EXPECT_EQ(p.count("save"), 0);
    EXPECT_EQ(Workspace::Read(path), "<P>very old</P>\n");
    EXPECT_FALSE(w.Active().IsModified());
    EXPECT_EQ(w.Panel(2), "page.html saved...");
    w.Active().Undo();
    EXPECT_EQ(w.Active().Text(), "<P>old</P>\n");
}

// Cancelling Save As writes nothing, shows "File not saved..." and leaves the document
// modified; a Save that called it stops too.
TEST(FileCommands, SaveAsCancelledSavesNothing) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    w.Active().InsertText("draft");
    p.files.enqueue(QString());
    EXPECT_FALSE(w.Files().SaveDocument());
    EXPECT_EQ(w.Panel(2), "File not saved...");
    EXPECT_TRUE(w.Active().IsModified());
    EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
    EXPECT_EQ(w.Slots().TabHints()[0], " ");
}

// Save As onto an existing file beeps and asks before overwriting; No brings the dialog back
// (it does not cancel), Yes overwrites.
TEST(FileCommands, SaveAsOntoAnExistingFileAsks) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString taken = w.Write("taken.html", "keep me");
    const QString other = w.Write("other.html", "old");
    w.Active().InsertText("new text");
    p.files << taken << other;
    p.answers << Answer::No << Answer::Yes;
    w.Press("mnuSaveAs1");
    QStringList seen;
    for (const auto& s : p.shown) {
        seen << s.what + ":" + s.text;
    }
    EXPECT_EQ(seen, (QStringList{"save:Save Document",
                                 "beep:", "ask:This file exists!  Do you want to over-write it?",
                                 "save:Save Document",
                                 "beep:", "ask:This file exists!  Do you want to over-write it?"}));
    EXPECT_EQ(p.shown[2].buttons, Buttons::YesNo);
    EXPECT_EQ(Workspace::Read(taken), "keep me");
    EXPECT_EQ(Workspace::Read(other), "new text");
    EXPECT_EQ(w.Captions(), QStringList{"other.html"});
}

// Save As keeps the document as it is: its text, its undo history and its caret; only the
// names change (the file is not read back into the buffer).
TEST(FileCommands, SaveAsKeepsTextUndoAndCaret) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString original = w.Write("a.html", "line one\nline two\n");
    ASSERT_TRUE(w.Files().openfile(original));
    w.Active().SetCaret(1, 4);
    w.Active().InsertText("X");
    const QString copy = w.PathOf("b.htm");
    p.files.enqueue(copy);
    ASSERT_TRUE(w.Files().SaveDocumentAs());
    EXPECT_EQ(Workspace::Read(copy), "line one\nlineX two\n");
    EXPECT_EQ(Workspace::Read(original), "line one\nline two\n");
    EXPECT_EQ(w.Slots().TabCaption(1), "b.htm");
    EXPECT_EQ(w.Slots().TabHints()[1], copy);
    EXPECT_EQ(w.Slots().ActiveFileName(), copy);
    EXPECT_EQ(w.Panel(2), "b.htm saved...");
    EXPECT_FALSE(w.Active().IsModified());
    EXPECT_EQ(w.Active().CaretLine(), 1);
    EXPECT_EQ(w.Active().CaretColumn(), 5);
    w.Active().Undo();
    EXPECT_EQ(w.Active().Text(), "line one\nline two\n");
    EXPECT_TRUE(w.Active().IsModified());
}

}  // namespace
}  // namespace tw
