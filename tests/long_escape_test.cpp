// An escape sequence of any length is one key: its tail never becomes
// keys that choose a style the caller did not press.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace {

TEST(LongEscapeTest, SequenceTailNeverChoosesAStyle) {
  const std::string kMessage = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks.\r\n";
  struct Case {
    const char* name;
    std::string keys;
  } cases[] = {
      {"CSI with 40 parameter bytes", "Y\x1b[" + std::string(40, '1') + "~"},
      {"CSI with 4000 parameter bytes", "Y\x1b[" + std::string(4000, '2') + "~"},
      {"OSC holding style keys", "Y\x1b]0;12345678AB\x07"},
      {"DCS holding style keys", "Y\x1bP1$r1\x1b\\"},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, c.keys);
    EXPECT_EQ(r.exitCode, 255) << c.name;  // the keys ran out at the menu
    EXPECT_FALSE(PathExists(dir.At("quote.txt"))) << c.name;
  }
}

}  // namespace
