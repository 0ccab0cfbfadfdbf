#pragma once
// Waiting on a condition in GUI tests. Use it inside EXPECT_TRUE / ASSERT_TRUE: Qt's own
// QTRY_VERIFY reports to QtTest, which GoogleTest never hears of, so a failed QTRY_VERIFY
// would let the test pass.

#include <QTest>

namespace tw::test {

// Waits up to five seconds for `condition`, handling events meanwhile.
template <typename Condition>
bool WaitFor(Condition condition) {
    return QTest::qWaitFor(condition, 5000);
}

}  // namespace tw::test
