#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "settings/ini_proc.h"
#include "tests/support/ChildTask.h"
#include "tests/support/Mounts.h"
#include "tests/support/ScriptedPrompts.h"

namespace tw {
namespace {

const QString kSection = QStringLiteral("Settings");

QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void WriteBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

int Mode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

ino_t Inode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

int OpenDescriptors() {
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files).size());
}

// The settings file lives in the per-test config folder, so tests never share values.
TEST(SettingsStore, FollowsXdgConfigHome) {
    EXPECT_EQ(SettingsFilePath(), test::TestConfigHome() + "/Tagwright/Tagwright.ini");

    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", "relative/dir");  // not absolute: ignored
    EXPECT_EQ(SettingsFilePath(), home.path() + "/.config/Tagwright/Tagwright.ini");
    qputenv("XDG_CONFIG_HOME", "");
    EXPECT_EQ(SettingsFilePath(), home.path() + "/.config/Tagwright/Tagwright.ini");
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", test::TestConfigHome().toLocal8Bit());
}

// A fresh account answers "n/a", and the first read leaves a private, empty file behind.
TEST(SettingsStore, FirstReadCreatesAnEmptyPrivateFile) {
    const QString path = SettingsFilePath();
    ASSERT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(ReadSetting(kSection, "fontname"), "n/a");
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(Mode(path), 0600);
    EXPECT_EQ(Mode(QFileInfo(path).absolutePath()), 0700);
    EXPECT_EQ(ReadSetting(kSection, "fontname"), "n/a");
}

// "n/a" means absent, whether nothing is stored or the text "n/a" is; an empty value is a value
// (an empty drawgutter is present and means a white gutter).
TEST(SettingsStore, AbsentNotAvailableAndEmpty) {
    WriteSetting(kSection, "Proxy", "n/a");
    WriteSetting(kSection, "drawgutter", "");
    EXPECT_EQ(ReadSetting(kSection, "Proxy"), "n/a");
    EXPECT_EQ(ReadSetting(kSection, "drawgutter"), "");
    EXPECT_EQ(ReadSetting(kSection, "stayontop"), "n/a");
    EXPECT_EQ(ReadSetting("OtherSection", "drawgutter"), "n/a");
    // Keys are case-sensitive, as registry-era values were written with one spelling.
    EXPECT_EQ(ReadSetting(kSection, "DrawGutter"), "n/a");
}

// Every kind of text a user can put in a setting comes back exactly, and the file stays
// readable by QSettings (same notation both ways).
TEST(SettingsStore, ValuesRoundTripExactly) {
    const QList<std::pair<QString, QString>> cases = {
        {"tbtnCustom1_7t", "<TABLE>\r\n  <TR>\r\n</TABLE>\r\n"},
        {"loneCR", "a\rb"},
        {"loneLF", "a\nb\n"},
        {"tabs", "\tx\t"},
        {"blanks", "  padded  "},
        {"onlyBlank", " "},
        {"trailingBlank", "Courier New "},
        {"quotes", "say \"hi\" and 'bye'"},
        {"backslashes", "C:\\web\\site\\ \\\\server\\"},
        {"specials", "a=b;c#d[e]f,g"},
        {"startsSemicolon", ";not a comment"},
        {"brackets", "[Settings]"},
        {"at", "@ByteArray(x)"},
        {"atAt", "@@"},
        {"controls", QString("\x01"
                             "1\x1b"
                             "a") +
                         QChar(0) + "7z"},
        {"unicode", QString::fromUtf8("é 한국어 😀 ✓ \u00a0nbsp")},
        {"ProxyPass", "p@ss w0rd=;\"\\"},
        {"long", QString(100000, QChar(u'x')) + QString::fromUtf8("한") + "\r\n" +
                     QString(50000, QChar(u'='))},
        {"startupdir", "/home/user/My Sites"},
        {"key with space/and slash", "odd key"},
        {QString::fromUtf8("clé"), "non-ASCII key"},
    };
    for (const auto& [key, value] : cases) {
        WriteSetting(kSection, key, value);
    }
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(ReadSetting(kSection, key), value) << key.toStdString();
    }
    QSettings qt(SettingsFilePath(), QSettings::IniFormat);
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(qt.value(kSection + "/" + key).toString(), value) << key.toStdString();
    }
    // What QSettings wrote reads cleanly: no later write took it for a damaged file.
    EXPECT_TRUE(IniReadsCleanly(FileBytes(SettingsFilePath())));
    EXPECT_FALSE(QFileInfo::exists(DamagedFileCopyPath(SettingsFilePath())));
}

// A file written by QSettings reads back value for value.
TEST(SettingsStore, ReadsWhatQSettingsWrote) {
    const QList<std::pair<QString, QString>> cases = {
        {"a", "plain"},        {"b", "x, y; z = w"},
        {"c", " lead"},        {"d", "tab\there"},
        {"e", "@at"},          {"f", QString::fromUtf8("한국어 😀")},
        {"g", "line\r\nnext"}, {"h", ""},
    };
    {
        QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath());
        QSettings qt(SettingsFilePath(), QSettings::IniFormat);
        for (const auto& [key, value] : cases) {
            qt.setValue(kSection + "/" + key, value);
        }
    }
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(ReadSetting(kSection, key), value) << key.toStdString();
    }
}

// Hand-edited lines are read the way QSettings reads them (comments, quotes, continuations,
// escapes, duplicates, the [General] group).
TEST(SettingsStore, HandWrittenLinesReadLikeQSettings) {
    const QList<std::pair<QByteArray, QString>> cases = {
        {"[Settings]\nk = spaced value \n", "Settings/k"},
        {"[Settings]\nk=x ; trailing comment\n", "Settings/k"},
        {"[Settings]\n;k=commented out\n", "Settings/k"},
        {"[Settings]\nk= \"q\" tail \n", "Settings/k"},
        {"[Settings]\nk=abc\\\ndef\n", "Settings/k"},
        {"[Settings]\r\nk=crlf file\r\nz=1\r\n", "Settings/k"},
        {"[Settings]\nk=\\x41\\x20ac\\101\\q\n", "Settings/k"},
        {"[Settings]\nk=\"multi\nline\"\n", "Settings/k"},
        {"[Settings]\nk=first\n[Other]\nk=x\n[Settings]\nk=second\n", "Settings/k"},
        {"[ Settings ]\nk=trimmed group\n", "Settings/k"},
        {"[Settings]\nk=@@x\n", "Settings/k"},
        {"[Settings]\nk=@String(str)\n", "Settings/k"},
        {"[Settings]\nk%20x=escaped key\n", "Settings/k x"},
        {"[general]\nk=root\n", "k"},
        {"k=before any group\n", "k"},
        {"[%General]\nk=group named General\n", "General/k"},
        {"[Settings]\n#k=hash is part of the key\n", "Settings/#k"},
        {"[Settings]\nnot a pair\nk=after junk\n", "Settings/k"},
    };
    for (const auto& [bytes, fullKey] : cases) {
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        WriteBytes(SettingsFilePath(), bytes);
        const qsizetype slash = fullKey.indexOf('/');
        const QString section = slash < 0 ? QString() : fullKey.left(slash);
        const QString key = fullKey.mid(slash + 1);
        QSettings qt(SettingsFilePath(), QSettings::IniFormat);
        const QVariant expected = qt.value(fullKey);
        EXPECT_EQ(ReadSetting(section, key), expected.isValid() ? expected.toString() : "n/a")
            << bytes.toStdString();
    }
    qputenv("XDG_CONFIG_HOME", test::TestConfigHome().toLocal8Bit());
}

// Values QSettings reads as something other than one text: a list written by hand reads as
// its items joined, a value of another kind as absent.
TEST(SettingsStore, OtherKindsOfValues) {
    WriteBytes(SettingsFilePath(), "[Settings]\nlist=a, b ,c\nrect=@Rect(1 2 3 4)\n");
    EXPECT_EQ(ReadSetting(kSection, "list"), "a, b, c");
    EXPECT_EQ(ReadSetting(kSection, "rect"), "n/a");
}

// A write changes its own value only: every other value, in every group, stays (a file from
// Windows with CR LF line ends included).
TEST(SettingsStore, WriteKeepsEveryOtherValue) {
    WriteBytes(SettingsFilePath(),
               "; my notes\r\n[Settings]\r\nfontname=Arial\r\nProxy=old.example\r\n\r\n"
               "[Other]\r\nx=1\r\n");
    WriteSetting(kSection, "Proxy", "new.example");
    WriteSetting(kSection, "fontsize", "12");
    WriteSetting(kSection, "fontsize", "12");  // the same value again is stored again
    EXPECT_EQ(ReadSetting(kSection, "Proxy"), "new.example");
    EXPECT_EQ(ReadSetting(kSection, "fontsize"), "12");
    EXPECT_EQ(ReadSetting(kSection, "fontname"), "Arial");
    EXPECT_EQ(ReadSetting("Other", "x"), "1");
}

// Writes replace the file atomically with a fresh owner-only file (it holds passwords), even
// when the old file had looser rights, and leave no temporary file behind.
TEST(SettingsStore, WriteReplacesTheFileAtomicallyWithMode0600) {
    const QString path = SettingsFilePath();
    WriteBytes(path, "[Settings]\nAPass=old\n");
    ::chmod(QFile::encodeName(path).constData(), 0644);
    const ino_t oldInode = Inode(path);
    WriteSetting(kSection, "APass", "secret");
    EXPECT_NE(Inode(path), oldInode);
    EXPECT_EQ(Mode(path), 0600);
    EXPECT_EQ(ReadSetting(kSection, "APass"), "secret");
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Tagwright.ini"});

    // A brand-new file is private too.
    QTemporaryDir fresh;
    qputenv("XDG_CONFIG_HOME", fresh.path().toLocal8Bit());
    WriteSetting(kSection, "ProxyPass", "pw");
    EXPECT_EQ(Mode(SettingsFilePath()), 0600);
    qputenv("XDG_CONFIG_HOME", test::TestConfigHome().toLocal8Bit());
}

// A settings file that is a link (kept in a dotfiles folder) stays a link; its target changes.
TEST(SettingsStore, WriteGoesThroughALinkedFile) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("real.ini");
    WriteBytes(target, "[Settings]\na=1\n");
    QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath());
    ASSERT_TRUE(QFile::link(target, SettingsFilePath()));
    WriteSetting(kSection, "b", "2");
    EXPECT_TRUE(QFileInfo(SettingsFilePath()).isSymLink());
    const QSettings real(target, QSettings::IniFormat);
    EXPECT_EQ(real.value("Settings/a").toString(), "1");
    EXPECT_EQ(real.value("Settings/b").toString(), "2");
    EXPECT_EQ(Mode(target), 0600);
}

// Which files read cleanly as settings: what QSettings would lose a line of does not.
TEST(SettingsStore, WhatReadsCleanly) {
    struct Case {
        QByteArray bytes;
        bool clean;
    };
    const Case cases[] = {
        {"", true},
        {"[Settings]\nfontname=Arial\n\n[Other]\nx=\n", true},
        {"; my notes\r\n[Settings]\r\nfontname=Arial ; kept\r\n", true},
        {"[Settings]\ntext=\"two\nlines\"\nlong=a\\\nb\n", true},
        {"[Settings]\nkey=a;b\n", true},
        {"Shopping list\nmilk\neggs\n", false},
        {"[Settings]\nfontname=Arial\nthis line is no setting\n", false},
        {"[Settings\nfontname=Arial\n", false},
        {"[Settings]\n\"unclosed=1\n", false},
        {"# a comment QSettings does not know\n[Settings]\n", false},
        {QByteArray("\x00\x01\x02garbage", 10), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniReadsCleanly(c.bytes), c.clean) << c.bytes.toStdString();
    }
}

// A link in the settings file's place that leads anywhere but to a file that reads as settings
// (a notes file, a folder, a device, a named pipe, nothing) is refused: what it leads to keeps
// its bytes and its mode, and nothing is created at its end. Reads answer "n/a" at once.
TEST(SettingsStore, LinkToAnythingButSettingsIsRefused) {
    struct Case {
        const char* name;
        std::function<bool(const QString&)> make;  // makes what the link leads to
        const char* why;
    };
    const Case cases[] = {
        {"notes",
         [](const QString& target) {
             WriteBytes(target, "Shopping list\nmilk\neggs\n");
             return ::chmod(QFile::encodeName(target).constData(), 0644) == 0;
         },
         "which does not read as a settings file"},
        {"folder", [](const QString& target) { return QDir().mkpath(target); },
         "which is not a regular file"},
        {"fifo",
         [](const QString& target) {
             return ::mkfifo(QFile::encodeName(target).constData(), 0644) == 0;
         },
         "which is not a regular file"},
        {"nothing", [](const QString&) { return true; }, "which is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir config, elsewhere;
        qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
        const QString target = elsewhere.filePath("target");
        ASSERT_TRUE(c.make(target));
        QDir().mkpath(QFileInfo(SettingsFilePath()).absolutePath());
        ASSERT_TRUE(QFile::link(target, SettingsFilePath()));
        const auto content = [&] {  // never reading a pipe, which would wait for a writer
            return QFileInfo(target).isFile() ? FileBytes(target) : QByteArray();
        };
        const QByteArray bytes = content();
        const int mode = Mode(target);

        EXPECT_EQ(ReadSetting(kSection, "fontname"), "n/a");
        try {
            WriteSetting(kSection, "fontname", "Arial");
            ADD_FAILURE() << "the write went through the link";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      QStringLiteral("Cannot write the settings file %1: it is a link to %2, %3")
                          .arg(SettingsFilePath(), target, QLatin1String(c.why)));
        }
        EXPECT_TRUE(QFileInfo(SettingsFilePath()).isSymLink());
        EXPECT_EQ(content(), bytes);
        EXPECT_EQ(Mode(target), mode);
        EXPECT_EQ(
            QDir(elsewhere.path())
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList(QFileInfo::exists(target) ? QStringList{"target"} : QStringList{}));
        EXPECT_FALSE(QFileInfo::exists(DamagedFileCopyPath(SettingsFilePath())));
    }
    qputenv("XDG_CONFIG_HOME", test::TestConfigHome().toLocal8Bit());
}

// Before a file with lines QSettings cannot read is first rewritten, a private copy of it is
// kept beside it and the user is told once, naming both files; a clean file gets no copy.
TEST(SettingsStore, DamagedFileIsCopiedBeforeItsFirstRewrite) {
    auto& prompts = test::InstallScriptedPrompts();
    const QString path = SettingsFilePath();
    const QString copy = DamagedFileCopyPath(path);
    EXPECT_EQ(copy, QFileInfo(path).absolutePath() + "/Tagwright.ini.bak");

    WriteBytes(path, "[Settings]\nfontname=Arial\n");
    WriteSetting(kSection, "fontsize", "12");
    EXPECT_FALSE(QFileInfo::exists(copy));

    const QByteArray damaged = "[Settings]\nfontname=Arial\nthis line is no setting\nAPass=pw\n";
    WriteBytes(path, damaged);
    ::chmod(QFile::encodeName(path).constData(), 0644);
    WriteSetting(kSection, "fontsize", "14");
    EXPECT_EQ(FileBytes(copy), damaged);
    EXPECT_EQ(Mode(copy), 0600);  // it holds passwords too
    EXPECT_EQ(ReadSetting(kSection, "fontsize"), "14");
    EXPECT_EQ(ReadSetting(kSection, "APass"), "pw");
    EXPECT_EQ(prompts.texts("message"),
              QStringList{QStringLiteral("Some lines of the settings file %1 cannot be read; "
                                         "they are left out when the settings are saved. A copy "
                                         "of the file as it was is kept in %2.")
                              .arg(path, copy)});

    // The rewritten file reads cleanly: later writes leave the copy alone.
    WriteSetting(kSection, "fontsize", "16");
    EXPECT_EQ(FileBytes(copy), damaged);

    // Damaged again: a fresh copy, and no second word about it.
    const QByteArray again = "[Settings]\n\"unclosed=1\n";
    WriteBytes(path, again);
    WriteSetting(kSection, "fontsize", "18");
    EXPECT_EQ(FileBytes(copy), again);
    EXPECT_EQ(prompts.count("message"), 1);
}

// When the copy cannot be kept, the damaged file is not rewritten either.
TEST(SettingsStore, DamagedFileStaysWhenNoCopyCanBeKept) {
    const QString path = SettingsFilePath();
    const QByteArray damaged = "[Settings]\nnot a setting\n";
    WriteBytes(path, damaged);
    ASSERT_TRUE(QDir().mkpath(DamagedFileCopyPath(path) + "/inside"));
    try {
        WriteSetting(kSection, "fontsize", "14");
        ADD_FAILURE() << "the damaged file was rewritten without a copy";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(
            "Cannot write the settings file " + path +
            ": some of its lines cannot be read, and a copy of it could not be kept: "))
            << e.what();
    }
    EXPECT_EQ(FileBytes(path), damaged);
}

// Thousands of reads and writes leave no file descriptor open.
TEST(SettingsStore, CallsLeaveNoFileOpen) {
    WriteSetting(kSection, "fontname", "Courier New");
    const int before = OpenDescriptors();
    for (int i = 0; i < 5000; ++i) {
        ASSERT_EQ(ReadSetting(kSection, "fontname"), "Courier New");
        ReadSetting(kSection, "absent");
    }
    for (int i = 0; i < 300; ++i) {
        WriteSetting(kSection, "fontsize", QString::number(i));
    }
    EXPECT_EQ(ReadSetting(kSection, "fontsize"), "299");
    EXPECT_EQ(OpenDescriptors(), before);
}

// A damaged file (garbage bytes) never stops the program: reads answer "n/a", a write stores
// its value and keeps the values that can still be read.
TEST(SettingsStore, DamagedFileStillWorks) {
    QByteArray garbage;
    for (int i = 0; i < 4096; ++i) {
        garbage += char((i * 7919 + 13) % 256);
    }
    const QList<QByteArray> files = {
        garbage,
        garbage + "\\",  // ends in a line continuation
        "[Settings]\nfontname=Arial\n" + garbage + "\n[Settings]\nProxy=kept\n",
        QByteArray("\xff\xfe[\0\0S=\"", 9),  // an unclosed quote swallows what follows
    };
    for (const QByteArray& bytes : files) {
        WriteBytes(SettingsFilePath(), bytes);
        EXPECT_NO_THROW(ReadSetting(kSection, "fontsize"));
        QSettings qt(SettingsFilePath(), QSettings::IniFormat);
        const bool hadProxy = ReadSetting(kSection, "Proxy") == "kept";
        ASSERT_NO_THROW(WriteSetting(kSection, "fontsize", "14"));
        EXPECT_EQ(ReadSetting(kSection, "fontsize"), "14");
        if (hadProxy) {
            EXPECT_EQ(ReadSetting(kSection, "Proxy"), "kept");
            EXPECT_EQ(ReadSetting(kSection, "fontname"), "Arial");
        }
        EXPECT_EQ(Mode(SettingsFilePath()), 0600);
    }
}

// What is not a regular file in the settings file's place (a folder, a FIFO that would block
// a reader forever) reads as "n/a" at once; a write reports the file and the reason and
// destroys nothing.
TEST(SettingsStore, UnreadableFileIsReportedNotOverwritten) {
    const QList<std::pair<const char*, std::function<bool(const QByteArray&)>>> cases = {
        {"folder", [](const QByteArray& path) { return QDir().mkpath(path + "/inside"); }},
        {"fifo", [](const QByteArray& path) { return ::mkfifo(path.constData(), 0600) == 0; }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        QTemporaryDir dir;
        qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
        const QString path = SettingsFilePath();
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(make(QFile::encodeName(path)));
        const QFileInfo before(path);
        EXPECT_EQ(ReadSetting(kSection, "fontname"), "n/a");
        try {
            WriteSetting(kSection, "fontname", "Arial");
            ADD_FAILURE() << "the write claimed success";
        } catch (const std::runtime_error& e) {
            const QString message = QString::fromUtf8(e.what());
            EXPECT_TRUE(message.startsWith("Cannot write the settings file " + path + ": "))
                << e.what();
        }
        const QFileInfo after(path);
        EXPECT_EQ(after.isDir(), before.isDir());
        EXPECT_FALSE(after.isFile());
    }
    qputenv("XDG_CONFIG_HOME", test::TestConfigHome().toLocal8Bit());
}

// When the settings folder cannot exist at all, reads still answer and writes say why.
TEST(SettingsStore, ImpossibleFolderIsReported) {
    QTemporaryDir dir;
    WriteBytes(dir.filePath("plainfile"), "x");
    qputenv("XDG_CONFIG_HOME", dir.filePath("plainfile").toLocal8Bit());
    EXPECT_EQ(ReadSetting(kSection, "fontname"), "n/a");
    EXPECT_THROW(WriteSetting(kSection, "fontname", "Arial"), std::runtime_error);
    qputenv("XDG_CONFIG_HOME", test::TestConfigHome().toLocal8Bit());
}

// A write that fails halfway (disk full) leaves the old file whole and no temporary file.
TEST(SettingsStore, FailedWriteLeavesTheOldFile) {
    const QString path = SettingsFilePath();
    const QByteArray before = "[Settings]\nbig=" + QByteArray(60000, 'x') + "\n";
    WriteBytes(path, before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        struct rlimit limit {
            32768, 32768
        };
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            WriteSetting(kSection, "fontname", "Arial");
        } catch (const std::runtime_error&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failed write was not reported";
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Tagwright.ini"});
}

// Another running copy of the program: writes "<prefix>0" to "<prefix>N-1" one by one.
TW_CHILD_TASK(WriteSettings) {
    const QString prefix = args.value(0);
    const int count = args.value(1).toInt();
    try {
        for (int i = 0; i < count; ++i) {
            WriteSetting(kSection, prefix + QString::number(i),
                         prefix + " value " + QString::number(i));
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

// Two copies of the program storing different values at the same time keep each other's:
// neither writes back an old reading of the file over the other's change.
TEST(SettingsStore, TwoProgramsWritingAtOnceKeepEachOthersValues) {
    WriteSetting(kSection, "fontname", "Arial");
    const int count = 40;
    auto first = test::StartChildTask("WriteSettings", {"first", QString::number(count)});
    auto second = test::StartChildTask("WriteSettings", {"second", QString::number(count)});
    for (auto* child : {first.get(), second.get()}) {
        ASSERT_TRUE(child->waitForFinished(120000));
        EXPECT_EQ(child->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child->exitCode(), 0);
    }
    int missing = 0;
    for (const QString prefix : {"first", "second"}) {
        for (int i = 0; i < count; ++i) {
            const QString key = prefix + QString::number(i);
            if (ReadSetting(kSection, key) != prefix + " value " + QString::number(i)) {
                ++missing;
                ADD_FAILURE() << "lost " << key.toStdString();
            }
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(ReadSetting(kSection, "fontname"), "Arial");
    EXPECT_EQ(Mode(SettingsFilePath()), 0600);
    EXPECT_EQ(QDir(QFileInfo(SettingsFilePath()).absolutePath())
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"Tagwright.ini"});
}

// The settings on a real file system that is full: the write is refused with the reason, and
// the file keeps every value (a save that ran out of room would leave a cut-off or empty file
// and report success). Then the same file system read-only.
TEST(SettingsStore, FullOrReadOnlyFileSystemKeepsTheSettings) {
    QTemporaryDir dir;
    test::SmallDisk disk(dir.path(), 64);
    TW_REQUIRE_MOUNTED(disk);
    qputenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit());
    const QString path = SettingsFilePath();
    // Values of every size, one larger than Qt's write buffer.
    WriteSetting(kSection, "fontname", "Arial");
    WriteSetting(kSection, "tbtnCustom1_1t", QString(6000, QLatin1Char('s')));
    WriteSetting(kSection, "tbtnCustom1_2t", QString(20000, QLatin1Char('t')));
    const QByteArray before = FileBytes(path);
    ASSERT_TRUE(disk.Fill());

    const auto expectRefused = [&](const QString& value, const char* reason) {
        try {
            WriteSetting(kSection, "fontname", value);
            ADD_FAILURE() << "the write claimed success";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()),
                      "Cannot write the settings file " + path + ": " + reason);
        }
        EXPECT_EQ(FileBytes(path), before);
        EXPECT_EQ(ReadSetting(kSection, "fontname"), "Arial");
        EXPECT_EQ(ReadSetting(kSection, "tbtnCustom1_2t"), QString(20000, QLatin1Char('t')));
        EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"Tagwright.ini"});
    };
    for (const QString value : {"Courier New", "Arial Unicode MS, a longer font name"}) {
        SCOPED_TRACE(value.toStdString());
        expectRefused(value, "No space left on device");
    }
    ASSERT_TRUE(QFile::remove(dir.filePath(".filler")));
    ASSERT_TRUE(disk.MakeReadOnly());
    expectRefused("Courier New", "Read-only file system");
    qputenv("XDG_CONFIG_HOME", test::TestConfigHome().toLocal8Bit());
}

}  // namespace
}  // namespace tw
