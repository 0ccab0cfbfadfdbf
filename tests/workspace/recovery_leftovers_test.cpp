// Recovery never deletes the only copy: an old journal stays until this copy's journal of the
// same document is on disk, a damaged journal is kept aside and named, and what a dead copy
// left (the temporary copy of a page it was saving, its lock file) is cleared away, never
// another program's file or one a live copy is writing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>

#include <unistd.h>

#include "tests/support/ChildTask.h"
#include "tests/support/Mounts.h"
#include "tests/support/ScriptedPrompts.h"
#include "tests/support/Wait.h"
#include "tests/workspace/slots_harness.h"
#include "workspace/documents/JournalLog.h"
#include "workspace/documents/Recovery.h"
#include "workspace/documents/RecoveryDamage.h"
#include "workspace/documents/RecoveryJournal.h"
#include "workspace/documents/RecoveryLeftovers.h"
#include "workspace/files/FileWriter.h"

namespace tw {
namespace {

using test::Workspace;

QString Journal(const QString& session, int slot) {
    return RecoveryFolder() + QStringLiteral("/%1-%2.journal").arg(session).arg(slot);
}

// A journal left in the folder by a copy that is gone (it has no lock).
void LeaveJournal(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QStringList Files(const QString& folder, const QString& pattern) {
    return QDir(folder).entryList({pattern}, QDir::Files | QDir::Hidden);
}

QString OwnSession() {
    return QString::number(QCoreApplication::applicationPid());
}

// Restored on a full disk, where this copy's journal cannot be written: the old journal stays,
// and after a second kill the work is offered again; once this copy's journal is on disk, the
// old one goes.
TEST(RecoveryLeftovers, RestoreOnAFullDiskKeepsTheOldJournal) {
    auto& p = test::InstallScriptedPrompts();
    QTemporaryDir home;
    qputenv("XDG_STATE_HOME", home.path().toLocal8Bit());
    test::SmallDisk disk(home.path(), 64);
    TW_REQUIRE_MOUNTED(disk);
    JournalEntry e;
    e.text = "<P>" + QByteArray(8000, 'w') + "</P>\n";
    e.changedMs = 1765000000000;
    const QString orphan = Journal("gone", 0);
    LeaveJournal(orphan, EncodeJournal(e));
    ASSERT_TRUE(disk.Fill());
    {
        Workspace w;
        p.answers << Answer::Yes;  // Restore
        w.Files().OfferRecovery();
        ASSERT_EQ(w.Source(0).Text(), QString::fromUtf8(e.text));
        EXPECT_TRUE(test::WaitFor([&] { return w.Panel(2).startsWith("Unsaved work c"); }))
            << qPrintable(w.Panel(2));
        EXPECT_TRUE(QFileInfo::exists(orphan));
    }  // killed: its locks are freed, nothing is finished
    {
        Workspace w;
        p.answers << Answer::Yes;
        w.Files().OfferRecovery();
        EXPECT_EQ(p.count("ask"), 2);
        ASSERT_EQ(w.Source(0).Text(), QString::fromUtf8(e.text));
        ASSERT_TRUE(QFileInfo::exists(orphan));
        // Room again: once this copy's journal has the work, the old journal goes.
        ASSERT_TRUE(QFile::remove(home.filePath(".filler")));
        w.Active().InsertText("more ");
        EXPECT_TRUE(test::WaitFor([&] { return !QFileInfo::exists(orphan); }, 20000));
        EXPECT_TRUE(QFileInfo::exists(w.Files().Journal()->FileOf(0)));
    }
}

// A journal cut short by one byte, one with a byte of its text changed, one whose head is
// unreadable: each is moved into the damaged folder, named once, never deleted; what can still
// be read comes back as a new document, not tied to the page.
TEST(RecoveryLeftovers, DamagedJournalsAreKeptAsideAndNamed) {
    JournalEntry e;
    e.path = QStringLiteral("/srv/www/page.html");
    e.text = "<P>caf\xC3\xA9 text</P>\n";
    e.changedMs = 1765000000000;
    const QByteArray whole = EncodeJournal(e);
    QByteArray changed = whole;
    changed[changed.indexOf("text</P>")] = 'T';
    // An edit journal of an Untitled document: two bursts of typing.
    JournalHeader header;
    header.base = JournalBase::Empty;
    const QByteArray log =
        EncodeJournalHeader(header) +
        EncodeJournalBurst({JournalEdit{0, 0, "<P>one</P>"}}, JournalMark{0, 10, e.changedMs}) +
        EncodeJournalBurst({JournalEdit{10, 0, "two"}}, JournalMark{0, 13, e.changedMs});
    QByteArray logChanged = log;
    logChanged[logChanged.indexOf("two")] = 'T';
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray offered;  // empty: nothing can be read
        const char* why;
    } cases[] = {
        // The cut falls in the last mark: the edit before it is whole and replayed.
        {"an edit journal cut by one byte", log.chopped(1), "<P>one</P>two",
         "its end is cut short or damaged"},
        {"an edit journal with a byte changed", logChanged, "<P>one</P>",
         "its end is cut short or damaged"},
        {"cut by one byte", whole.chopped(1), e.text, "it is cut short"},
        {"a byte changed", changed, "<P>caf\xC3\xA9 Text</P>\n", "it is damaged"},
        {"the head unreadable", whole.first(25), "", "it is cut short"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QString file = Journal("gone", 0);
        LeaveJournal(file, c.bytes);
        const QString aside = DamagedFolder(RecoveryFolder()) + "/gone-0.journal";
        const QString named =
            QStringLiteral("A damaged journal (%1) is kept at %2.").arg(c.why, aside);
        if (!c.offered.isEmpty()) {
            p.answers << Answer::Yes;
        }
        w.Files().OfferRecovery();
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_TRUE(Workspace::Read(aside) == c.bytes);
        if (c.offered.isEmpty()) {
            EXPECT_EQ(p.texts("message"), QStringList{named});
            EXPECT_EQ(p.count("ask"), 0);
            EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
        } else {
            ASSERT_EQ(p.count("ask"), 1);
            EXPECT_TRUE(p.texts("ask")[0].contains(named)) << qPrintable(p.texts("ask")[0]);
            EXPECT_EQ(w.Source(0).Text(), QString::fromUtf8(c.offered));
            EXPECT_EQ(w.Captions(), QStringList{"Untitled"});
            EXPECT_EQ(w.Slots().TabHints().value(0), "Untitled");
            EXPECT_TRUE(w.Source(0).IsModified());
        }
        // Said once: the next start has nothing to say, and the journal is still kept.
        const qsizetype shown = p.shown.size();
        w.Files().OfferRecovery();
        EXPECT_EQ(p.shown.size(), shown);
        EXPECT_TRUE(Workspace::Read(aside) == c.bytes);
        w.Files().Journal()->Finish();
        QDir(DamagedFolder(RecoveryFolder())).removeRecursively();
    }
}

// What can be read of a journal cut anywhere in its text is offered, never a character cut in
// two; a journal cut before its text offers nothing.
TEST(RecoveryLeftovers, SalvageReadsWhatIsThere) {
    JournalEntry e;
    e.text = "ab\xE6\x97\xA5";  // "ab" and a three-byte character
    const QByteArray bytes = EncodeJournal(e);
    const qsizetype textAt = bytes.indexOf(e.text);
    const struct {
        qsizetype cut;
        QByteArray text;
    } cases[] = {{textAt + 1, "a"},
                 {textAt + 3, "ab"},
                 {textAt + 4, "ab"},
                 {textAt + 5, e.text},
                 {textAt + 6, e.text}};
    for (const auto& c : cases) {
        const auto back = SalvageJournal(bytes.first(c.cut));
        ASSERT_TRUE(back) << c.cut;
        EXPECT_TRUE(back->text == c.text) << c.cut << " " << back->text.constData();
    }
    EXPECT_FALSE(SalvageJournal(bytes.first(textAt)));
    EXPECT_FALSE(SalvageJournal("not a journal"));
}

ssize_t WriteHalfOfTheTemporaryThenDie(int fd, const void* data, size_t size, off_t at) {
    const QString name = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fd));
    if (QFileInfo(name).fileName().startsWith(".page.html.tw-")) {
        ::pwrite(fd, data, size / 2, at);
        ::raise(SIGKILL);
    }
    return ::pwrite(fd, data, size, at);
}

// The program types at the start of the page, its journal is written, and it saves the page: it
// is killed in the middle of its first write into the temporary copy. args: the page.
TW_CHILD_TASK(ReplaceSaveAndDie) {
    test::ChildProgram program;
    TForm1& form = program.form;
    if (!form.Files()->openfile(args.value(0))) {
        return 3;
    }
    QTest::keyClicks(form.View(), QStringLiteral("x"));
    form.Files()->Journal()->WriteNow();
    WriterCalls().pwrite = &WriteHalfOfTheTemporaryThenDie;
    form.Files()->SaveDocument();
    return 4;  // the save ran to its end: the test failed to stop it
}

// Killed during a replace-save: the page is old, the typing is offered back whole, and the
// temporary copy goes at the next start or at the next save into its folder; another program's
// file of a like name and a live copy's temporary copy stay.
TEST(RecoveryLeftovers, AKillDuringAReplaceSaveLeavesNoTemporaryCopy) {
    for (const bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "at the next start" : "at the next save in the folder");
        auto& p = test::InstallScriptedPrompts();
        Workspace w;
        const QByteArray old = "<P>" + QByteArray(100000, 'a') + "</P>\n";
        const QString page = w.Write("page.html", old);
        const QString folder = QFileInfo(page).path();
        const QString foreign = w.Write(".page.html.tw-Ab12Cd", "another program's");
        const QString live =
            w.Write(".other.html.tw-" + w.Files().Journal()->TemporaryTag(folder) + "-Zz9Yy8",
                    "a live copy's");

        auto child = test::StartChildTask("ReplaceSaveAndDie", {page});
        ASSERT_TRUE(child->waitForFinished(30000));
        ASSERT_EQ(child->exitStatus(), QProcess::CrashExit) << child->exitCode();
        EXPECT_TRUE(Workspace::Read(page) == old);
        const QStringList others = {QFileInfo(foreign).fileName()};
        ASSERT_EQ(Files(folder, ".page.html.tw-*").size(), 2);  // the kill left one

        if (atStart) {
            p.answers << Answer::Yes;  // Restore
            w.Files().OfferRecovery();
            EXPECT_EQ(w.Source(0).Text(), QString::fromUtf8("x" + old));
            // Nothing of the dead copy is left: its journal, once this copy's journal had the
            // work, and its lock.
            for (const QString& name : Files(RecoveryFolder(), "*")) {
                EXPECT_TRUE(name.startsWith(OwnSession())) << qPrintable(name);
            }
        } else {
            const QString next = w.Write("next.html", "<P>next</P>\n");
            ASSERT_TRUE(w.Files().openfile(next));
            w.Active().InsertText("y");
            ASSERT_TRUE(w.Files().SaveDocument());
            EXPECT_TRUE(Workspace::Read(next) == "y<P>next</P>\n");
        }
        EXPECT_EQ(Files(folder, ".page.html.tw-*"), others);
        EXPECT_TRUE(QFileInfo::exists(foreign));
        EXPECT_TRUE(QFileInfo::exists(live));
        EXPECT_TRUE(Workspace::Read(page) == old);
        w.Files().Journal()->Finish();
    }
}

// A dead copy's lock with nothing else of it goes at the next start; a live copy's stays.
TEST(RecoveryLeftovers, ADeadCopysLockGoesALiveOnesStays) {
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    QTemporaryDir pages;
    const QString tag = w.Files().Journal()->TemporaryTag(pages.path());
    ASSERT_FALSE(tag.isEmpty());
    const QString own = RecoveryFolder() + "/" + tag + ".lock";
    const QString dead = RecoveryFolder() + "/12345deadbeef.lock";
    LeaveJournal(dead, pages.path().toUtf8() + "\n");
    w.Files().OfferRecovery();
    EXPECT_FALSE(QFileInfo::exists(dead));
    EXPECT_TRUE(QFileInfo::exists(own));
    EXPECT_EQ(p.shown.size(), 0);
}

}  // namespace
}  // namespace tw
