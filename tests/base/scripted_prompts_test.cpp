// The scripted prompts hold tests to their script: an error box nobody expected and answers
// nobody used fail the test, so a fault that shows the general error box cannot pass unseen.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "tests/support/ScriptedPrompts.h"

namespace tw {
namespace {

TEST(ScriptedPrompts, UnexpectedErrorBoxFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.error("Access violation");
        },
        "unexpected error box: Access violation");
}

TEST(ScriptedPrompts, TakenErrorBoxesAreExpected) {
    test::ScriptedPrompts prompts;
    prompts.error("first");
    EXPECT_EQ(prompts.takeErrors(), QStringList{"first"});
    prompts.error("second");
    prompts.error("third");
    EXPECT_EQ(prompts.takeErrors(), QStringList({"second", "third"}));
    EXPECT_TRUE(prompts.takeErrors().isEmpty());
    // The record of what was shown stays whole.
    EXPECT_EQ(prompts.texts("error"), QStringList({"first", "second", "third"}));
}

// Only the errors shown after the last take count: an error after a take is unexpected again.
TEST(ScriptedPrompts, ErrorAfterTheTakeFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.error("seen");
            (void)prompts.takeErrors();
            prompts.error("late");
        },
        "unexpected error box: late");
}

TEST(ScriptedPrompts, UnusedAnswersFailTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.answers.enqueue(Answer::Yes);
            prompts.answers.enqueue(Answer::No);
            (void)prompts.ask("Save?", Buttons::YesNo, BoxKind::Confirmation, {});
        },
        "1 scripted answer(s) to questions left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.files.enqueue("/tmp/a.html");
        },
        "1 scripted file or folder choice(s) left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.colors.enqueue(QColor(Qt::red));
        },
        "colour choice(s) left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.fonts.enqueue(FontChoice{});
        },
        "font choice(s) left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.integers.enqueue(3);
        },
        "number input(s) left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedPrompts prompts;
            prompts.printers.enqueue(true);
        },
        "print dialog answer(s) left unused");
}

// Every test gets installed prompts; dropping them (at the test's end, or for fresh ones) checks
// them.
TEST(ScriptedPrompts, InstalledPromptsAreCheckedWhenDropped) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::InstallScriptedPrompts().answers.enqueue(Answer::Yes);
            test::InstallScriptedPrompts();
        },
        "1 scripted answer(s) to questions left unused");
    EXPECT_NONFATAL_FAILURE(
        {
            Prompts::get().error("Cannot write the file");
            Prompts::install(nullptr);
        },
        "unexpected error box: Cannot write the file");
    test::InstallScriptedPrompts();
}

TEST(ScriptedPrompts, AScriptUsedUpPassesQuietly) {
    test::ScriptedPrompts prompts;
    prompts.answers.enqueue(Answer::Yes);
    prompts.files.enqueue("/tmp/a.html");
    EXPECT_EQ(prompts.ask("Save?", Buttons::YesNo, BoxKind::Confirmation, {}), Answer::Yes);
    EXPECT_EQ(prompts.saveFile({}), "/tmp/a.html");
    prompts.message("Done", BoxKind::Information, {});
}

}  // namespace
}  // namespace tw
