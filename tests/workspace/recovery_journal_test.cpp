// The recovery journal: unsaved work comes back after the program is killed, exactly as it
// was (text, caret, encoding, line breaks), and a save then writes what it would have written;
// a running copy's journals are never offered; damaged journals, an unwritable folder and a full
// disk never make things worse.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <csignal>

#include "tests/support/ChildTask.h"
#include "tests/support/Mounts.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tests/workspace/slots_harness.h"
#include "workspace/documents/Recovery.h"
#include "workspace/documents/RecoveryJournal.h"

namespace tw {
namespace {

using test::Workspace;

JournalEntry SampleEntry() {
    JournalEntry e;
    e.path = QStringLiteral("/srv/www/caf\u00e9 page.html");
    e.encoding.kind = TextEncoding::Kind::Charset;
    e.encoding.charset = "CP932";
    e.encoding.name = QStringLiteral("Shift_JIS");
    e.lineBreak = LineBreak::CRLF;
    e.onDisk = FileIdentity{2049, 123456, 789, 1700000000123456789};
    e.caretLine = 3;
    e.caretColumn = 17;
    e.changedMs = 1765000000000;
    e.text = QByteArray("<P>\xE6\x97\xA5\xE6\x9C\xAC</P>\r\n\0tab\there\r\n", 27);
    return e;
}

// What goes into a journal comes out exactly; a journal cut anywhere, or with any byte of its
// text changed, is refused.
TEST(RecoveryJournal, JournalsReadBackExactlyAndRefuseDamage) {
    JournalEntry untitled;
    untitled.text = "draft";
    for (const JournalEntry& e : {SampleEntry(), untitled}) {
        const QByteArray bytes = EncodeJournal(e);
        const std::optional<JournalEntry> back = DecodeJournal(bytes);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->path, e.path);
        EXPECT_EQ(back->encoding.Describe(), e.encoding.Describe());
        EXPECT_EQ(back->encoding.charset, e.encoding.charset);
        EXPECT_EQ(back->lineBreak, e.lineBreak);
        EXPECT_EQ(back->onDisk, e.onDisk);
        EXPECT_EQ(back->caretLine, e.caretLine);
        EXPECT_EQ(back->caretColumn, e.caretColumn);
        EXPECT_EQ(back->changedMs, e.changedMs);
        EXPECT_TRUE(back->text == e.text);
        for (qsizetype cut = 0; cut < bytes.size(); ++cut) {
            ASSERT_FALSE(DecodeJournal(bytes.first(cut))) << cut;
        }
        const qsizetype textAt = bytes.indexOf(e.text);
        for (qsizetype i = textAt; i < textAt + e.text.size(); ++i) {
            QByteArray damaged = bytes;
            damaged[i] = char(damaged[i] ^ 0x20);
            QString why;
            ASSERT_FALSE(DecodeJournal(damaged, &why)) << i;
            EXPECT_EQ(why, "it is damaged");
        }
    }
}

// A journal left in the folder by a copy that is gone (it has no lock).
void LeaveJournal(const QString& session, int slot, const JournalEntry& e) {
    QDir().mkpath(RecoveryFolder());
    ASSERT_EQ(ReplaceJournalFile(
                  RecoveryFolder() + QStringLiteral("/%1-%2.journal").arg(session).arg(slot),
                  EncodeJournal(e)),
              0);
}

QStringList JournalFiles() {
    return QDir(RecoveryFolder()).entryList({"*.journal"}, QDir::Files);
}

// The work of a program killed: three documents modified, journals written, then it waits to be
// killed. args: the UTF-8 page, the Shift_JIS page.
TW_CHILD_TASK(EditAndWaitForTheKill) {
    test::ChildProgram program;
    TForm1& form = program.form;
    TFileCommands& files = *form.Files();
    if (!files.openfile(args.value(0)) || !files.openfile(args.value(1)) || !files.NewDocument()) {
        return 3;
    }
    TDocumentSlots& documents = *form.Slots();
    documents.Source(1)->SetCaret(1, 3);
    documents.Source(1)->InsertText(QStringLiteral("caf\u00e9 "));
    documents.Source(2)->SetCaret(1, 3);
    documents.Source(2)->InsertText(QStringLiteral("\u65e5\u672c "));
    documents.Source(3)->InsertText(QStringLiteral("never saved\ttext\n"));
    files.Journal()->WriteNow();
    for (;;) {
        QThread::sleep(1);
    }
}

// Killed with three documents modified: the next start offers them once the killed copy is
// gone, never while it runs; Restore brings back each exactly, and a save writes what a save
// before the kill would have written.
TEST(RecoveryJournal, WorkComesBackAfterAKill) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString utf8 = w.Write("page.html", "<HTML>\n<P>one</P>\n</HTML>\n");
    const QByteArray sjisBytes = "<META charset=\"Shift_JIS\">\r\n<P>\x93\xFA\x96\x7B</P>\r\n";
    const QString sjis = w.Write("sjis.html", sjisBytes);
    auto child = test::StartChildTask("EditAndWaitForTheKill", {utf8, sjis});
    ASSERT_TRUE(test::WaitFor([] { return JournalFiles().size() == 3; }, 30000));

    // While the other copy runs, its journals are its own.
    w.Files().OfferRecovery();
    EXPECT_EQ(p.count("ask"), 0);

    ::kill(pid_t(child->processId()), SIGKILL);
    ASSERT_TRUE(child->waitForFinished(10000));
    p.answers << Answer::Yes;  // Restore
    w.Files().OfferRecovery();
    ASSERT_EQ(p.count("ask"), 1);
    EXPECT_EQ(p.shown.last().buttons, Buttons::RestoreDiscard);
    const QString question = p.texts("ask").first();
    EXPECT_TRUE(question.startsWith("Tagwright was not closed properly. Unsaved work from "));
    EXPECT_TRUE(question.contains("page.html, changed ")) << qPrintable(question);
    EXPECT_TRUE(question.contains("sjis.html, changed ")) << qPrintable(question);
    EXPECT_TRUE(question.contains("Untitled, changed "));

    EXPECT_EQ(w.Captions(), (QStringList{"page.html", "sjis.html", "Untitled"}));
    EXPECT_EQ(w.Slots().TabHints(), (QStringList{utf8, sjis, "Untitled", " "}));
    EXPECT_EQ(w.Source(0).Text(), QString::fromUtf8("<HTML>\n<P>caf\u00e9 one</P>\n</HTML>\n"));
    EXPECT_EQ(w.Source(1).Text(),
              QString::fromUtf8("<META charset=\"Shift_JIS\">\r\n<P>\u65e5\u672c "
                                "\u65e5\u672c</P>\r\n"));
    EXPECT_EQ(w.Source(2).Text(), "never saved        text");
    EXPECT_EQ(w.Slots().Encoding(1).Describe(), "Shift_JIS");
    EXPECT_EQ(w.Source(1).NewLineBreak(), LineBreak::CRLF);
    EXPECT_EQ(w.Source(0).CaretLine(), 1);
    EXPECT_EQ(w.Source(0).CaretColumn(), 8);
    EXPECT_EQ(w.Source(1).CaretColumn(), 6);
    for (int slot = 0; slot < 3; ++slot) {
        EXPECT_TRUE(w.Source(slot).IsModified()) << slot;
    }
    // The old journals went once this copy had the work in its own.
    EXPECT_EQ(JournalFiles().size(), 3);
    for (const QString& name : JournalFiles()) {
        EXPECT_TRUE(name.startsWith(QString::number(QCoreApplication::applicationPid())));
    }

    w.Slots().SetActiveTab(1);
    w.Slots().SelectSlot(1);
    ASSERT_TRUE(w.Files().SaveDocument());
    EXPECT_EQ(Workspace::Read(sjis),
              "<META charset=\"Shift_JIS\">\r\n<P>\x93\xFA\x96\x7B \x93\xFA\x96\x7B</P>\r\n");
    w.Slots().SetActiveTab(0);
    w.Slots().SelectSlot(0);
    ASSERT_TRUE(w.Files().SaveDocument());
    EXPECT_EQ(Workspace::Read(utf8), "<HTML>\n<P>caf\xC3\xA9 one</P>\n</HTML>\n");
    // The saved ones' journals went.
    EXPECT_TRUE(test::WaitFor([] { return JournalFiles().size() == 1; }));
}

// Discard asks once more; Yes removes the journals, No goes back to the first question.
TEST(RecoveryJournal, DiscardAsksOnceMore) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    LeaveJournal("gone", 0, SampleEntry());
    p.answers << Answer::No << Answer::No << Answer::No << Answer::Yes;
    w.Files().OfferRecovery();
    EXPECT_EQ(p.texts("ask").size(), 4);
    EXPECT_EQ(p.texts("ask")[1], kDiscardRecovered);
    EXPECT_TRUE(JournalFiles().isEmpty());
    EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
}

// A damaged journal is one line in the message and is kept aside; more than four documents: four
// open, the rest stay for the next start, and the message says so.
TEST(RecoveryJournal, DamagedJournalsAndMoreThanFour) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    for (int i = 0; i < 5; ++i) {
        JournalEntry e;
        e.text = QByteArray("draft ") + char('0' + i);
        e.changedMs = 1765000000000 + i;
        LeaveJournal("gone", i, e);
    }
    QFile cut(RecoveryFolder() + "/cut-0.journal");
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(EncodeJournal(SampleEntry()).first(30));  // nothing of its text is left
    cut.close();
    p.answers << Answer::Yes;
    w.Files().OfferRecovery();
    const QString question = p.texts("ask").value(0);
    EXPECT_TRUE(question.contains("Only 4 can be opened now; the other 1 stay for the next start."))
        << qPrintable(question);
    const QString aside = RecoveryFolder() + "/damaged/cut-0.journal";
    EXPECT_TRUE(question.contains("A damaged journal (it is cut short) is kept at " + aside + "."));
    EXPECT_EQ(w.Captions().size(), 4);
    EXPECT_EQ(w.Source(0).Text(), "draft 0");
    EXPECT_EQ(w.Source(3).Text(), "draft 3");
    EXPECT_FALSE(QFileInfo::exists(cut.fileName()));
    EXPECT_TRUE(QFileInfo::exists(aside));
    EXPECT_TRUE(QFileInfo::exists(RecoveryFolder() + "/gone-4.journal"));
}

// Typing in three bursts into the real view, each followed by a pause longer than the
// journal's delay, then waiting to be killed. args: the page.
TW_CHILD_TASK(TypeInBurstsAndWaitForTheKill) {
    test::ChildProgram program;
    TForm1& form = program.form;
    if (!form.Files()->openfile(args.value(0))) {
        return 3;
    }
    for (const char* burst : {"ab", "cd", "ef"}) {
        QTest::keyClicks(form.View(), QString::fromLatin1(burst));
        QTest::qWait(TRecoveryJournal::kDelayMs + 500);  // the user pauses
    }
    if (!form.Files()->NewDocument()) {
        return 4;
    }
    for (const char* burst : {"gh", "ij"}) {
        QTest::keyClicks(form.View(), QString::fromLatin1(burst));
        QTest::qWait(TRecoveryJournal::kDelayMs + 500);
    }
    return QApplication::exec();  // until killed
}

// The texts the journals in the folder hold, sorted.
QList<QByteArray> JournalTexts() {
    QList<QByteArray> texts;
    for (const QString& name : JournalFiles()) {
        QFile file(QDir(RecoveryFolder()).filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            if (const auto e = DecodeJournal(file.readAll())) {
                texts << e->text;
            }
        }
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// Everything typed before a kill comes back, not only the first burst after opening: the
// journal follows every change of a page and of an Untitled document. The journals hold the
// edits, not the page: each stays far smaller than the page.
TEST(RecoveryJournal, EveryBurstOfTypingComesBackAfterAKill) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    QByteArray bytes = "<P>x</P>\n";
    for (int i = 0; i < 8000; ++i) {
        bytes += "<P>more of the page</P>\n";
    }
    const QString page = w.Write("page.html", bytes);
    auto child = test::StartChildTask("TypeInBurstsAndWaitForTheKill", {page});
    EXPECT_TRUE(test::WaitFor(
        [&] {
            const QList<QByteArray> texts = JournalTexts();
            return texts == QList<QByteArray>{"abcdef" + bytes, "ghij"} ||
                   child->state() == QProcess::NotRunning;
        },
        60000))
        << JournalTexts().size();
    ASSERT_EQ(child->state(), QProcess::Running) << child->readAllStandardError().constData();
    ::kill(pid_t(child->processId()), SIGKILL);
    ASSERT_TRUE(child->waitForFinished(10000));
    for (const QString& name : JournalFiles()) {
        QFile journal(QDir(RecoveryFolder()).filePath(name));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        EXPECT_LT(journal.size(), 4096) << qPrintable(name);
        EXPECT_TRUE(journal.readAll().startsWith(kJournalLogMagic));
    }
    p.answers << Answer::Yes;  // Restore
    w.Files().OfferRecovery();
    EXPECT_EQ(w.Captions(), (QStringList{"page.html", "Untitled"}));
    EXPECT_EQ(w.Source(0).Utf8(), "abcdef" + bytes);
    EXPECT_EQ(w.Source(1).Text(), "ghij");
}

// Edits of a page whose file was changed afterwards are not put onto the new bytes: the
// question says so, what was typed comes back as an Untitled document, the file stays as is.
TEST(RecoveryJournal, EditsOfAFileChangedSinceAreNotReplayedBlindly) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString page = w.Write("page.html", "<P>x</P>\n");
    JournalHeader header;
    header.path = page;
    header.onDisk = IdentityOf(page);
    header.base = JournalBase::File;
    const std::optional<FileBase> base = ReadFileBase(page, {}, false);
    ASSERT_TRUE(base);
    header.baseFileSize = base->size;
    header.baseHash = base->hash;
    header.baseLength = base->textLength;
    const QByteArray journal =
        EncodeJournalHeader(header) +
        EncodeJournalBurst({{3, 0, "typed "}, {9, 0, "words"}}, {0, 14, 1765000000000});
    QDir().mkpath(RecoveryFolder());
    ASSERT_EQ(ReplaceJournalFile(RecoveryFolder() + "/gone-0.journal", journal), 0);
    // Replayed onto the same bytes, the page comes back whole.
    EXPECT_EQ(DecodeJournal(journal)->text, "<P>typed wordsx</P>\n");

    w.Write("page.html", "<P>y</P>\n");  // another program wrote the file since
    p.answers << Answer::Yes;
    w.Files().OfferRecovery();
    const QString question = p.texts("ask").value(0);
    EXPECT_TRUE(question.contains(
        "page.html was changed on disk after this work was kept, so the changes cannot be put "
        "back into it."))
        << qPrintable(question);
    EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
    EXPECT_EQ(w.Source(0).Text(), "typed words");
    EXPECT_TRUE(w.Source(0).IsModified());
    EXPECT_EQ(Workspace::Read(page), "<P>y</P>\n");
}

// A journal that grows beyond its document is written again as its text: the file stays
// small and gives the text exactly.
TEST(RecoveryJournal, AJournalLargerThanItsDocumentIsCompacted) {
    test::InstallScriptedPrompts();
    Workspace w;
    const QString file = w.Files().Journal()->FileOf(0);
    const QString block(40000, QLatin1Char('q'));
    for (int round = 0; round < 4; ++round) {
        w.Active().InsertText(block);
        w.Files().Journal()->WriteNow();
        w.Active().SelectAll();
        w.Active().DeleteBlock();
        w.Active().InsertText(QStringLiteral("round %1").arg(round));
        w.Files().Journal()->WriteNow();
    }
    w.Active().InsertText(QStringLiteral(" \u00e9nd"));
    w.Files().Journal()->WriteNow();
    QFile journal(file);
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_LT(journal.size(), TRecoveryJournal::kCompactFloor + 2 * 40100);
    const QByteArray bytes = journal.readAll();
    const auto log = DecodeJournalLog(bytes);
    ASSERT_TRUE(log);
    EXPECT_EQ(log->header.base, JournalBase::Text);  // written again as text
    EXPECT_EQ(DecodeJournal(bytes)->text, QStringLiteral("round 3 \u00e9nd").toUtf8());
}

// A journal follows the typing: the latest change is in it once the program has been idle a
// moment, and saving or closing without saving takes it away; a normal exit leaves nothing.
TEST(RecoveryJournal, JournalsFollowTheDocument) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    const QString page = w.Write("page.html", "<P>x</P>\n");
    ASSERT_TRUE(w.Files().openfile(page));
    const QString file = w.Files().Journal()->FileOf(1);
    const auto journalText = [&]() -> QByteArray {
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly)) {
            return {};
        }
        const auto e = DecodeJournal(f.readAll());
        return e ? e->text : QByteArray();
    };
    QTest::keyClicks(&w.View(), "ab");
    EXPECT_TRUE(test::WaitFor([&] { return journalText() == "ab<P>x</P>\n"; }, 10000))
        << journalText().constData();
    QTest::keyClicks(&w.View(), "c");
    EXPECT_TRUE(test::WaitFor([&] { return journalText() == "abc<P>x</P>\n"; }, 10000))
        << journalText().constData();
    ASSERT_TRUE(w.Files().SaveDocument());
    EXPECT_TRUE(test::WaitFor([&] { return !QFileInfo::exists(file); }, 10000));

    QTest::keyClicks(&w.View(), "d");
    w.Files().Journal()->WriteNow();
    ASSERT_TRUE(QFileInfo::exists(file));
    p.answers << Answer::No;  // do not save: the work is let go
    w.Files().CloseDocument();
    w.Files().Journal()->WriteNow();
    EXPECT_TRUE(JournalFiles().isEmpty());

    w.Active().InsertText("more");
    w.Files().Journal()->WriteNow();
    EXPECT_EQ(JournalFiles().size(), 1);
    p.answers << Answer::No;
    ASSERT_TRUE(w.Files().CloseQuery());
    EXPECT_TRUE(QDir(RecoveryFolder()).entryList(QDir::Files).isEmpty());
}

// Where journals cannot be written the user hears of it once, in the status bar, and goes on
// editing; on a full disk the journal already there stays whole.
TEST(RecoveryJournal, FaultsNeverMakeItWorse) {
    {
        test::InstallScriptedPrompts();
        QTemporaryDir home;
        QFile blocker(home.filePath("state"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder should be
        qputenv("XDG_STATE_HOME", home.filePath("state").toLocal8Bit());
        Workspace w;
        w.Active().InsertText("typed");
        w.Files().Journal()->WriteNow();
        EXPECT_TRUE(w.Panel(2).startsWith("Unsaved work cannot be kept for recovery"))
            << qPrintable(w.Panel(2));
        w.Status().SetPanelText(2, QString());
        w.Active().InsertText(" more");
        w.Files().Journal()->WriteNow();
        EXPECT_EQ(w.Panel(2), "");  // said once
        EXPECT_EQ(w.Active().Text(), "typed more");
    }
    {
        test::InstallScriptedPrompts();
        QTemporaryDir home;
        qputenv("XDG_STATE_HOME", home.path().toLocal8Bit());
        test::SmallDisk disk(home.path(), 64);
        TW_REQUIRE_MOUNTED(disk);
        Workspace w;
        w.Active().InsertText("first version");
        w.Files().Journal()->WriteNow();
        const QString file = w.Files().Journal()->FileOf(0);
        ASSERT_TRUE(QFileInfo::exists(file));
        ASSERT_TRUE(disk.Fill());
        w.Active().InsertText(QString(100000, QLatin1Char('x')));
        w.Files().Journal()->WriteNow();
        EXPECT_TRUE(test::WaitFor([&] {
            return w.Panel(2).startsWith("Unsaved work could not be kept");
        })) << qPrintable(w.Panel(2));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const auto e = DecodeJournal(f.readAll());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->text, "first version");
        EXPECT_EQ(QDir(QFileInfo(file).path()).entryList({"*.journal.*"}, QDir::Files),
                  QStringList{});  // no temporary file left
    }
}

}  // namespace
}  // namespace tw
