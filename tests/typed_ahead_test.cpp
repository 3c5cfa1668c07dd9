// Keys that the caller types after the one that ends the run belong to the
// program the BBS starts next (the message editor): they must stay unread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"

namespace {

TEST(TypedAheadTest, KeysAfterTheLastOneTakenAreLeftForTheEditor) {
  struct Case {
    const char* name;
    std::string keys;
    std::string left;
  } cases[] = {
      {"after a style key", "y1Dear John,\r", "Dear John,\r"},
      {"after N", "nHello\r", "Hello\r"},
      {"after ESC at the menu and its gap", "y\x1b", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks.\r\n");
    WriteFileBytes(dir.At("keys"), c.keys);
    // Both programs share one open standard input, as the BBS's editor
    // shares the caller's terminal with us.
    std::string command =
        "cd '" + dir.path + "' && ('" + CiteMakerBinary() + "' msg.txt quote.txt >/dev/null; cat > left) < keys";
    ASSERT_EQ(std::system(command.c_str()), 0) << c.name;
    EXPECT_EQ(ReadFileBytes(dir.At("left")), c.left) << c.name;
  }
}

}  // namespace
