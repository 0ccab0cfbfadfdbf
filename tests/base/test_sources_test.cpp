// How the sources are written, where a slip would not show in any other test:
// - The tests can fail: no test uses Qt Test's checking macros, which report to QtTest, not to
//   GoogleTest. A failed QTRY_COMPARE or QVERIFY inside a GoogleTest test returns from the test
//   body without a word, and the test passes; tests wait with tw::test::WaitFor inside
//   EXPECT_TRUE or ASSERT_TRUE instead (tests/support/Wait.h).
// - Only the editor adapter listens to QScintilla: a feature that connects to a QScintilla
//   signal hears of what the adapter has switched off (the recovery journal once listened to a
//   text-change signal that never came) or misses what the adapter says.
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStringList>

#include "tests/support/SourceScan.h"

namespace tw {
namespace {

// "file:line: the macro" for each use of a Qt Test checking macro in `source`.
QStringList QtTestMacros(const QString& file, const QString& source) {
    static const QRegularExpression macro(QStringLiteral(
        R"re(\b(QTRY_\w+|QVERIFY\w*|QCOMPARE\w*|QFAIL|QSKIP|QEXPECT_FAIL|QFETCH\w*|QTEST\w*)\s*\()re"));
    return test::FindInCode(file, source, macro,
                            QStringLiteral("reports to QtTest, not to GoogleTest"));
}

// The check finds the macros in code, and only there.
TEST(TestSources, TheCheckFindsQtTestMacrosInCodeOnly) {
    const struct {
        const char* source;
        bool found;
    } cases[] = {
        {"QTRY_COMPARE(a, b);", true},
        {"QTRY_VERIFY_WITH_TIMEOUT(!x, 10000);", true},
        {"  QCOMPARE (a, b);", true},
        {"QVERIFY(ok);", true},
        {"QVERIFY2(ok, \"why\");", true},
        {"QFAIL(\"no\");", true},
        {"QSKIP(\"later\");", true},
        {"QFETCH(int, n);", true},
        {"if (x) {\n    QTRY_COMPARE(a, 1);\n}", true},
        {"EXPECT_TRUE(test::WaitFor([&] { return a == 1; }));", false},
        {"QTest::qWaitFor([&] { return ok; });", false},
        {"QTest::keyClicks(&view, \"ab\");", false},
        {"// QTRY_COMPARE(a, b) returns silently", false},
        {"/* QVERIFY(x); */", false},
        {"const char* s = \"QCOMPARE(a, b)\";", false},
        {"MY_QVERIFY(x);", false},
    };
    for (const auto& c : cases) {
        const QStringList found =
            QtTestMacros(QStringLiteral("x.cpp"), QString::fromUtf8(c.source));
        EXPECT_EQ(!found.isEmpty(), c.found) << c.source;
    }
    EXPECT_EQ(QtTestMacros("t.cpp", "int a;\n\n  QCOMPARE(a, 1);"),
              QStringList{"t.cpp:3: QCOMPARE reports to QtTest, not to GoogleTest"});
}

// No test or benchmark uses them.
TEST(TestSources, NoTestUsesQtTestMacros) {
    const QHash<QString, QString> sources =
        test::ReadSources(QStringLiteral(TW_SOURCE_DIR), {"tests", "bench"}, {"*.cpp", "*.h"});
    ASSERT_TRUE(sources.contains("tests/base/test_sources_test.cpp"));  // the tests were read
    QStringList found;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        found << QtTestMacros(it.key(), it.value());
    }
    found.sort();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

// "file:line: the signal" for each QScintilla signal `source` names.
QStringList ScintillaSignals(const QString& file, const QString& source) {
    static const QRegularExpression signal(QStringLiteral(
        R"re(&QsciScintilla(?:Base)?::(?:SCN_\w+|\w+(?:Changed|Clicked|Activated|Selected))\b|SIGNAL\s*\(\s*SCN_)re"));
    return test::FindInCode(file, source, signal,
                            QStringLiteral("is the editor adapter's to hear"));
}

TEST(TestSources, TheCheckFindsScintillaSignals) {
    const struct {
        const char* source;
        bool found;
    } cases[] = {
        {"connect(&view, &QsciScintilla::textChanged, this, f);", true},
        {"connect(&v, &QsciScintillaBase::SCN_CHARADDED, this, f);", true},
        {"connect(v, &QsciScintilla::marginClicked, this, f);", true},
        {"connect(v, SIGNAL(SCN_UPDATEUI(int)), this, SLOT(f()));", true},
        {"connect(&view, &TDCMemo::charAdded, this, f);", false},
        {"connect(doc, &TMemoSource::textChanged, this, f);", false},
        {"view.SendScintilla(QsciScintillaBase::SCI_GETLENGTH);", false},
        {"// &QsciScintilla::textChanged is off", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(!ScintillaSignals("x.cpp", QString::fromUtf8(c.source)).isEmpty(), c.found)
            << c.source;
    }
}

// Outside the editor adapter's own files, nothing connects to a QScintilla signal.
TEST(TestSources, OnlyTheEditorAdapterHearsScintilla) {
    const QHash<QString, QString> sources = test::ReadSources(
        QStringLiteral(TW_SOURCE_DIR),
        {"app", "base", "markup", "pictures", "prefs", "settings", "tools", "workspace"},
        {"*.cpp", "*.h"});
    ASSERT_TRUE(sources.contains("workspace/editor/EditorAdapterView.cpp"));
    QStringList found;
    for (auto it = sources.cbegin(); it != sources.cend(); ++it) {
        if (!it.key().startsWith(QLatin1String("workspace/editor/EditorAdapter"))) {
            found << ScintillaSignals(it.key(), it.value());
        }
    }
    found.sort();
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
    // The adapter's own files do: the check reads them.
    EXPECT_FALSE(
        ScintillaSignals("v", sources.value("workspace/editor/EditorAdapterView.cpp")).isEmpty());
}

}  // namespace
}  // namespace tw
