#include <gtest/gtest.h>

#include "base/Prompts.h"

namespace tw {
namespace {

// File dialog filters are written as "Name|patterns" pairs and shown in Qt's notation.
TEST(QtFilterFromPairs, ConvertsEveryPair) {
    EXPECT_EQ(QtFilterFromPairs("HTML Documents|*.htm;*.html|All Files|*.*"),
              QStringLiteral("HTML Documents (*.htm *.html);;All Files (*.*)"));
    EXPECT_EQ(QtFilterFromPairs(""), QString());
}

}  // namespace
}  // namespace tw
