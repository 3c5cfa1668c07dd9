/*
 * Encodes characters from one to four bytes into one growing string, checked whole.
 */
#include "platform/utf8_char.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(AppendUtf8Char, WritesEveryLengthOfSequence) {
  std::string out;
  // Includes both sides of each length change: U+07FF takes two bytes, U+0800 three.
  for (char32_t c : {U'A', U'\u007f', U'\u0080', U'é', U'\u07ff', U'\u0800', U'€', U'\uffff', U'\U00010000',
                     U'\U0001F600', U'\U0010FFFF'}) {
    AppendUtf8Char(out, c);
  }
  EXPECT_EQ(out, "A\x7f\u0080é\u07ff\u0800€\uffff\U00010000\U0001F600\U0010FFFF");
}

}  // namespace
