/*
 * Checks the exact bytes that the cursor, clearing and colour operations write, and the colour
 * state they leave behind. A table pairs short runs of operations with the sequences expected of
 * them; a helper starts each run from the default state, captures its output in a string and
 * returns it. The colour state is global and outlives the run, so the last test can inspect it
 * after the helper returns.
 */
#include "platform/ansi.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/cp437.h"
#include "platform/output.h"

namespace {

// Runs ops from the start state and returns what they wrote.
std::string Written(const std::function<void()>& ops) {
  std::string out;
  // What a colour operation sends depends on this global. Without the reset, bold left on by one
  // case would suppress the ESC[1m that the next one expects.
  consoleColors = ConsoleColorState{};
  ConsoleCaptureBegin(&out);
  ops();
  ConsoleCaptureEnd();
  return out;
}

struct Case {
  const char* name;
  std::function<void()> ops;
  std::string_view expected;
};

TEST(AnsiTest, OperationsWriteTheirExactSequences) {
  const Case cases[] = {
      {"clear screen", [] { ClearScreen(); }, "␛[2J"_cp},
      {"clear to end of line", [] { ClearToEol(); }, "␛[K"_cp},
      {"move names row first", [] { MoveTo(12, 5); }, "␛[5;12H"_cp},
      {"move to the last cell", [] { MoveTo(80, 25); }, "␛[25;80H"_cp},
      {"move to the title", [] { MoveTo(34, 1); }, "␛[1;34H"_cp},
      {"moves off the screen",
       [] {
         MoveTo(0, 5);
         MoveTo(81, 1);
         MoveTo(1, 0);
         MoveTo(1, 26);
       },
       ""},
      {"right 0, 1, 20",
       [] {
         CursorRight(0);
         CursorRight(1);
         CursorRight(20);
       },
       "␛[C␛[20C"_cp},
      {"down 1 and 255",
       [] {
         CursorDown(1);
         CursorDown(255);
       },
       "␛[B␛[255B"_cp},
      {"left 1 and 2",
       [] {
         CursorLeft(1);
         CursorLeft(2);
       },
       "␛[D␛[2D"_cp},
      {"background 7", [] { SetBackground(7); }, "␛[47m"_cp},
      {"background 8 and up",
       [] {
         SetBackground(8);
         SetBackground(255);
       },
       ""},
      {"foregrounds out of range",
       [] {
         // Accepted values are 0 to 15 and 128 to 143, so 16, 127 and 144 are the nearest misses.
         SetForeground(16);
         SetForeground(127);
         SetForeground(144);
         SetForeground(255);
       },
       ""},
      {"7 first", [] { SetForeground(7); }, "␛[0m␛[40m␛[37m"_cp},
      {"11 after 7",
       [] {
         SetForeground(7);
         SetForeground(11);
       },
       "␛[0m␛[40m␛[37m␛[1m␛[36m"_cp},
      {"14 after 11",
       [] {
         SetForeground(11);
         SetForeground(14);
       },
       "␛[1m␛[36m␛[33m"_cp},
      {"5 after 7",
       [] {
         // A normal colour sends the reset and the background again even when bold is already off.
         SetForeground(7);
         SetForeground(5);
       },
       "␛[0m␛[40m␛[37m␛[0m␛[40m␛[35m"_cp},
      {"140 after 7",
       [] {
         SetForeground(7);
         // 140 is 128 + 12: blink, then bold, then 12 - 8 = 4, the PC's red, which ANSI numbers 1,
         // hence 31.
         SetForeground(140);
       },
       "␛[0m␛[40m␛[37m␛[5m␛[1m␛[31m"_cp},
      {"7 after 140",
       [] {
         SetForeground(140);
         SetForeground(7);
       },
       "␛[5m␛[1m␛[31m␛[0m␛[0m␛[40m␛[37m"_cp},
      {"11 twice",
       [] {
         SetForeground(11);
         SetForeground(11);
       },
       "␛[1m␛[36m␛[36m"_cp},
      {"blue background survives",
       [] {
         SetBackground(1);
         SetForeground(7);
       },
       "␛[44m␛[0m␛[44m␛[37m"_cp},
      {"dark gray", [] { SetForeground(8); }, "␛[1m␛[30m"_cp},
      {"blinking green", [] { SetForeground(130); }, "␛[5m␛[0m␛[5m␛[40m␛[32m"_cp},
      {"reset then 12",
       [] {
         ResetColors();
         SetForeground(12);
       },
       "␛[0m␛[1m␛[31m"_cp},
      {"bright after blink keeps background",
       [] {
         SetBackground(1);
         // Going from 140 to 12 ends only the blink, but the reset that ends it also clears bold
         // and background, so both are sent again.
         SetForeground(140);
         SetForeground(12);
       },
       "␛[44m␛[5m␛[1m␛[31m␛[0m␛[44m␛[1m␛[31m"_cp},
  };
  for (const auto& c : cases) {
    // Both sides are converted so that a failure prints readable text; ESC appears as its glyph, a
    // left arrow.
    EXPECT_EQ(cp437::ToUtf8(Written(c.ops)), cp437::ToUtf8(c.expected)) << c.name;
  }
}

TEST(AnsiTest, ColorStateFollowsWhatWasSent) {
  Written([] {
    SetBackground(3);
    // 130 is 128 + 2, blinking green: the reset within its sequence must not lose the recorded
    // blink or background.
    SetForeground(130);
  });
  EXPECT_TRUE(consoleColors.blinkOn);
  EXPECT_FALSE(consoleColors.brightOn);
  EXPECT_EQ(consoleColors.backgroundColor, 3);
  Written([] {
    SetBackground(3);
    SetBackground(8);
  });
  EXPECT_EQ(consoleColors.backgroundColor, 3);
  Written([] {
    SetForeground(9);
    ResetColors();
  });
  EXPECT_FALSE(consoleColors.brightOn);
}

}  // namespace
