// Another program changes a file that is open: a save never writes over the change unasked, a
// change while the program runs is offered for reloading once (one undo takes it back), and a
// file that vanished is reported once and its document kept.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/ScriptedPrompts.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Wait.h"
#include "tests/workspace/slots_harness.h"
#include "workspace/documents/DiskWatch.h"

namespace tw {
namespace {

using test::Workspace;

const QByteArray kMine = "<P>first line</P>\n<P>second line</P>\n<P>third line</P>\n";
const QByteArray kTheirs = "<P>their first line</P>\n<P>their second line</P>\n<P>3</P>\n";

// What another program does to the file.
void Rewrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString Changed(const QString& name) {
    return TFileCommands::kChangedBeforeSave.arg(name);
}

// Save after another program rewrote the file asks before replacing it; No writes nothing
// and keeps the document modified, Yes writes the user's version.
TEST(FileCommandsDisk, SaveAsksBeforeReplacingAnotherProgramsChange) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write("a.html", kMine);
        ASSERT_TRUE(w.Files().openfile(path));
        Rewrite(path, kTheirs);
        w.Active().InsertText("x");
        p.answers << answer;
        w.Press("mnuSave1");  // Ctrl+S
        ASSERT_EQ(p.texts("ask"), QStringList{Changed("a.html")});
        if (answer == Answer::No) {
            EXPECT_EQ(Workspace::Read(path), kTheirs);
            EXPECT_TRUE(w.Active().IsModified());
            EXPECT_EQ(w.Panel(2), "File not saved...");
            // One change, one question: the watch does not ask about it again.
            w.Files().Watch().CheckFilesOnDisk();
            EXPECT_EQ(p.count("ask"), 1);
        } else {
            EXPECT_EQ(Workspace::Read(path), "x" + kMine);
            EXPECT_FALSE(w.Active().IsModified());
            EXPECT_EQ(w.Panel(2), "a.html saved...");
            // Now the file is the user's version: the next save asks nothing.
            w.Active().InsertText("y");
            w.Press("mnuSave1");
            EXPECT_EQ(p.count("ask"), 1);
            EXPECT_EQ(Workspace::Read(path), "xy" + kMine);
        }
    }
}

// The same file in two tabs: saving one changes the file under the other, whose save asks.
TEST(FileCommandsDisk, TheSameFileInTwoTabs) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("a.html", kMine);
    ASSERT_TRUE(w.Files().openfile(path));
    ASSERT_TRUE(w.Files().openfile(path));
    w.Source(2).InsertText("second tab ");
    ASSERT_TRUE(w.Files().SaveDocument());
    EXPECT_EQ(p.count("ask"), 0);
    w.Slots().SetActiveTab(1);
    w.Slots().SelectSlot(1);
    w.Active().InsertText("first tab ");
    p.answers << Answer::No;
    EXPECT_FALSE(w.Files().SaveDocument());
    EXPECT_EQ(p.texts("ask"), QStringList{Changed("a.html")});
    EXPECT_EQ(Workspace::Read(path), "second tab " + kMine);
}

// A file removed since it was opened: Save says so and writes only on Yes.
TEST(FileCommandsDisk, SaveOfAVanishedFileAsksFirst) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write("gone.html", kMine);
        ASSERT_TRUE(w.Files().openfile(path));
        ASSERT_TRUE(QFile::remove(path));
        p.answers << answer;
        EXPECT_EQ(w.Files().SaveDocument(), answer == Answer::Yes);
        EXPECT_EQ(p.texts("ask"), QStringList{TFileCommands::kGoneBeforeSave.arg("gone.html")});
        EXPECT_EQ(QFileInfo::exists(path), answer == Answer::Yes);
    }
}

// While the program runs, a change on disk is offered once; Yes reloads it as one undo step
// with the caret on its line, and the question says when unsaved changes would be replaced.
TEST(FileCommandsDisk, ChangeOnDiskIsOfferedForReloadingOnce) {
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "with unsaved changes" : "unmodified");
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write("page.html", kMine);
        ASSERT_TRUE(w.Files().openfile(path));
        w.Active().SetCaret(1, 5);
        if (modified) {
            w.Active().InsertText("mine ");
        }
        const QString before = w.Active().Text();
        p.answers << Answer::Yes;
        Rewrite(path, kTheirs);
        ASSERT_TRUE(test::WaitFor([&] { return p.count("ask") == 1; }, 10000));
        const QString question =
            modified ? TDiskWatch::kChangedReloadModified : TDiskWatch::kChangedReload;
        EXPECT_EQ(p.texts("ask"), QStringList{question.arg("page.html")});
        EXPECT_EQ(w.Active().Text(), QString::fromUtf8(kTheirs));
        EXPECT_FALSE(w.Active().IsModified());
        EXPECT_EQ(w.Active().CaretLine(), 1);
        // The program becoming active again looks once more: nothing new to ask.
        w.Files().Watch().CheckFilesOnDisk();
        EXPECT_EQ(p.count("ask"), 1);
        w.Active().Undo();
        EXPECT_EQ(w.Active().Text(), before);
        EXPECT_TRUE(w.Active().IsModified());
    }
}

// No to reloading: asked once for that change; the next save still asks before replacing.
TEST(FileCommandsDisk, DecliningAReloadIsRemembered) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("page.html", kMine);
    ASSERT_TRUE(w.Files().openfile(path));
    Rewrite(path, kTheirs);
    p.answers << Answer::No;
    w.Files().Watch().CheckFilesOnDisk();
    w.Files().Watch().CheckFilesOnDisk();
    EXPECT_EQ(p.count("ask"), 1);
    EXPECT_EQ(w.Active().Text(), QString::fromUtf8(kMine));
    p.answers << Answer::No;
    EXPECT_FALSE(w.Files().SaveDocument());
    EXPECT_EQ(p.texts("ask").last(), Changed("page.html"));
    // Another change is a new question.
    Rewrite(path, kTheirs + "<P>more</P>\n");
    p.answers << Answer::No;
    w.Files().Watch().CheckFilesOnDisk();
    EXPECT_EQ(p.count("ask"), 3);
}

// A file that vanished while open is reported once; its document stays open and modified.
TEST(FileCommandsDisk, VanishedFileIsReportedOnce) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("page.html", kMine);
    ASSERT_TRUE(w.Files().openfile(path));
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(test::WaitFor([&] { return p.count("message") == 1; }, 10000));
    EXPECT_EQ(p.texts("message"), QStringList{TDiskWatch::kGoneWhileOpen.arg("page.html")});
    w.Files().Watch().CheckFilesOnDisk();
    EXPECT_EQ(p.count("message"), 1);
    EXPECT_EQ(w.Active().Text(), QString::fromUtf8(kMine));
    EXPECT_TRUE(w.Active().IsModified());
    EXPECT_EQ(w.Captions().last(), "page.html");
}

// The program's own saves are not changes by another program.
TEST(FileCommandsDisk, OwnSavesAskNothing) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString path = w.Write("page.html", kMine);
    ASSERT_TRUE(w.Files().openfile(path));
    QSignalSpy looked(&w.Files().Watch(), &TDiskWatch::checked);
    for (int i = 0; i < 3; ++i) {
        w.Active().InsertText("more ");
        ASSERT_TRUE(w.Files().SaveDocument());
    }
    // The watcher's news of the program's own writes has been looked at.
    ASSERT_TRUE(test::WaitFor([&] { return looked.count() > 0; }, 10000));
    w.Files().Watch().CheckFilesOnDisk();
    EXPECT_EQ(p.count("ask"), 0);
    EXPECT_EQ(p.count("message"), 0);
}

// Another program rewrote the page with the same length and put its old modification time back
// (cp -p, rsync -t --inplace, tar x): the watch offers it, and Save asks before writing over it.
// A change of the file's rights or links alone changes none of its bytes: nothing is asked.
TEST(FileCommandsDisk, ChangesThatKeepSizeAndTimeAreSeen) {
    for (const bool rewritten : {true, false}) {
        SCOPED_TRACE(rewritten ? "rewritten, its time put back" : "its rights and links changed");
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QString path = w.Write("page.html", kMine);
        ASSERT_TRUE(w.Files().openfile(path));
        const QByteArray theirs = QByteArray(kMine).replace("first", "FIRST");
        if (rewritten) {
            ASSERT_TRUE(test::RewriteKeepingTimes(path, theirs));
        } else {
            ASSERT_TRUE(test::ChangeClockPast(path));
            const QByteArray name = QFile::encodeName(path);
            ASSERT_EQ(::chmod(name.constData(), 0600), 0);
            ASSERT_EQ(::link(name.constData(), (name + ".link").constData()), 0);
        }
        if (rewritten) {
            p.answers << Answer::No << Answer::No;  // not reloaded, not written over
        }
        w.Files().Watch().CheckFilesOnDisk();
        EXPECT_EQ(p.texts("ask"), rewritten
                                      ? QStringList{TDiskWatch::kChangedReload.arg("page.html")}
                                      : QStringList{});
        w.Active().InsertText("mine ");
        w.Press("mnuSave1");
        if (rewritten) {
            EXPECT_EQ(p.texts("ask").value(1), Changed("page.html"));
            EXPECT_EQ(Workspace::Read(path), theirs);
            EXPECT_TRUE(w.Active().IsModified());
        } else {
            EXPECT_EQ(p.count("ask"), 0);
            EXPECT_EQ(Workspace::Read(path), "mine " + kMine);
        }
    }
}

}  // namespace
}  // namespace tw
