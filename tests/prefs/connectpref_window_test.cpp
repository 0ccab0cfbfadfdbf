// The connection preferences through the real window of the real program: showing fills the
// fields from the settings, Okay stores exactly the keys of the checked groups, and a port that
// is not a number stores nothing and keeps the window open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "prefs/ConnectionSettings.h"
#include "prefs/PrefsWindow.h"
#include "tests/prefs/prefs_fixture.h"
#include "tests/support/ScriptedPrompts.h"

namespace tw {
namespace {

using Settings = QMap<QString, QString>;

const QColor kSilver(0xC0, 0xC0, 0xC0);

struct ConnectWindow {
    std::unique_ptr<TForm1> main = test::StartPrefsProgram();
    QWidget* window = main->Window("TfrmConnectPref");

    QLineEdit* edit(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QCheckBox* check(const char* name) const { return window->findChild<QCheckBox*>(name); }
    QComboBox* timeout() const { return window->findChild<QComboBox*>("cboTimeout"); }
    void open() { test::Choose(*main, "mnuConnectionPreferences1"); }
    void press(const char* button) {
        QPushButton* b = window->findChild<QPushButton*>(button);
        ASSERT_NE(b, nullptr) << button;
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

const char* const kProxyEdits[] = {"EditProxy", "EditProxyPort", "txtProxyUserid", "txtProxyPass"};
const char* const kAuthEdits[] = {"txtPort", "txtUserid", "txtPass"};

// Every edit of a group enabled in the window colour, or disabled and silver.
template <size_t N>
void expectGroup(const ConnectWindow& w, const char* const (&names)[N], bool on) {
    const QColor window = QApplication::palette().color(QPalette::Active, QPalette::Base);
    for (const char* name : names) {
        QLineEdit* e = w.edit(name);
        ASSERT_NE(e, nullptr) << name;
        EXPECT_EQ(e->isEnabled(), on) << name;
        EXPECT_EQ(e->palette().color(e->isEnabled() ? QPalette::Active : QPalette::Disabled,
                                     QPalette::Base),
                  on ? window : kSilver)
            << name;
    }
}

// The window as it is laid out: caption, group captions with their blanks, the
// password edits, the menu item that shows it.
TEST(ConnectPrefWindow, ShowsFromTheOptionsMenuWithItsGroups) {
    ConnectWindow w;
    ASSERT_NE(w.window, nullptr);
    EXPECT_FALSE(w.window->isVisible());
    w.open();
    EXPECT_TRUE(w.window->isVisible());
    EXPECT_EQ(w.window->windowTitle(), "Tagwright - Connection Preferences");
    EXPECT_EQ(w.window->findChild<QGroupBox*>("grpProxy")->title(), " Proxy Settings ");
    EXPECT_EQ(w.window->findChild<QGroupBox*>("grpAuth")->title(), "  Authentication Settings  ");
    EXPECT_EQ(w.window->findChild<QGroupBox*>("grpTimeout")->title(), " Connection Timeout  ");
    EXPECT_EQ(w.check("CheckBox1")->text(), "Use these Proxy Settings");
    EXPECT_EQ(w.check("ckauthentication")->text(), "Use these Authentication Settings");
    EXPECT_EQ(w.edit("txtProxyPass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.edit("txtPass")->echoMode(), QLineEdit::Password);
    for (const char* name : {"txtProxyPass", "txtPass"}) {
        QLineEdit* e = w.edit(name);
        EXPECT_EQ(e->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, e), '*')
            << name;
    }
    EXPECT_TRUE(w.timeout()->isEditable());
}

// First use, nothing stored: "120 seconds", both boxes unchecked, every edit disabled, silver
// and empty.
TEST(ConnectPrefWindow, FirstUseShowsTheDefaults) {
    ConnectWindow w;
    w.open();
    EXPECT_EQ(w.timeout()->currentText(), "120 seconds");
    QStringList items;
    for (int i = 0; i < w.timeout()->count(); ++i) {
        items << w.timeout()->itemText(i);
    }
    EXPECT_EQ(items, TimeoutItems());
    EXPECT_FALSE(w.check("CheckBox1")->isChecked());
    EXPECT_FALSE(w.check("ckauthentication")->isChecked());
    expectGroup(w, kProxyEdits, false);
    expectGroup(w, kAuthEdits, false);
    for (const char* name : {"EditProxy", "EditProxyPort", "txtProxyUserid", "txtProxyPass",
                             "txtPort", "txtUserid", "txtPass"}) {
        EXPECT_TRUE(w.edit(name)->text().isEmpty()) << name;
    }
}

// Each showing fills the fields from what is stored, and the groups follow their flags.
TEST(ConnectPrefWindow, ShowingFillsEveryFieldFromTheSettings) {
    const Settings stored = {{"Timeout", "240000"}, {"ProxyUse", "y"},      {"Proxy", "px.lan"},
                             {"ProxyPort", "3128"}, {"ProxyUserid", "ann"}, {"ProxyPass", "pw1"},
                             {"AuthUse", "n"},      {"APort", "8443"},      {"AUserid", "bob"},
                             {"APass", "pw2"}};
    for (auto it = stored.begin(); it != stored.end(); ++it) {
        test::Store(it.key(), it.value());
    }
    ConnectWindow w;
    w.open();
    EXPECT_EQ(w.timeout()->currentText(), "240 seconds");
    EXPECT_TRUE(w.check("CheckBox1")->isChecked());
    EXPECT_FALSE(w.check("ckauthentication")->isChecked());
    expectGroup(w, kProxyEdits, true);
    expectGroup(w, kAuthEdits, false);
    const std::pair<const char*, const char*> fields[] = {
        {"EditProxy", "px.lan"}, {"EditProxyPort", "3128"}, {"txtProxyUserid", "ann"},
        {"txtProxyPass", "pw1"}, {"txtPort", "8443"},       {"txtUserid", "bob"},
        {"txtPass", "pw2"}};
    for (const auto& [name, text] : fields) {
        EXPECT_EQ(w.edit(name)->text(), text) << name;
    }

    // The next showing reads the settings again: changed flags and values are taken, and a
    // key no longer stored leaves its field as it was.
    w.press("rbtnCancel");
    test::Store("ProxyUse", "n");
    test::Store("AuthUse", "y");
    test::Store("Timeout", "30000");
    test::Store("APort", "n/a");  // a stored "n/a" counts as absent
    test::Store("AUserid", "carol");
    w.edit("txtPort")->setText("typed");
    w.open();
    EXPECT_EQ(w.timeout()->currentText(), "30 seconds");
    expectGroup(w, kProxyEdits, false);
    expectGroup(w, kAuthEdits, true);
    EXPECT_EQ(w.edit("EditProxy")->text(), "px.lan");
    EXPECT_EQ(w.edit("txtPort")->text(), "typed");
    EXPECT_EQ(w.edit("txtUserid")->text(), "carol");
}

// Ticking and unticking a box switches its group's edits, and only its own group.
TEST(ConnectPrefWindow, CheckBoxesSwitchTheirGroups) {
    ConnectWindow w;
    w.open();
    QTest::mouseClick(w.check("CheckBox1"), Qt::LeftButton, {}, QPoint(6, 6));
    ASSERT_TRUE(w.check("CheckBox1")->isChecked());
    expectGroup(w, kProxyEdits, true);
    expectGroup(w, kAuthEdits, false);
    QTest::mouseClick(w.check("ckauthentication"), Qt::LeftButton, {}, QPoint(6, 6));
    expectGroup(w, kAuthEdits, true);
    QTest::mouseClick(w.check("CheckBox1"), Qt::LeftButton, {}, QPoint(6, 6));
    expectGroup(w, kProxyEdits, false);
    expectGroup(w, kAuthEdits, true);
}

// Okay with both groups on stores every key, the time-out by the table, and closes.
TEST(ConnectPrefWindow, OkayStoresExactlyTheKeysOfBothGroups) {
    ConnectWindow w;
    w.open();
    w.timeout()->setCurrentText("360 seconds");
    w.check("CheckBox1")->click();
    w.check("ckauthentication")->click();
    QTest::keyClicks(w.edit("EditProxy"), "proxy.example.org");
    QTest::keyClicks(w.edit("EditProxyPort"), "8080");
    QTest::keyClicks(w.edit("txtProxyUserid"), "ann");
    QTest::keyClicks(w.edit("txtProxyPass"), "p w");
    QTest::keyClicks(w.edit("txtPort"), "443");
    QTest::keyClicks(w.edit("txtUserid"), "bob");
    QTest::keyClicks(w.edit("txtPass"), "secret");
    w.press("rbtnOkay");
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_EQ(test::StoredSettings(), Settings({{"Timeout", "360000"},
                                                {"Proxy", "proxy.example.org"},
                                                {"ProxyPort", "8080"},
                                                {"ProxyUse", "y"},
                                                {"ProxyUserid", "ann"},
                                                {"ProxyPass", "p w"},
                                                {"AuthUse", "y"},
                                                {"APort", "443"},
                                                {"AUserid", "bob"},
                                                {"APass", "secret"}}));
}

// An unchecked group writes only its "n" flag: the stored host, port, user and password stay
// and fill the disabled edits at the next showing. A typed time-out stores the default.
TEST(ConnectPrefWindow, UncheckedGroupsKeepTheirStoredValues) {
    const Settings before = {{"Timeout", "60000"},  {"ProxyUse", "y"},      {"Proxy", "px.lan"},
                             {"ProxyPort", "3128"}, {"ProxyUserid", "ann"}, {"ProxyPass", "pw1"},
                             {"AuthUse", "y"},      {"APort", "8443"},      {"AUserid", "bob"},
                             {"APass", "pw2"}};
    for (auto it = before.begin(); it != before.end(); ++it) {
        test::Store(it.key(), it.value());
    }
    ConnectWindow w;
    w.open();
    w.check("CheckBox1")->click();
    w.check("ckauthentication")->click();
    w.edit("EditProxy")->setText("changed but off");
    w.timeout()->setCurrentText("45 seconds");
    w.press("rbtnOkay");
    EXPECT_FALSE(w.window->isVisible());

    Settings after = before;
    after["Timeout"] = "120000";
    after["ProxyUse"] = "n";
    after["AuthUse"] = "n";
    EXPECT_EQ(test::StoredSettings(), after);

    w.open();
    expectGroup(w, kProxyEdits, false);
    EXPECT_EQ(w.edit("EditProxy")->text(), "px.lan");
    EXPECT_EQ(w.edit("txtPass")->text(), "pw2");
}

// A stored time-out outside the table shows "120 seconds", and the next save stores 120000.
TEST(ConnectPrefWindow, UnknownStoredTimeoutSavesTheDefault) {
    test::Store("Timeout", "90000");
    ConnectWindow w;
    w.open();
    EXPECT_EQ(w.timeout()->currentText(), "120 seconds");
    w.press("rbtnOkay");
    EXPECT_EQ(test::StoredSettings().value("Timeout"), "120000");
}

// Cancel after changes writes nothing; the changed texts last until the next showing.
TEST(ConnectPrefWindow, CancelWritesNothing) {
    test::Store("Proxy", "px.lan");
    ConnectWindow w;
    w.open();
    w.check("CheckBox1")->click();
    w.edit("EditProxy")->setText("other.lan");
    w.edit("EditProxyPort")->setText("1");
    w.timeout()->setCurrentText("30 seconds");
    const Settings before = test::StoredSettings();
    w.press("rbtnCancel");
    EXPECT_FALSE(w.window->isVisible());
    EXPECT_EQ(test::StoredSettings(), before);
    EXPECT_EQ(w.edit("EditProxy")->text(), "other.lan");
    w.open();
    EXPECT_EQ(w.edit("EditProxy")->text(), "px.lan");
    EXPECT_FALSE(w.check("CheckBox1")->isChecked());
}

// A checked group's port that is not a port number: the conversion error is shown, nothing
// at all is written (not even the time-out or the proxy keys before a bad authentication
// port), and the window stays open for the user to mend it.
TEST(ConnectPrefWindow, BadPortWritesNothingAndStaysOpen) {
    const struct {
        const char* proxyPort;
        const char* authPort;
        const char* errorStart;
    } rows[] = {{"", "443", "Proxy Port:"},      {"80a", "443", "Proxy Port:"},
                {"70000", "443", "Proxy Port:"}, {"8080", "", "Port:"},
                {"8080", "https", "Port:"},      {"8080", "-5", "Port:"}};
    for (const auto& row : rows) {
        auto& prompts = test::InstallScriptedPrompts();
        test::Store("Timeout", "30000");
        test::Store("Proxy", "old.lan");
        const Settings before = test::StoredSettings();
        ConnectWindow w;
        w.open();
        w.timeout()->setCurrentText("240 seconds");
        w.check("CheckBox1")->setChecked(true);
        w.check("ckauthentication")->setChecked(true);
        w.edit("EditProxy")->setText("new.lan");
        w.edit("EditProxyPort")->setText(row.proxyPort);
        w.edit("txtPort")->setText(row.authPort);
        w.press("rbtnOkay");

        const QStringList errors = prompts.takeErrors();
        ASSERT_EQ(errors.size(), 1) << row.proxyPort << " / " << row.authPort;
        EXPECT_TRUE(errors[0].startsWith(row.errorStart)) << errors[0].toStdString();
        EXPECT_EQ(test::StoredSettings(), before) << row.proxyPort << " / " << row.authPort;
        EXPECT_TRUE(w.window->isVisible());

        // Mended, the same Okay stores and closes.
        w.edit("EditProxyPort")->setText("8080");
        w.edit("txtPort")->setText("443");
        w.press("rbtnOkay");
        EXPECT_FALSE(w.window->isVisible());
        EXPECT_EQ(test::StoredSettings().value("Timeout"), "240000");
        EXPECT_EQ(test::StoredSettings().value("Proxy"), "new.lan");
    }
}

// Okay turns lime and Cancel red under the mouse, and back when it leaves.
TEST(ConnectPrefWindow, ButtonsLightUpUnderTheMouse) {
    ConnectWindow w;
    w.open();
    for (const auto& [name, face] :
         {std::pair{"rbtnOkay", "lime"}, std::pair{"rbtnCancel", "red"}}) {
        QPushButton* button = w.window->findChild<QPushButton*>(name);
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(button, &enter);
        EXPECT_EQ(TPrefsWindow::HoverFace(*button), face);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(button, &leave);
        EXPECT_EQ(TPrefsWindow::HoverFace(*button), "");
    }
}

}  // namespace
}  // namespace tw
