/*
 * Feeds CP437 text with control bytes and color codes to WriteMessageText and looks at the result
 * twice: the captured bytes must hold no foreign control bytes, and the rendered screen must show
 * the right characters and colors. Most tests go through Shown, which starts with a fresh color;
 * the last one shares a single TextColor between calls to follow it from line to line.
 */
#include "screens/message_text.h"

#include <gtest/gtest.h>

#include "screens/screens_testing.h"

namespace {

std::string Shown(std::string_view text, int maxColumns = 80) {
  return CaptureScreen([&] {
    TextColor color;
    WriteMessageText(text, Charset::kCp437, maxColumns, color);
  });
}

TEST(MessageTextTest, ControlBytesBecomePlaceholders) {
  struct Case {
    std::string text;
    const char* shown;
  };
  // A color byte swallows the byte after it, so it becomes "^C" only at the very end of the text.
  // The NUL case passes its length, since the string would otherwise stop before the NUL.
  const Case cases[] = {
      {"plain text", "plain text"},
      {"a\x1b[2Jb", "a^[[2Jb"},
      {"\x1b]0;title\x07", "^[]0;title^G"},
      {"tab\there", "tab^Ihere"},
      {"cr\rlf\nend", "cr^Mlf^Jend"},
      {"bs\x08 del\x7f", "bs^H del^?"},
      {std::string("nul\0", 4), "nul^@"},
      {"mark\x01", "mark^A"},
      {"ends in a code\x03", "ends in a code^C"},
      {"box \xda\xc4\xbf \x82", "box ┌─┐ é"},
  };
  for (const Case& c : cases) {
    std::string output = Shown(c.text);
    EXPECT_EQ(ForeignControlBytes(output), "") << Readable(c.text);
    TerminalModel term = RenderTerminal(output);
    EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
    std::string shown = RowText(term, 1);
    EXPECT_EQ(shown.substr(0, shown.find_last_not_of(' ') + 1), c.shown);
  }
}

TEST(MessageTextTest, PlaceholdersStandOut) {
  // The placeholder covers columns 2 and 3, so column 4 shows whether the text color comes back
  // after it.
  TerminalModel term =
      RenderTerminal(Shown("a\x1b"
                           "b"));
  EXPECT_EQ(CellAt(term, 1, 1).attr, (TermAttr{7, 0, false, false}));
  EXPECT_EQ(CellAt(term, 2, 1).attr, (TermAttr{0, 7, false, false}));
  EXPECT_EQ(CellAt(term, 4, 1).attr, (TermAttr{7, 0, false, false}));
}

TEST(MessageTextTest, ColorCodesBecomeScreenColors) {
  // The literals are split after \x03 because a hex escape would otherwise take in the following
  // digits. The codes use no columns, which puts the letters side by side. "z" is no digit but is
  // still consumed, and gives the same light gray as "0".
  TerminalModel term =
      RenderTerminal(Shown("a\x03"
                           "1b\x03"
                           "4c\x03"
                           "6d\x03"
                           "0e\x03"
                           "zf"));
  EXPECT_EQ(RowText(term, 1).substr(0, 6), "abcdef");
  struct Case {
    int column;
    TermAttr attr;
  };
  const Case cases[] = {{1, {7, 0, false, false}}, {2, {6, 0, true, false}},  {3, {7, 4, true, false}},
                        {4, {1, 0, true, true}},   {5, {7, 0, false, false}}, {6, {7, 0, false, false}}};
  for (const Case& c : cases) EXPECT_EQ(CellAt(term, c.column, 1).attr, c.attr) << "column " << c.column;
}

TEST(MessageTextTest, ColorCodeSwallowsTheByteAfterIt) {
  std::string output = Shown("x\x03\x1by");
  EXPECT_EQ(ForeignControlBytes(output), "");
  EXPECT_EQ(RowText(RenderTerminal(output), 1).substr(0, 2), "xy");
}

TEST(MessageTextTest, LongTextIsCutAtTheWidth) {
  struct Case {
    std::string text;
    int maxColumns;
    int shownColumns;
  };
  const Case cases[] = {
      {std::string(100, 'x'), 80, 80},
      {std::string(79, 'x') + "\x1b", 80, 79},  // a placeholder does not fit in one column
      {"\x03"
       "2" +
           std::string(90, 'y'),
       80, 80},  // codes take no columns
      {std::string(40, 'z'), 10, 10},
  };
  for (const Case& c : cases) {
    TerminalModel term;
    // Starting on row 5 leaves room to notice text that wraps: row 6 must stay blank. With 79
    // columns used, a placeholder would end at 81, so it is dropped whole, not halved.
    FeedTerminal(term, "\x1b[5;1H");
    FeedTerminal(term, Shown(c.text, c.maxColumns));
    std::string row = RowText(term, 5);
    EXPECT_EQ(static_cast<int>(row.find_last_not_of(' ') + 1), c.shownColumns);
    EXPECT_EQ(RowText(term, 6), std::string(80, ' '));
    EXPECT_EQ(term.scrolls, 0);
  }
}

TEST(MessageTextTest, ColorCarriesToTheNextLineEvenFromTheCutPart) {
  std::string output = CaptureScreen([] {
    TextColor color;
    WriteMessageText(
        "short\x03"
        "2",
        Charset::kCp437, 80, color);
    MoveTo(1, 2);
    WriteMessageText("yellow", Charset::kCp437, 80, color);
    MoveTo(1, 3);
    // Only five of the ten letters fit, so the code lies in the part that is cut. It must still be
    // followed, or row 4 would stay yellow instead of turning green.
    WriteMessageText(std::string(10, 'c') +
                         "\x03"
                         "5",
                     Charset::kCp437, 5, color);
    MoveTo(1, 4);
    WriteMessageText("green", Charset::kCp437, 80, color);
  });
  TerminalModel term = RenderTerminal(output);
  EXPECT_EQ(CellAt(term, 1, 2).attr, (TermAttr{3, 0, true, false}));
  EXPECT_EQ(CellAt(term, 1, 4).attr, (TermAttr{2, 0, false, false}));
}

}  // namespace
