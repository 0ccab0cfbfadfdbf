// The editor's search: FindText and FindNext with the shared search settings, on a shown
// and on a hidden buffer. The search answers; only TellSearchOutcome shows a box.
#include <gtest/gtest.h>

#include "workspace/documents/EditorCommands.h"
#include "workspace/editor/TextSearch.h"

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/adapter_fixture.h"
#include "tests/workspace/search_settings.h"

namespace tw::test {
namespace {

using Scope = SearchSettings::Scope;
using Origin = SearchSettings::Origin;

struct SearchCase {
    const char* name;
    const char* before;
    const char* needle;
    SearchSettings settings;
    bool found;
    const char* after;  // not found: the buffer as it was
};

const SearchSettings kDefault;
const SearchSettings kFromTop =
    With(false, false, false, true, Scope::WholeText, Origin::EntireScope);
const SearchSettings kCase = With(true, false, false, true, Scope::WholeText, Origin::FromCaret);
const SearchSettings kWord = With(false, true, false, true, Scope::WholeText, Origin::FromCaret);
const SearchSettings kRegex = With(false, false, true, true, Scope::WholeText, Origin::FromCaret);
const SearchSettings kBack = With(false, false, false, false, Scope::WholeText, Origin::FromCaret);
const SearchSettings kBackAll =
    With(false, false, false, false, Scope::WholeText, Origin::EntireScope);
const SearchSettings kBlock =
    With(false, false, false, true, Scope::MarkedBlock, Origin::FromCaret);

const SearchCase kSearches[] = {
    {"from the caret on, ignoring case, caret after the match", "<HTML>\n<HE|AD></head>\n<BODY>",
     "</HEAD>", kDefault, true, "<HTML>\n<HEAD>^</head>|\n<BODY>"},
    {"a match before the caret is not found", "</HEAD>\nab|c", "</HEAD>", kDefault, false,
     "</HEAD>\nab|c"},
    {"whole text as origin starts at the top", "</HEAD>\nab|c", "</HEAD>", kFromTop, true,
     "^</HEAD>|\nabc"},
    {"a match starting left of the caret is not found", "ab</HE|AD>", "</HEAD>", kDefault, false,
     "ab</HE|AD>"},
    {"case sensitive misses other case", "|</head>", "</HEAD>", kCase, false, "|</head>"},
    {"whole words skip a longer word", "|cart car", "car", kWord, true, "cart ^car|"},
    {"regular expression", "|a1 b22", "b[0-9]+", kRegex, true, "a1 ^b22|"},
    {"backward from the caret, caret at the match start", "car x car y|", "car", kBack, true,
     "car x |car^ y"},
    {"backward from the end of the text", "car| x car", "car", kBackAll, true, "car x |car^"},
    {"marked block: only inside it", "ab ^x ab| ab", "ab", kBlock, true, "ab x ^ab| ab"},
    {"marked block: nothing outside it", "ab ^x| ab", "ab", kBlock, false, "ab ^x| ab"},
    {"multi-byte characters before the match", "é中 |x", "x", kDefault, true, "é中 ^x|"},
    {"multi-byte search text", "|a €uro", "€U", kDefault, true, "a ^€u|ro"},
    {"from a caret beyond the line end", "ab~~|\nab", "ab", kDefault, true, "ab\n^ab|"},
    {"empty search text finds nothing", "|abc", "", kDefault, false, "|abc"},
};

class AdapterSearch : public ::testing::TestWithParam<bool> {};

// Found: the match is marked and the caret stands after it. Not found: the notice with the
// search text, false, and nothing moves. The search itself shows nothing.
TEST_P(AdapterSearch, FindTextHonoursSharedSettings) {
    for (const SearchCase& c : kSearches) {
        SCOPED_TRACE(c.name);
        auto& prompts = InstallScriptedPrompts();
        AdapterWindow w;
        TMemoSource& s = w.source(GetParam());
        w.view->Search() = c.settings;
        Put(s, QString::fromUtf8(c.before));
        s.SetSearchText(QString::fromUtf8(c.needle));
        const SearchResult result = FindText(s, w.view->Search());
        EXPECT_EQ(result.found(), c.found);
        EXPECT_EQ(Show(s).toStdString(), c.after);
        EXPECT_EQ(prompts.count("message"), 0);
        if (!c.found) {
            EXPECT_EQ(result.kind, SearchResult::Kind::NotFound);
            EXPECT_EQ(
                result.message,
                QStringLiteral("Search string '%1' not found").arg(QString::fromUtf8(c.needle)));
        }
    }
}

// FindNext goes on from the last match in the search's direction until there is none left.
TEST_P(AdapterSearch, FindNextRepeatsTheSearch) {
    auto& prompts = InstallScriptedPrompts();
    AdapterWindow w;
    TMemoSource& s = w.source(GetParam());
    Put(s, QStringLiteral("ab\n|ab ab\nab"));
    s.SetSearchText(QStringLiteral("AB"));
    ASSERT_TRUE(FindText(s, w.view->Search()));
    EXPECT_EQ(Show(s), QStringLiteral("ab\n^ab| ab\nab"));
    ASSERT_TRUE(FindNext(s, w.view->Search()));
    EXPECT_EQ(Show(s), QStringLiteral("ab\nab ^ab|\nab"));
    ASSERT_TRUE(FindNext(s, w.view->Search()));
    EXPECT_EQ(Show(s), QStringLiteral("ab\nab ab\n^ab|"));
    EXPECT_EQ(FindNext(s, w.view->Search()).message,
              QStringLiteral("Search string 'AB' not found"));
    EXPECT_EQ(prompts.count("message"), 0);

    w.view->Search().forward = false;
    ASSERT_TRUE(FindNext(s, w.view->Search()));
    EXPECT_EQ(Show(s), QStringLiteral("ab\nab ab\n|ab^"));
    ASSERT_TRUE(FindNext(s, w.view->Search()));
    EXPECT_EQ(Show(s), QStringLiteral("ab\nab |ab^\nab"));
}

// FindNext in a marked block stays inside the block searched first, although the block is
// now the match.
TEST_P(AdapterSearch, FindNextStaysInTheFirstBlock) {
    InstallScriptedPrompts();
    AdapterWindow w;
    TMemoSource& s = w.source(GetParam());
    w.view->Search() = kBlock;
    Put(s, QStringLiteral("x ^x x| x"));
    s.SetSearchText(QStringLiteral("x"));
    ASSERT_TRUE(FindText(s, w.view->Search()));
    EXPECT_EQ(Show(s), QStringLiteral("x ^x| x x"));
    ASSERT_TRUE(FindNext(s, w.view->Search()));
    EXPECT_EQ(Show(s), QStringLiteral("x x ^x| x"));
    EXPECT_FALSE(FindNext(s, w.view->Search()));
}

// Searching the marked block with none marked is an ordinary error: the search answers it
// (no exception) with the text to show where "not found" would be, and nothing moves.
// Find Next and a bad regular expression answer the same way.
TEST_P(AdapterSearch, SearchErrorsAreAnswersNotExceptions) {
    const QString kBlockError = QStringLiteral("Tried to search marked block but it is invalid");
    struct Case {
        const char* name;
        SearchSettings settings;
        const char* needle;
        bool next;
        QString error;
    };
    const Case cases[] = {
        {"new search, block scope, no block", kBlock, "</HEAD>", false, kBlockError},
        {"find next before any block search", kBlock, "</HEAD>", true, kBlockError},
        {"bad regular expression", kRegex, "(</HEAD>", false,
         QStringLiteral("Invalid regular expression '(</HEAD>'")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& prompts = InstallScriptedPrompts();
        AdapterWindow w;
        TMemoSource& s = w.source(GetParam());
        w.view->Search() = c.settings;
        Put(s, QStringLiteral("</HEAD>|"));
        s.SetSearchText(QString::fromUtf8(c.needle));
        SearchResult result;
        EXPECT_NO_THROW(result =
                            c.next ? FindNext(s, w.view->Search()) : FindText(s, w.view->Search()));
        EXPECT_EQ(result.kind, SearchResult::Kind::Error);
        EXPECT_EQ(result.message, c.error);
        EXPECT_FALSE(result);
        EXPECT_EQ(Show(s), QStringLiteral("</HEAD>|"));
        EXPECT_TRUE(prompts.shown.isEmpty());
    }
}

// The commands tell the user: nothing for a match, the notice for nothing found, an error box
// for a search that could not run.
TEST(TellSearchOutcome, ShowsWhatTheSearchFoundNothingOf) {
    struct Case {
        SearchResult::Kind kind;
        const char* message;
        int boxes;
        BoxKind box;
    };
    const Case cases[] = {
        {SearchResult::Kind::Found, "", 0, BoxKind::Information},
        {SearchResult::Kind::NotFound, "Search string 'x' not found", 1, BoxKind::Information},
        {SearchResult::Kind::Error, "Invalid regular expression '('", 1, BoxKind::Error},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto& prompts = InstallScriptedPrompts();
        SearchResult result;
        result.kind = c.kind;
        result.message = QString::fromUtf8(c.message);
        TellSearchOutcome(result);
        ASSERT_EQ(prompts.shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ(prompts.shown[0].what, "message");
            EXPECT_EQ(prompts.shown[0].text, result.message);
            EXPECT_EQ(prompts.shown[0].kind, c.box);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ShownAndHidden, AdapterSearch, ::testing::Values(true, false),
                         [](const auto& info) {
                             return std::string(info.param ? "Attached" : "Unattached");
                         });

}  // namespace
}  // namespace tw::test
