// The search dialogs' fields and the editor's replace, without the main window: the options
// carry every shared search setting both ways, and Replace works on a shown and on a hidden
// buffer with the shared settings.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

#include "tests/support/ScriptedPrompts.h"
#include "tests/workspace/adapter_fixture.h"
#include "tests/workspace/search_settings.h"
#include "workspace/documents/SearchDialogs.h"

namespace tw::test {
namespace {

using Scope = SearchSettings::Scope;
using Origin = SearchSettings::Origin;

// Compares only the six settings the dialogs carry, field by field, so a row fails if any one of
// them is dropped, swapped or left at its old value.
bool Same(const SearchSettings& a, const SearchSettings& b) {
    return a.caseSensitive == b.caseSensitive && a.wholeWords == b.wholeWords &&
           a.regularExpression == b.regularExpression && a.forward == b.forward &&
           a.scope == b.scope && a.origin == b.origin;
}

// Every setting shown by the dialogs comes back as it went in, each on its own.
TEST(SearchOptions, CarryEverySettingBothWays) {
    // After the default, each of the next six rows differs from all-off, forward, whole text, from
    // the caret in exactly one setting, so a lost setting fails on its own row; the last row
    // changes every one at once.
    const SearchSettings cases[] = {
        {},
        With(true, false, false, true, Scope::WholeText, Origin::FromCaret),
        With(false, true, false, true, Scope::WholeText, Origin::FromCaret),
        With(false, false, true, true, Scope::WholeText, Origin::FromCaret),
        With(false, false, false, false, Scope::WholeText, Origin::FromCaret),
        With(false, false, false, true, Scope::MarkedBlock, Origin::FromCaret),
        With(false, false, false, true, Scope::WholeText, Origin::EntireScope),
        With(true, true, true, false, Scope::MarkedBlock, Origin::EntireScope),
    };
    // One find and one replace dialog serve every row, so Prepare must overwrite all settings left
    // by the previous row, not only those that differ from a default.
    TFindDialog find;
    TReplaceDialog replace;
    for (const SearchSettings& s : cases) {
        find.Prepare("x", {}, s);
        EXPECT_TRUE(Same(find.Settings(), s));
        replace.Prepare("x", {}, "y", {}, s);
        EXPECT_TRUE(Same(replace.Settings(), s));
    }
    // Settings must follow the radio buttons as the user checks them, not just the values given to
    // Prepare.
    find.Options()->radioBackward->setChecked(true);
    find.Options()->radioSelectedText->setChecked(true);
    EXPECT_FALSE(find.Settings().forward);
    EXPECT_EQ(find.Settings().scope, Scope::MarkedBlock);
}

// The texts searched before are offered newest first, without repeats.
TEST(SearchOptions, HistoryNewestFirstWithoutRepeats) {
    // The new text goes first and its older copy is dropped: {"b", "a"} with "a" gives {"a", "b"};
    // an empty text adds nothing.
    EXPECT_EQ(WithHistory({"b", "a"}, "a"), QStringList({"a", "b"}));
    EXPECT_EQ(WithHistory({"b"}, ""), QStringList({"b"}));
    QStringList many;
    // Twenty texts "0" to "19" leave 16 entries with "19" first, so the list is capped at 16 and
    // the oldest fall off.
    for (int i = 0; i < 20; ++i) {
        many = WithHistory(many, QString::number(i));
    }
    EXPECT_EQ(many.size(), 16);
    EXPECT_EQ(many.first(), "19");

    TFindDialog find;
    // "new" sits in the edit field while only the two history entries become list items, hence a
    // count of 2.
    find.Prepare("new", {"old", "older"}, {});
    EXPECT_EQ(find.cboFindText->currentText(), "new");
    EXPECT_EQ(find.cboFindText->count(), 2);
    // An empty search text disables OK.
    find.cboFindText->setEditText("");
    EXPECT_FALSE(find.rbtnOkay->isEnabled());
}

// Which button closed the replace dialog.
TEST(SearchOptions, ReplaceDialogTellsReplaceAllFromOk) {
    TReplaceDialog dialog;
    dialog.Prepare("a", {}, "b", {}, {});
    dialog.open();
    // The same dialog is prepared twice; the second Prepare must clear the replace-all flag, so OK
    // alone reports false and still accepts.
    dialog.rbtnReplaceAll->click();
    EXPECT_TRUE(dialog.ReplaceAll());
    dialog.Prepare("a", {}, "b", {}, {});
    dialog.open();
    dialog.rbtnOkay->click();
    EXPECT_FALSE(dialog.ReplaceAll());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// The go-to-line field holds the line given and allows the lines there are.
TEST(SearchOptions, GoToLineRange) {
    TGoToLineDialog dialog;
    dialog.Prepare(3, 7);
    EXPECT_EQ(dialog.Line(), 3);
    EXPECT_EQ(dialog.EditLine->maximum(), 7);
    // 99 is above the 7 lines and is held at the maximum.
    dialog.EditLine->setValue(99);
    EXPECT_EQ(dialog.Line(), 7);
    dialog.Prepare(1, 0);  // an empty document still has line 1
    EXPECT_EQ(dialog.EditLine->maximum(), 1);
}

// In before and after, '|' marks the caret and '^' the other end of the marked range; both are
// removed before comparing with the undone text.
struct ReplaceCase {
    const char* name;
    const char* before;
    const char* text;
    const char* with;
    SearchSettings settings;
    bool all;
    int replaced;
    const char* after;
};

const SearchSettings kDefault;
const SearchSettings kBack = With(false, false, false, false, Scope::WholeText, Origin::FromCaret);
const SearchSettings kRegex = With(false, false, true, true, Scope::WholeText, Origin::FromCaret);
const SearchSettings kBlock =
    With(false, false, false, true, Scope::MarkedBlock, Origin::FromCaret);

// Examples: "ab |ab ab" replaces only the two b after the caret; kBack replaces the two ab before
// it and leaves the caret at the start; "^aaa|a" replaces the three a inside the block with bb
// each, giving six b, and keeps the a outside; "^" over two lines yields two empty matches, each
// replaced once.
const ReplaceCase kReplaces[] = {
    {"one, caret after the new text", "|ab ab", "b", "XYZ", kDefault, false, 1, "aXYZ| ab"},
    {"all from the caret", "ab |ab ab", "b", "", kDefault, true, 2, "ab a a|"},
    {"ignoring case", "|Ab ab", "AB", "c", kDefault, true, 2, "c c|"},
    {"backwards, all before the caret", "ab ab| ab", "ab", "x", kBack, true, 2, "|x x ab"},
    {"multi-byte text around", "|é中x中", "中", "€€", kDefault, true, 2, "é€€x€€|"},
    {"regex empty matches step on", "|ab\ncd", "^", ">", kRegex, true, 2, ">ab\n>|cd"},
    {"regex groups", "|k=v", "([a-z])=([a-z])", "\\2=\\1", kRegex, true, 1, "v=k|"},
    {"block shrinks and grows with its replacements", "^aaa|a", "a", "bb", kBlock, true, 3,
     "bbbbbb|a"},
    {"nothing found", "|abc", "z", "y", kDefault, true, 0, "|abc"},
};

TEST(EditorReplace, ReplacesWithTheSharedSettings) {
    // Every row runs on the buffer shown in the view and on a hidden one; both must give the same
    // count, text and caret.
    for (bool attached : {true, false}) {
        for (const ReplaceCase& c : kReplaces) {
            SCOPED_TRACE(std::string(c.name) + (attached ? " (shown)" : " (hidden)"));
            auto& prompts = InstallScriptedPrompts();
            AdapterWindow w;
            TMemoSource& s = w.source(attached);
            // The view's shared settings are the object handed to ReplaceText below.
            w.view->Search() = c.settings;
            Put(s, QString::fromUtf8(c.before));
            s.SetSearchText(QString::fromUtf8(c.text));
            const ReplaceResult result =
                ReplaceText(s, w.view->Search(), QString::fromUtf8(c.with), c.all);
            EXPECT_EQ(result.replaced, c.replaced);
            EXPECT_EQ(result.search.found(), c.replaced > 0);
            EXPECT_EQ(Show(s).toStdString(), c.after);
            // The replace answers; the command shows the notice of nothing found.
            EXPECT_EQ(prompts.count("message"), 0);
            if (c.replaced == 0) {
                EXPECT_EQ(
                    result.search.message,
                    QStringLiteral("Search string '%1' not found").arg(QString::fromUtf8(c.text)));
            }
            // One undo takes every replacement back.
            if (c.replaced > 0) {
                // A single Undo restores the marker-free text, so all replacements form one undo
                // step.
                s.Undo();
                EXPECT_EQ(s.Text(), QString::fromUtf8(c.before).remove('|').remove('^'));
            }
        }
    }
}

// Replacing with confirmation asks before each match with the match marked.
TEST(EditorReplace, ConfirmSeesEachMatchMarked) {
    InstallScriptedPrompts();
    AdapterWindow w;
    TMemoSource& s = *w.shown;
    Put(s, "|a1 a2 a3");
    s.SetSearchText("a");
    QStringList marked;
    // One answer per match, taken in order by i: skip the first, replace the second, stop at the
    // third.
    const QList<ReplaceAnswer> answers = {ReplaceAnswer::Skip, ReplaceAnswer::Replace,
                                          ReplaceAnswer::Stop};
    int i = 0;
    // Each snapshot is taken while ReplaceText asks, so it shows the current match selected from
    // '^' to '|' and the earlier replacement already made.
    const ReplaceResult result = ReplaceText(s, w.view->Search(), "b", true, [&] {
        marked << Show(s);
        return answers[i++];
    });
    // Only the Replace answer counts; Stop leaves the third match selected and unchanged.
    EXPECT_EQ(result.replaced, 1);
    EXPECT_EQ(marked, QStringList({"^a|1 a2 a3", "a1 ^a|2 a3", "a1 b2 ^a|3"}));
    EXPECT_EQ(Show(s), "a1 b2 ^a|3");
}

}  // namespace
}  // namespace tw::test
