// The last session back: with the preference on, the documents with a file open again at the
// next start in their tabs, with the active tab and each caret line; off, nothing changes.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "settings/ini_proc.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/ScriptedPrompts.h"
#include "workspace/documents/DocumentSlots.h"
#include "workspace/documents/FileCommands.h"
#include "workspace/documents/Session.h"
#include "workspace/editor/EditorAdapter.h"

namespace tw {
namespace {

using test::StartProgram;

QString WriteLines(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i < 20; ++i) {
        file.write(name.toUtf8() + " line " + QByteArray::number(i + 1) + "\n");
    }
    return path;
}

QStringList Captions(TDocumentSlots& docs) {
    QStringList captions;
    for (int i = 0; i < docs.TabCount(); ++i) {
        captions << docs.TabCaption(i);
    }
    return captions;
}

// Three files open at a normal exit (and an Untitled document, which is not kept); one of them
// is deleted before the next start: the other two open in their order, the active one active
// with its caret line, the Untitled tab of the fresh start gone, and one message names the
// missing file.
TEST(LastSession, ThreeFilesOneDeletedMeanwhile) {
    WriteSetting("Settings", "reopensession", "y");
    auto& prompts = test::InstallScriptedPrompts();
    QTemporaryDir dir;
    const QString a = WriteLines(dir, "a.html");
    const QString b = WriteLines(dir, "b.js");
    const QString c = WriteLines(dir, "c.txt");
    {
        auto main = StartProgram();
        TDocumentSlots& docs = *main->Slots();
        for (const QString& path : {a, b, c}) {
            ASSERT_TRUE(main->Files()->openfile(path));
        }
        docs.Source(1)->SetCaret(3, 2);
        docs.Source(2)->SetCaret(12, 0);
        docs.Source(3)->SetCaret(19, 4);
        docs.SetActiveTab(2);
        docs.SelectSlot(2);
        for (int i = 0; i < 4; ++i) {
            prompts.answers.enqueue(Answer::No);  // "Save changes to ...?" for every tab
        }
        EXPECT_TRUE(main->close());
    }
    const Session stored = ReadSession();
    EXPECT_EQ(stored, (Session{{{a, 3}, {b, 12}, {c, 19}}, 1}));

    ASSERT_TRUE(QFile::remove(a));
    auto main = StartProgram();
    main->RestoreLastSession();
    TDocumentSlots& docs = *main->Slots();
    EXPECT_EQ(Captions(docs), (QStringList{"b.js", "c.txt"}));
    EXPECT_EQ(docs.ActiveTab(), 0);
    EXPECT_EQ(docs.ActiveFileName(), b);
    EXPECT_EQ(docs.ActiveSource()->CaretLine(), 12);
    EXPECT_EQ(docs.Source(1)->CaretLine(), 19);
    EXPECT_EQ(docs.Source(0)->Parser(), SyntaxParser::JavaScript);
    EXPECT_FALSE(docs.Source(0)->IsModified());
    EXPECT_EQ(prompts.texts("message"), QStringList{DescribeMissingSessionFiles({a})});
    // Taken: a second copy started now would open nothing.
    EXPECT_TRUE(ReadSession().documents.isEmpty());
}

// Files named on the command line are not opened twice.
TEST(LastSession, FilesAboutToBeOpenedAreLeftOut) {
    WriteSetting("Settings", "reopensession", "y");
    QTemporaryDir dir;
    const QString a = WriteLines(dir, "a.html");
    const QString b = WriteLines(dir, "b.html");
    WriteSession(Session{{{a, 0}, {b, 4}}, 1});
    auto main = StartProgram();
    main->RestoreLastSession({b});
    EXPECT_EQ(Captions(*main->Slots()), QStringList{"a.html"});
}

// With the preference off (the default), a normal exit stores nothing and a start opens
// nothing: the design's first start.
TEST(LastSession, OffByDefault) {
    QTemporaryDir dir;
    const QString a = WriteLines(dir, "a.html");
    {
        auto main = StartProgram();
        ASSERT_TRUE(main->Files()->openfile(a));
        auto& prompts = test::InstallScriptedPrompts();
        prompts.answers << Answer::No << Answer::No;
        EXPECT_TRUE(main->close());
    }
    EXPECT_EQ(ReadSetting("Settings", "Session1"), kNotAvailable);
    WriteSession(Session{{{a, 0}}, 0});
    auto main = StartProgram();
    main->RestoreLastSession();
    EXPECT_EQ(Captions(*main->Slots()), QStringList{"Untitled"});
}

}  // namespace
}  // namespace tw
