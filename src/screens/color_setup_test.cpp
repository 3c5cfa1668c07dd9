/*
 * Drives the color setup screen with scripted keys and checks the drawing, the digits left in
 * memory and the key that is read next. The screen clears itself on closing, so tests that look at
 * cells cut the output at its last clear sequence. RunSetup works on the shared test
 * configuration, which keeps stepped digits after a run; tests that run it again with other keys
 * reset it first where the starting digits matter.
 */
#include "screens/color_setup.h"

#include <gtest/gtest.h>

#include "config/test_settings.h"
#include "screens/sample_color.h"
#include "screens/screens_testing.h"

namespace {

void RunSetup() { RunColorSetup(TestConfiguration().colors, TestConfigFile().path); }

// Resets on both sides, since these tests change a configuration that outlives the fixture.
class ColorSetupTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestConfiguration(); }
  void TearDown() override { ResetTestConfiguration(); }
};

TEST_F(ColorSetupTest, KeySequencesMatchGoldens) {
  ExpectGolden(CaptureScreen(RunSetup, "1234x␛"_cp), "setup_each_key_then_esc.bin");
  // The first run left all four digits one step further on, and the second golden starts from the
  // defaults.
  ResetTestConfiguration();
  ExpectGolden(CaptureScreen(RunSetup, "22222222d3a"), "setup_cycle_default_abort.bin");
}

TEST_F(ColorSetupTest, ScreenLayout) {
  std::string output = CaptureScreen(RunSetup, "A");
  // Everything before the closing clear.
  TerminalModel term = RenderTerminal(output.substr(0, output.rfind("␛[2J"_cp)));
  EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
  struct Case {
    int first, last, row;
    const char* text;
  };
  // Columns are inclusive, so a text is last - first + 1 cells long: 15 to 45 holds 31. The digits
  // in parentheses are the defaults 4, 7, 0 and 1.
  const Case cases[] = {
      {15, 45, 2, "┌─────────── Message Header (4)"},
      {15, 15, 3, "▼"},
      {8, 24, 4, "From: Ada Orr #1▄"},
      {33, 54, 4, "┌─────────── Frame (7)"},
      {64, 71, 4, "To: ALL▄"},
      {9, 24, 5, "▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀▀"},
      {33, 33, 5, "▼"},
      {4, 6, 7, "│o│"},
      {20, 61, 7, "CiteMaker! Quote Style Color Configuration"},
      {73, 76, 7, "│o│█"},
      {4, 24, 8, "└─┴───────────────▲──"},
      {43, 61, 8, "[ CiteMaker! 2.3 ]─"},
      {70, 76, 8, "───┴─┘█"},
      {1, 8, 9, "      ▀▀"},
      {22, 22, 9, "│"},
      {46, 46, 9, "▲"},
      {22, 41, 10, "└─────────── Text (0"},
      {46, 76, 10, "└─────────── CiteMaker! Tag (1)"},
      {33, 50, 15, "[1] Message Header"},
      {33, 48, 22, "[S] Save Changes"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellsText(term, c.first, c.last, c.row), c.text) << "row " << c.row;
  }
  EXPECT_EQ(RowText(term, 19), std::string(80, ' '));
  // The frame's shadow ends in column 76, one past the frame's right edge.
  EXPECT_EQ(CellAt(term, 77, 9).ch, ' ');
}

// Which screen color each digit gives its sample (ANSI order: 1 red,
// 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white).
TEST_F(ColorSetupTest, SampleColorOfEachDigit) {
  struct Case {
    char digit;
    TermAttr attr;
  };
  // The last two rows lie outside 0 to 7 and must look like digit 0.
  const Case cases[] = {
      {'0', {7, 0, false, false}}, {'1', {6, 0, true, false}},  {'2', {3, 0, true, false}}, {'3', {5, 0, false, false}},
      {'4', {7, 4, true, false}},  {'5', {2, 0, false, false}}, {'6', {1, 0, true, true}},  {'7', {4, 0, true, false}},
      {'9', {7, 0, false, false}}, {'A', {7, 0, false, false}},
  };
  for (const Case& c : cases) {
    std::string output = CaptureScreen([&] {
      SetForeground(7);
      // A background that no case expects, so a digit that failed to set its own would show up.
      SetBackground(3);
      ApplySampleColor(c.digit);
      ConsoleWrite("X");
    });
    EXPECT_EQ(CellAt(RenderTerminal(output), 1, 1).attr, c.attr) << "digit " << c.digit;
  }
}

TEST_F(ColorSetupTest, NextColorDigit) {
  struct Case {
    char from, to;
  };
  // Bytes below '7' go up by one even when they are no digits, as '/' (47) becomes '0' (48); '7'
  // and above become '0'. The byte 0xff belongs to the upper group, though it is negative where
  // char is signed.
  const Case cases[] = {{'0', '1'},    {'6', '7'}, {'7', '0'}, {'8', '0'},  {'z', '0'},
                        {'\xff', '0'}, {'/', '0'}, {' ', '!'}, {'\0', '\1'}};
  for (const Case& c : cases) {
    char digit = c.from;
    NextColorDigit(digit);
    // The inner cast keeps a byte such as 0xff from being printed as a negative number.
    EXPECT_EQ(digit, c.to) << "from byte " << static_cast<int>(static_cast<unsigned char>(c.from));
  }
}

TEST_F(ColorSetupTest, KeysChangeTheDigitsInMemory) {
  struct Case {
    const char* keys;
    ColorSet expected;
  };
  // Expected digits are in the order header, frame, text, tag. In "3334a" the text goes from 0 to
  // 3 and the tag from 1 to 2.
  const Case cases[] = {
      {"1A", {'5', '7', '0', '1'}},    {"22222222a", {'4', '7', '0', '1'}},  // eight presses come round again
      {"2a", {'4', '0', '0', '1'}},                                          // 7 is followed by 0
      {"3334a", {'4', '7', '3', '2'}}, {"1234d\x1b", {'4', '7', '0', '1'}}, {"xyz?1a", {'5', '7', '0', '1'}},
  };
  for (const Case& c : cases) {
    ResetTestConfiguration();
    CaptureScreen(RunSetup, c.keys);
    // The four digits are joined into one string, so a failure prints them together.
    EXPECT_EQ(std::string({TestConfiguration().colors.headerColor, TestConfiguration().colors.frameColor,
                           TestConfiguration().colors.textColor, TestConfiguration().colors.tagColor}),
              std::string({c.expected.headerColor, c.expected.frameColor, c.expected.textColor, c.expected.tagColor}))
        << "keys " << c.keys;
  }
}

TEST_F(ColorSetupTest, OtherKeysDrawNothing) {
  std::string plain = CaptureScreen(RunSetup, "a");
  // The literal is split because a hex escape takes every hex digit that follows, and the a would
  // become part of \x7f.
  std::string withOthers = CaptureScreen(RunSetup,
                                         "xq9 5\r\x7f"
                                         "a");
  EXPECT_EQ(Readable(withOthers), Readable(plain));
}

// The leading 1 shows that a stepping key keeps the screen open. The closing key must be the last
// one taken, so X comes next.
TEST_F(ColorSetupTest, ScreenClosesOnAOrEscOnly) {
  EXPECT_EQ(KeyAfter(RunSetup, "1aXY"), 'X');
  EXPECT_EQ(KeyAfter(RunSetup, "1AXY"), 'X');
  EXPECT_EQ(KeyAfter(RunSetup, "1\x1bXY"), 'X');
}

TEST_F(ColorSetupTest, RedrawTouchesOnlyItsArea) {
  std::string output = CaptureScreen(RunSetup, "3a");
  std::size_t drawn = output.find("[S] Save Changes"_cp);
  std::string before = output.substr(0, output.rfind("␛[2J"_cp));
  // The last key label is 16 bytes long, so this cut holds the finished first drawing and nothing
  // from the key 3.
  TerminalModel first = RenderTerminal(output.substr(0, drawn + 16));
  TerminalModel after = RenderTerminal(before);
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The text sample in columns 7 to 72 of row 7 and its digit are the 67 cells that key 3 may
      // change.
      bool inText = (row == 7 && column >= 7 && column <= 72) || (row == 10 && column == 41);
      if (inText) continue;
      // ASSERT ends the test at the first differing cell instead of reporting up to 2000 of them.
      ASSERT_EQ(CellAt(after, column, row), CellAt(first, column, row)) << "column " << column << ", row " << row;
    }
  }
  EXPECT_EQ(CellAt(after, 41, 10).ch, '1');
  EXPECT_EQ(CellAt(after, 20, 7).attr, (TermAttr{6, 0, true, false}));
}

TEST_F(ColorSetupTest, DigitOutsideTheRangeIsShownAndDrawnAsZero) {
  TestConfiguration().colors.textColor = 'x';
  std::string output = CaptureScreen(RunSetup, "a");
  TerminalModel term = RenderTerminal(output.substr(0, output.rfind("␛[2J"_cp)));
  // The label shows the stored byte as it is, while the sample falls back to the color of digit 0.
  EXPECT_EQ(CellAt(term, 41, 10).ch, 'x');
  EXPECT_EQ(CellAt(term, 20, 7).attr, (TermAttr{7, 0, false, false}));
}

// A digit that is a control byte (a short or damaged CITEMAKR.CFG) shows
// as the first column of its placeholder, and nothing raw is sent.
TEST_F(ColorSetupTest, ControlByteDigitsAreDrawnAsPlaceholders) {
  const char digits[] = {'\0', '\x1b', '\x1a', '\x7f'};
  for (char digit : digits) {
    TestConfiguration().colors.headerColor = digit;
    TestConfiguration().colors.tagColor = digit;
    // Key 1 steps the header digit, so its label is drawn for a second byte too: 0 becomes 1, 27
    // becomes 28, 26 becomes 27 and 127 becomes '0'. None of these is 30 or 31, so dropping the
    // arrows from the report below hides no digit.
    std::string output = CaptureScreen(RunSetup, "1a");
    std::string foreign = ForeignControlBytes(output);
    for (const char* glyph : {"byte 30 ", "byte 31 "}) {  // the screen's own ▲ and ▼
      for (std::size_t at = foreign.find(glyph); at != std::string::npos; at = foreign.find(glyph)) {
        // The + 1 takes the newline along, so the whole entry goes and the search continues at the
        // same position.
        foreign.erase(at, foreign.find('\n', at) + 1 - at);
      }
    }
    EXPECT_EQ(foreign, "") << static_cast<int>(digit);
    TerminalModel term = RenderTerminal(output.substr(0, output.rfind("␛[2J"_cp)));
    EXPECT_EQ(CellAt(term, 75, 10).ch, '^') << static_cast<int>(digit);
    EXPECT_EQ(CellAt(term, 75, 10).attr.bg, 7) << static_cast<int>(digit);
    // The parentheses on both sides must match, which shows that the placeholder's color ends with
    // its one column.
    EXPECT_EQ(CellAt(term, 76, 10).attr, CellAt(term, 74, 10).attr) << static_cast<int>(digit);
  }
}

}  // namespace
