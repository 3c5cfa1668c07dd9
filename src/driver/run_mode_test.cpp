/*
 * Runs a table of argument lists through ChooseRunMode and compares the mode and both paths, so a
 * path filled in for a mode that has no use for it fails too.
 */
#include "driver/run_mode.h"

#include <gtest/gtest.h>

namespace {

using P = std::vector<std::string>;

TEST(RunModeTest, CommandLineDecidesTheMode) {
  struct Case {
    P params;
    RunMode mode;
    // Empty where the mode must leave the path unset, as in check mode.
    std::string messagePath;
    std::string quotePath;
  } cases[] = {
      {{}, RunMode::kUsageError, "", ""},
      {{"/S"}, RunMode::kSetup, "", ""},
      {{"/s"}, RunMode::kSetup, "", ""},
      {{"/C"}, RunMode::kUsageError, "", ""},
      {{"x"}, RunMode::kUsageError, "", ""},
      {{"quote.txt", "/C"}, RunMode::kCheck, "", "quote.txt"},
      {{"quote.txt", "/c"}, RunMode::kCheck, "", "quote.txt"},
      {{"/c", "quote.txt"}, RunMode::kCheck, "", "quote.txt"},
      {{"/C", "/C"}, RunMode::kCheck, "", "/C"},
      {{"/S", "quote.txt"}, RunMode::kQuote, "/S", "quote.txt"},
      {{"msg.txt", "quote.txt", "/C"}, RunMode::kQuote, "msg.txt", "quote.txt"},
      {{"msg.txt", "quote.txt", "extra"}, RunMode::kQuote, "msg.txt", "quote.txt"},
      // Paths are used whole: no DOS-length cut, blanks kept.
      {{std::string(100, 'm'), "my quote.txt"}, RunMode::kQuote, std::string(100, 'm'), "my quote.txt"},
  };
  for (const auto& c : cases) {
    RunChoice choice = ChooseRunMode(c.params);
    // The arguments are printed only when the mode differs; a row wrong in its paths alone shows
    // just the strings. A failed row does not stop the later ones.
    EXPECT_EQ(choice.mode, c.mode) << testing::PrintToString(c.params);
    EXPECT_EQ(choice.messagePath, c.messagePath);
    EXPECT_EQ(choice.quotePath, c.quotePath);
  }
}

}  // namespace
