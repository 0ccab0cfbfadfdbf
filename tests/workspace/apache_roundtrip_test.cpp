// A real-world folder: every page of the Apache HTTP Server manual (Debian's apache2-doc,
// twelve languages, some pages in EUC-KR, ISO-8859-1 or UTF-8) opened into a document slot
// and saved again must come back byte for byte, and Korean pages must read as Hangul.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/slots_harness.h"

namespace tw {
namespace {

using test::Workspace;

const char* const kManual = "/usr/share/doc/apache2-doc/manual";

bool HasHangul(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3) {
            return true;
        }
    }
    return false;
}

// Every page of the manual survives open and save unchanged; EUC-KR pages show Hangul.
TEST(ApacheManualRoundTrip, EveryPageSavesBackByteForByte) {
    ASSERT_TRUE(QFileInfo(kManual).isDir())
        << "apache2-doc is not installed (scripts/install-deps)";
    auto& p = test::InstallScriptedPrompts();
    Workspace w;
    int pages = 0, korean = 0;
    QStringList changed;
    QDirIterator it(QString::fromLatin1(kManual), {QStringLiteral("*.html")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString page = it.next();
        if (QFileInfo(page).isSymLink()) {
            continue;  // the same page again under another language's folder
        }
        const QByteArray original = Workspace::Read(page);
        const QString copy = w.Write(QStringLiteral("page.html"), original);
        ASSERT_TRUE(w.Files().openfile(copy)) << qPrintable(page);
        if (original.contains("charset=EUC-KR")) {
            ++korean;
            EXPECT_TRUE(HasHangul(w.Active().Text())) << qPrintable(page);
        }
        ASSERT_TRUE(w.Files().SaveDocument()) << qPrintable(page);
        if (Workspace::Read(copy) != original) {
            changed << page;
        }
        w.Files().CloseDocument();
        ++pages;
    }
    EXPECT_TRUE(changed.isEmpty()) << qPrintable(changed.join('\n'));
    EXPECT_EQ(p.count("error"), 0);
    EXPECT_EQ(p.count("ask"), 0);
    // The folder really was read: the manual has hundreds of pages, many of them in Korean.
    EXPECT_GT(pages, 500);
    EXPECT_GT(korean, 50);
}

}  // namespace
}  // namespace tw
