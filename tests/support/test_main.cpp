// main() of every test program: a QApplication on the offscreen platform, a fresh settings
// folder for every test, and prompts that never show a real dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

#include "tests/support/ChildTask.h"
#include "tests/support/ScriptedPrompts.h"
#include "tools/ShellOpen.h"

namespace tw::test {

namespace {
std::unique_ptr<QTemporaryDir>& configDir() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
std::unique_ptr<QTemporaryDir>& stateDir() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

// Gives every test its own empty XDG_CONFIG_HOME and XDG_STATE_HOME (the recovery journals)
// and fresh scripted prompts.
class FreshEnvironment : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        configDir() = std::make_unique<QTemporaryDir>();
        qputenv("XDG_CONFIG_HOME", configDir()->path().toLocal8Bit());
        stateDir() = std::make_unique<QTemporaryDir>();
        qputenv("XDG_STATE_HOME", stateDir()->path().toLocal8Bit());
        InstallScriptedPrompts();
        // No test starts a real browser: one that opens something must record it itself.
        SetShellOpener([](const QUrl& url) {
            ADD_FAILURE() << "the desktop was asked to open " << url.toString().toStdString();
        });
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        Prompts::install(nullptr);
        // Leave no real dialog in use after the test either.
        InstallScriptedPrompts();
    }
};
}  // namespace

QString TestConfigHome() {
    return configDir() ? configDir()->path() : QString();
}

}  // namespace tw::test

int main(int argc, char** argv) {
    if (int exitCode = 0; tw::test::RunChildTask(argc, argv, exitCode)) {
        return exitCode;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagwright"));
    ::testing::UnitTest::GetInstance()->listeners().Append(new tw::test::FreshEnvironment);
    return RUN_ALL_TESTS();
}
