#include "platform/keys.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

// Feeds bytes on a pipe (then closes it, unless keepOpen) as key input.
int FeedKeys(std::string_view bytes, bool keepOpen = false) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  ssize_t written = write(fds[1], bytes.data(), bytes.size());
  (void)written;
  if (!keepOpen) close(fds[1]);
  SetKeyInput(fds[0]);
  return fds[1];
}

std::vector<int> Keys(std::string_view bytes, int count) {
  FeedKeys(bytes, true);
  std::vector<int> keys;
  for (int i = 0; i < count; ++i) keys.push_back(GetKey());
  return keys;
}

using K = std::vector<int>;

TEST(GetKeyTest, ReturnsBytesAndFoldsEscapeSequences) {
  struct Case {
    std::string_view bytes;
    K keys;
  } cases[] = {
      {"aB1", {'a', 'B', '1'}},  // no case folding
      {"\x1b[A"
       "1",
       {0, '1'}},               // an arrow key yields 0 only
      {"\x1b[15~x", {0, 'x'}},  // a function key with parameters
      {"\x1bOPx", {0, 'x'}},    // ESC O and one byte
      {"\x1bx", {27, 'x'}},     // ESC then another key
      {"\x1b\x1b[B"
       "2",
       {27, 0, '2'}},
      {std::string_view("\0;", 2), {0, ';'}},  // a zero byte passes as it is
      {"\r\n\x7f", {'\r', '\n', 127}},
      {"\x1b[1\xE1"
       "x",
       {0, 0xE1, 'x'}},  // a high byte ends a broken sequence
      {"\x1bO\r"
       "x",
       {0, '\r', 'x'}},  // a control after ESC O is a key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(c.bytes, static_cast<int>(c.keys.size())), c.keys) << c.bytes;
  }
}

// A sequence longer than any buffer must not spill over into keys: its
// tail would choose a style the caller never pressed.
TEST(GetKeyTest, ReadsLongSequencesAndControlStringsWhole) {
  const std::string params(40, '1');
  const std::string huge(5000, ';');
  struct Case {
    const char* name;
    std::string bytes;
    K keys;
  } cases[] = {
      {"CSI with 40 parameter bytes", "\x1b[" + params + "~x", {0, 'x'}},
      {"CSI with 5000 parameter bytes", "\x1b[" + huge + "Ax", {0, 'x'}},
      {"OSC ended by BEL", "\x1b]0;" + params + "\a2", {0, '2'}},
      {"OSC ended by ESC \\", "\x1b]0;title\x1b\\3", {0, '3'}},
      {"long DCS", "\x1bP" + huge + "\x1b\\4", {0, '4'}},
      {"OSC that holds digits and letters", "\x1b]1;y1ab\a5", {0, '5'}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(c.bytes, static_cast<int>(c.keys.size())), c.keys) << c.name;
  }
}

TEST(GetKeyTest, LoneEscapeWaitsOnlyBriefly) {
  int writeEnd = FeedKeys("\x1b", true);
  EXPECT_EQ(GetKey(), 27);
  close(writeEnd);
}

TEST(GetKeyDeathTest, CtrlCIsAUserBreak) {
  EXPECT_EXIT(
      {
        FeedKeys("a\x03");
        GetKey();
        GetKey();
      },
      testing::ExitedWithCode(255), "");
}

TEST(GetKeyDeathTest, CtrlCInsideAKeySequenceIsStillABreak) {
  EXPECT_EXIT(
      {
        FeedKeys(
            "\x1bO\x03"
            "a");
        GetKey();
        GetKey();
      },
      testing::ExitedWithCode(255), "");
  EXPECT_EXIT(
      {
        FeedKeys(
            "\x1b[1\x03"
            "a");
        GetKey();
        GetKey();
      },
      testing::ExitedWithCode(255), "");
  const std::string params(100, '1');
  EXPECT_EXIT(
      {
        FeedKeys("\x1b[" + params +
                 "\x03"
                 "a");
        GetKey();
        GetKey();
      },
      testing::ExitedWithCode(255), "");
  EXPECT_EXIT(
      {
        FeedKeys("\x1b]0;" + params +
                 "\x03"
                 "a");
        GetKey();
      },
      testing::ExitedWithCode(255), "");
}

TEST(GetKeyDeathTest, EndOfInputIsAUserBreak) {
  EXPECT_EXIT(
      {
        FeedKeys("a");
        GetKey();
        GetKey();
      },
      testing::ExitedWithCode(255), "");
}

TEST(GetKeyDeathTest, EscapeAtTheEndIsAKeyThenTheEnd) {
  EXPECT_EXIT(
      {
        FeedKeys("\x1b");
        if (GetKey() != 27) _exit(1);
        GetKey();
      },
      testing::ExitedWithCode(255), "");
}

}  // namespace
