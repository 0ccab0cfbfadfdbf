// The editor's text reaches a screen reader whenever assistive technology is active, however
// the start-up race between the window and the accessibility bus turns out: active before the
// view exists, or switched on after the view was shown and had a plain accessible object.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>

#include <memory>
#include <optional>

#include "tests/workspace/adapter_fixture.h"

namespace tw::test {
namespace {

const QString kPage = QStringLiteral("<P>Hello</P>\nsecond line");

// Every test starts and ends with assistive technology off, as a fresh program does.
class AdapterAccessibility : public ::testing::Test {
  protected:
    void TearDown() override { QAccessible::setActive(false); }
};

// The text a screen reader gets from the view, or nothing without a text interface.
std::optional<QString> ReadAloud(QWidget* view) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view);
    if (!iface || !iface->textInterface()) {
        return std::nullopt;
    }
    QAccessibleTextInterface* text = iface->textInterface();
    return text->text(0, text->characterCount());
}

// Assistive technology already active when the view is made: QScintilla's object at once.
// (The platform announces the switch as QAccessible::setActive does; the program's first
// view, here a throwaway one, sets up the listening.)
TEST_F(AdapterAccessibility, ActiveBeforeTheViewExists) {
    std::make_unique<TDCMemo>().reset();
    QAccessible::setActive(true);
    AdapterWindow w;
    Put(*w.shown, kPage + "|");
    EXPECT_EQ(ReadAloud(w.view), kPage);
}

// Switched on after the view was shown with its plain object (a screen reader started after
// the program, or the bus answering late): the plain object is dropped and the text is read.
TEST_F(AdapterAccessibility, ActivatedAfterTheViewWasShown) {
    ASSERT_FALSE(QAccessible::isActive());
    AdapterWindow w;
    Put(*w.shown, kPage + "|");
    QCoreApplication::processEvents();
    QAccessibleInterface* plain = QAccessible::queryAccessibleInterface(w.view);
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(plain->textInterface(), nullptr);

    QAccessible::setActive(true);
    EXPECT_EQ(ReadAloud(w.view), kPage);

    // A view made later gets the full object too.
    AdapterWindow second;
    Put(*second.shown, QStringLiteral("other|"));
    EXPECT_EQ(ReadAloud(second.view), QStringLiteral("other"));
}

// Switching off again keeps the full object: nothing a screen reader holds goes away.
TEST_F(AdapterAccessibility, DeactivationKeepsTheTextInterface) {
    AdapterWindow w;
    Put(*w.shown, kPage + "|");
    QAccessible::setActive(true);
    ASSERT_EQ(ReadAloud(w.view), kPage);
    QAccessible::setActive(false);
    EXPECT_EQ(ReadAloud(w.view), kPage);
}

}  // namespace
}  // namespace tw::test
