#pragma once
// Waiting on a condition in GUI tests. Use it inside EXPECT_TRUE / ASSERT_TRUE, which fail the
// test when the time runs out. Qt's own QTRY_* and QVERIFY report to QtTest, which GoogleTest
// never hears of: a failed one returns from the test body and the test passes, so the test
// sources may not use them (tests/base/test_sources_test.cpp checks).

#include <QTest>

namespace tw::test {

// Waits up to `timeoutMs` (five seconds unless given) for `condition`, handling events
// meanwhile; false when it never held.
template <typename Condition>
bool WaitFor(Condition condition, int timeoutMs = 5000) {
    return QTest::qWaitFor(condition, timeoutMs);
}

}  // namespace tw::test
