/*
 * Runs the pager and the mode switch over captured output and keys from a pipe. Page sends lines
 * through ShowPreviewLine and then FinishPreview, and RenderTerminal turns the bytes written into
 * a model of the screen whose cells, colors and cursor are compared. Where the number of keys read
 * matters, KeyAfter reads one more key once the pager is done, and the key it gets tells how many
 * were taken. The mode tests share a session from their fixture, whose previewMode carries the
 * state between StartPreview and EndPreview.
 */
#include "screens/preview.h"

#include <gtest/gtest.h>

#include "quote/output/test_run.h"
#include "screens/preview_pager.h"
#include "screens/screens_testing.h"

namespace {

std::vector<std::string> QuoteLines(int count) {
  std::vector<std::string> lines;
  for (int i = 1; i <= count; ++i)
    lines.push_back(
        "\x03"
        "7\xb3\x03"
        "0 quote line " +
        std::to_string(i));
  return lines;
}

// Feeds lines to a pager as the quote job would, then ends it.
std::string Page(const std::vector<std::string>& lines, std::string_view keys) {
  return CaptureScreen(
      [&] {
        PreviewPager pager;
        // The result can be ignored: once ESC has set pager.stopped, later calls return before
        // they draw or read a key, and so does FinishPreview.
        for (const std::string& line : lines) ShowPreviewLine(pager, line);
        FinishPreview(pager);
      },
      keys);
}

// Preview shows a run of color codes as at most one color change: its
// output follows the text shown, not the number of codes.
TEST(PreviewPagerTest, RunsOfColorCodesSendOnlyTheChange) {
  std::string codes;
  for (int i = 0; i < 10000; ++i)
    codes += i % 2 == 0 ? "\x03"
                          "5"
                        : "\x03"
                          "6";
  // The yardstick is the screen for one character in the starting color. Codes without text may
  // add nothing to it, nor may a run that ends on that same color; text left in color 6 gets 32
  // bytes for its change.
  const std::string plain = Page({"x"}, "k");
  struct Case {
    const char* name;
    std::string line;
    std::size_t extraBytes;  // at most this much more than the plain line's screen
  } cases[] = {
      {"20 KB of codes and no text", codes, 0},
      {"20 KB of codes before the text", codes + "x", 32},
      {"codes that put back the color in force",
       "\x03"
       "7" +
           codes +
           "\x03"
           "0x",
       0},
  };
  for (const Case& c : cases) {
    std::string output = Page({c.line}, "k");
    EXPECT_LE(output.size(), plain.size() + c.extraBytes) << c.name;
  }
  // What is shown is still in the last code's color.
  TerminalModel term = RenderTerminal(Page({"a\x03"
                                            "1\x03"
                                            "5b" +
                                            codes +
                                            "\x03"
                                            "7c"},
                                           "k"));
  EXPECT_EQ(CellsText(term, 1, 3, 2), "abc");
  // b must show the 5 and not the 1 just before it; c must show the 7 and not the 6 that ends the
  // long run. ApplySampleColor turns 5 into foreground 2, and 7 into 9, which the model reports as
  // a bright 4.
  EXPECT_EQ(CellAt(term, 2, 2).attr, (TermAttr{2, 0, false, false}));
  EXPECT_EQ(CellAt(term, 3, 2).attr, (TermAttr{4, 0, true, false}));
}

// A frame wider than the screen (--width past it): a line cut at the edge
// shows its first 79 columns and "»"; a line that fits, or any line of a
// frame that fits the screen, shows as it always has.
TEST(PreviewPagerTest, ALineCutAtTheEdgeOfAWideFrameEndsInAMark) {
  // Shows 101 columns: 2 of frame and blank, 76 w, xyz and 20 r. In a frame of 105 the cut keeps
  // 79 columns, up to the x, and "»" takes the 80th. A frame of 73 gets no mark, so the row ends
  // in "xy".
  const std::string wide =
      "\x03"
      "7\xb3\x03"
      "0 " +
      std::string(76, 'w') + "xyz" + std::string(20, 'r');
  const std::string eighty(80, 'e');
  struct Case {
    long frameColumns;
    std::string line;
    std::string row;
  } cases[] = {
      {105, wide, "│ " + std::string(76, 'w') + "x»"},
      {105, eighty, eighty},
      {73, wide, "│ " + std::string(76, 'w') + "xy"},
  };
  for (const Case& c : cases) {
    std::string output = CaptureScreen(
        [&] {
          PreviewPager pager;
          pager.frameColumns = c.frameColumns;
          ShowPreviewLine(pager, c.line);
          FinishPreview(pager);
        },
        "k");
    EXPECT_EQ(RowText(RenderTerminal(output), 2), c.row) << c.frameColumns;
  }
}

// Five lines fill rows 2 to 6. In the key check, k answers the end notice and X must come next:
// one wait too many would leave Y, one too few would leave k.
TEST(PreviewPagerTest, ShortQuoteFitsOneScreenful) {
  std::string output = Page(QuoteLines(5), "k");
  TerminalModel term = RenderTerminal(output);
  EXPECT_EQ(CellsText(term, 1, 15, 2), "│ quote line 1 ");
  EXPECT_EQ(CellsText(term, 1, 15, 6), "│ quote line 5 ");
  EXPECT_EQ(RowText(term, 7), std::string(80, ' '));
  EXPECT_NE(RowText(term, 23).find("End of the preview"), std::string::npos) << ScreenText(term);
  EXPECT_EQ(KeyAfter(
                [] {
                  PreviewPager pager;
                  ShowPreviewLine(pager, "one");
                  FinishPreview(pager);
                },
                "kXY"),
            'X');
}

TEST(PreviewPagerTest, LongQuoteGoesAScreenfulAtATime) {
  std::string output = Page(QuoteLines(30), "kk");
  std::string prompt = "or ESC to stop.";
  std::string firstScreen = output.substr(0, output.find(prompt) + prompt.size());
  TerminalModel first = RenderTerminal(firstScreen);
  EXPECT_EQ(CellsText(first, 1, 15, 2), "│ quote line 1 ");
  EXPECT_EQ(CellsText(first, 1, 16, 22), "│ quote line 21 ");
  EXPECT_NE(RowText(first, 23).find("press a key to go on, or ESC to stop"), std::string::npos) << ScreenText(first);
  TerminalModel last = RenderTerminal(output);
  EXPECT_EQ(CellsText(last, 1, 16, 2), "│ quote line 22 ");
  EXPECT_EQ(CellsText(last, 1, 16, 10), "│ quote line 30 ");
  EXPECT_EQ(RowText(last, 11), std::string(80, ' '));
  EXPECT_EQ(RowText(last, 22), std::string(80, ' '));
  EXPECT_EQ(last.scrolls, 0);
  EXPECT_EQ(KeyAfter(
                [] {
                  PreviewPager pager;
                  for (const std::string& line : QuoteLines(22)) ShowPreviewLine(pager, line);
                  FinishPreview(pager);
                },
                "kkXY"),
            'X');
}

// Screenfuls of 21, 21 and 8 lines need two page turns and the end key. The first turn takes the
// CR; the second skips the LF because afterCr is set, and takes the next CR; the end notice skips
// the last LF and takes k. Without the skip, the first LF would turn the second page.
TEST(PreviewPagerTest, CrLfTurnsOnePage) {
  EXPECT_EQ(KeyAfter(
                [] {
                  PreviewPager pager;
                  for (const std::string& line : QuoteLines(50)) ShowPreviewLine(pager, line);
                  FinishPreview(pager);
                },
                "\r\n\r\nkXY"),
            'X');
}

TEST(PreviewPagerTest, BarNoticeInTheBarColors) {
  QuoteSession session;
  session.run = TestRunNow();
  std::string output = CaptureScreen(
      [&] {
        DrawMenuScreen(session);
        PreviewPager pager;
        ShowPreviewLine(pager, "line");
        FinishPreview(pager);
      },
      "k");
  std::string notice = "what the quote will look like.";
  TerminalModel first = RenderTerminal(output.substr(0, output.find(notice) + notice.size()));
  TerminalModel last = RenderTerminal(output);
  for (const TerminalModel* term : {&first, &last}) {
    EXPECT_EQ(CellAt(*term, 17, 23).attr, (TermAttr{4, 7, false, false})) << ScreenText(*term);
    EXPECT_EQ(CellAt(*term, 80, 23).attr.bg, 7);
  }
  EXPECT_EQ(CellAt(last, 1, 2).attr, (TermAttr{7, 0, false, false}));
}

TEST(PreviewPagerTest, EscStopsAndDropsTheRest) {
  std::string output;
  unsigned char next = KeyAfter(
      [&] {
        // KeyAfter gives back just the key, so the lambda starts a capture of its own to have the
        // output too.
        ConsoleCaptureBegin(&output);
        PreviewPager pager;
        for (const std::string& line : QuoteLines(50)) ShowPreviewLine(pager, line);
        FinishPreview(pager);
      },
      "\x1bXY");
  EXPECT_EQ(next, 'X');  // no key is waited for after ESC
  EXPECT_EQ(output.find("quote line 22"), std::string::npos);
}

TEST(PreviewPagerTest, QuoteColorsAndUnsafeBytes) {
  std::string output = Page({"\x03"
                             "4Header\x03"
                             "1 tag",
                             "ESC \x1b[2J and \x1b]0;x\x07 OSC", std::string(120, '-')},
                            "k");
  EXPECT_EQ(ForeignControlBytes(output), "");
  // ForeignControlBytes accepts this sequence, since it has the form of the program's own, so the
  // quote's copy is searched for together with the text after it.
  EXPECT_EQ(output.find("\x1b[2J and"), std::string::npos);
  EXPECT_EQ(output.find("\x1b]0;"), std::string::npos);
  TerminalModel term = RenderTerminal(output);
  EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
  EXPECT_EQ(CellAt(term, 1, 2).attr, (TermAttr{7, 4, true, false}));
  EXPECT_EQ(CellAt(term, 8, 2).attr, (TermAttr{6, 0, true, false}));
  EXPECT_EQ(CellsText(term, 1, 12, 3), "ESC ^[[2J an");
  EXPECT_EQ(RowText(term, 4), std::string(80, '-'));
  EXPECT_EQ(RowText(term, 5), std::string(80, ' '));
  EXPECT_EQ(term.scrolls, 0);
}

// An initials style's lines may be wider than the screen: each goes on,
// in its color, on the next row, and a full screen waits for a key even
// inside a line.
TEST(PreviewPagerTest, WholeLinesGoOnOnTheNextRow) {
  // The prefix takes 5 columns and the color code none, so row 2 has room for 75 of the 150 w; the
  // other 75 and "end" make 78 columns on row 3.
  std::string wide =
      " JD> \x03"
      "2" +
      std::string(150, 'w') + "end";
  std::string output = CaptureScreen(
      [&] {
        PreviewPager pager;
        pager.wholeLines = true;
        ShowPreviewLine(pager, wide);
        ShowPreviewLine(pager, "next");
        FinishPreview(pager);
      },
      "k");
  TerminalModel term = RenderTerminal(output);
  EXPECT_EQ(RowText(term, 2), " JD> " + std::string(75, 'w')) << ScreenText(term);
  EXPECT_EQ(CellsText(term, 1, 78, 3), std::string(75, 'w') + "end");
  EXPECT_EQ(CellAt(term, 1, 3).attr, CellAt(term, 6, 2).attr);
  EXPECT_EQ(CellsText(term, 1, 4, 4), "next");
  std::string many = CaptureScreen(
      [&] {
        PreviewPager pager;
        pager.wholeLines = true;
        // 2404 columns take 31 rows: 21 fill the first screen, a key is read in the middle of the
        // line, and the other 10 go to rows 2 to 11, with LAST on the final one.
        ShowPreviewLine(pager, std::string(80 * 30, 'x') + "LAST");
        FinishPreview(pager);
      },
      "kk");
  TerminalModel last = RenderTerminal(many);
  EXPECT_EQ(CellsText(last, 1, 4, 11), "LAST") << ScreenText(last);
  EXPECT_EQ(last.scrolls, 0);
}

class PreviewModeTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestConfiguration(); }
  QuoteSession session = TestSession();
};

TEST_F(PreviewModeTest, StartShowsTheMarks) {
  std::string output = CaptureScreen([&] {
    DrawMenuScreen(session);
    StartPreview(session);
  });
  EXPECT_TRUE(session.previewMode);
  TerminalModel term = RenderTerminal(output);
  EXPECT_EQ(CellsText(term, 21, 37, 18), "EXIT Preview Mode");
  for (int column = 48; column <= 59; ++column) {
    EXPECT_EQ(CellAt(term, column, 12).attr, (TermAttr{7, 7, false, false})) << column;
  }
  EXPECT_EQ(CellAt(term, 61, 12).ch, CellAt(term, 61, 11).ch);  // the border stays
  EXPECT_EQ(term.column, 46);
  EXPECT_EQ(term.row, 19);
  // A character added to the output takes the color StartPreview left in force, so this shows how
  // a key echoed at the cursor would look.
  EXPECT_EQ(CellAt(RenderTerminal(output + "1"), 46, 19).attr, (TermAttr{7, 7, true, false}));
}

TEST_F(PreviewModeTest, SecondPChangesNothing) {
  session.previewMode = true;
  EXPECT_EQ(CaptureScreen([&] { StartPreview(session); }), "");
  EXPECT_TRUE(session.previewMode);
}

TEST_F(PreviewModeTest, EndPutsTheMenuBack) {
  TerminalModel menu = MenuScreenOf(session);
  std::string output = CaptureScreen([&] {
    DrawMenuScreen(session);
    StartPreview(session);
    EndPreview(session);
  });
  EXPECT_FALSE(session.previewMode);
  ExpectSameScreen(RenderTerminal(output), menu);
}

}  // namespace
