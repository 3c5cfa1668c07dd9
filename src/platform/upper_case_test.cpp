/*
 * Checks both edges of the letter range: '`' and '{' lie just outside a to z.
 */
#include "platform/upper_case.h"

#include <gtest/gtest.h>

namespace {

TEST(UpperCaseTest, OnlyAsciiLettersChange) {
  EXPECT_EQ(UpperCase("/c"), "/C");
  EXPECT_EQ(UpperCase(""), "");
  EXPECT_EQ(UpperCase("a1z{`@\x84\xE1"), "A1Z{`@\x84\xE1");
  std::string long255(255, 'q');
  EXPECT_EQ(UpperCase(long255), std::string(255, 'Q'));
}

}  // namespace
