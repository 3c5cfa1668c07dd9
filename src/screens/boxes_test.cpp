/*
 * Checks the two boxes by running them against captured output and scripted keys. CaptureScreen
 * collects what is sent, RenderTerminal turns it into a grid of cells, and the tests compare
 * cells, rows or whole screens. Because a box erases itself before it returns, tests that look at
 * the box cut the output at the first clearing move of the restore.
 */
#include "screens/boxes.h"

#include <gtest/gtest.h>

#include "quote/output/test_run.h"
#include "screens/menu.h"
#include "screens/preview.h"
#include "screens/screens_testing.h"

namespace {

// GoogleTest builds a new fixture for every test, so a session changed in one test is not seen by
// the next.
class BoxesTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestConfiguration(); }
  QuoteSession session = TestSession();
};

TEST_F(BoxesTest, BoxesAndTheirRestoreMatchGoldens) {
  ExpectGolden(CaptureScreen([&] { ShowInformation(session); }, "x"), "information_box.bin");
  ExpectGolden(CaptureScreen([&] { ShowHelp(session); }, "x"), "help_box.bin");
  // Preview Mode takes another path through RestoreMenu, which hides the P label and changes the
  // ESC label.
  session.previewMode = true;
  session.lineRange = {3, 17};
  ExpectGolden(CaptureScreen([&] { ShowInformation(session); }, "x"), "information_box_preview.bin");
}

TEST_F(BoxesTest, BoxesStandInColumns13To68) {
  struct Case {
    const char* name;
    void (*show)(const QuoteSession&);
    int firstRow, lastRow;
    const char* title;
  };
  // The rows are those of the top and bottom borders. Help, for example, has its heading in row 5,
  // fourteen rows below it and its bottom border in row 20.
  const Case cases[] = {
      {"information", ShowInformation, 2, 9, "[INFORMATION]"},
      {"help", ShowHelp, 5, 20, "[HELP]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string output = CaptureScreen([&] { c.show(session); }, "x");
    // The box alone: everything before the restore's first clearing move.
    std::string box = output.substr(0, output.find("\x1b[" + std::to_string(c.firstRow) + ";13H"));
    TerminalModel term = RenderTerminal(box);
    EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
    EXPECT_NE(RowText(term, c.firstRow).find(c.title), std::string::npos) << ScreenText(term);
    for (int row = c.firstRow; row <= c.lastRow; ++row) {
      SCOPED_TRACE(row);
      // Columns 13 to 68 make a box 56 wide, which leaves 12 blank cells on either side of an 80
      // column row.
      EXPECT_EQ(CellsText(term, 1, 12, row), std::string(12, ' '));
      EXPECT_NE(CellAt(term, 13, row).ch, ' ');
      EXPECT_NE(CellAt(term, 68, row).ch, ' ');
      EXPECT_EQ(CellsText(term, 69, 80, row), std::string(12, ' '));
    }
  }
}

TEST_F(BoxesTest, InformationBoxLeavesTheLowerMenuVisible) {
  std::string output = CaptureScreen(
      [&] {
        DrawMenuScreen(session);
        ShowInformation(session);
      },
      "x");
  // The menu's drawing ends with this cursor move, which is 8 bytes long. Searching from behind it
  // finds the clearing move of the restore and nothing the menu itself sent.
  std::size_t menuEnd = output.find("␛[19;46H"_cp) + 8;
  std::string whileShown = output.substr(0, output.find("␛[2;13H"_cp, menuEnd));
  TerminalModel term = RenderTerminal(whileShown);
  // Row 12 of the menu and row 18 of the prompt box lie below the information box, which ends in
  // row 9.
  EXPECT_EQ(CellsText(term, 21, 61, 12), "│ [S] Select Lines     [P] Preview Mode │");
  EXPECT_EQ(CellsText(term, 13, 37, 18), "│ [ESC] ABORT Quoting    ");
  EXPECT_NE(RowText(term, 3).find("Welcome to CiteMaker."), std::string::npos) << ScreenText(term);
}

// After a box the screen is the one the menu left, in either mode.
TEST_F(BoxesTest, RestoreIsExact) {
  struct Case {
    const char* name;
    void (*show)(const QuoteSession&);
    bool preview;
  };
  const Case cases[] = {
      {"information", ShowInformation, false},
      {"help", ShowHelp, false},
      {"information in Preview Mode", ShowInformation, true},
      {"help in Preview Mode", ShowHelp, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QuoteSession s;
    s.run = TestRunNow();
    s.lineRange = {4, 9};
    auto drawMenu = [&] {
      DrawMenuScreen(s);
      if (c.preview) StartPreview(s);
    };
    TerminalModel expected = RenderTerminal(CaptureScreen(drawMenu));
    // The first drawMenu may have left the session in Preview Mode. Both runs must start from the
    // same mode, or the two screens would not be comparable.
    s.previewMode = false;
    TerminalModel actual = RenderTerminal(CaptureScreen(
        [&] {
          drawMenu();
          c.show(s);
        },
        "x"));
    ExpectSameScreen(actual, expected);
  }
}

// The first key closes the box and X must be the next one read. A box that took two keys would
// give Y here.
TEST_F(BoxesTest, EscOnlyClosesTheBox) {
  EXPECT_EQ(KeyAfter([&] { ShowInformation(session); }, "␛XY"_cp), 'X');
  EXPECT_EQ(KeyAfter([&] { ShowHelp(session); }, "␛XY"_cp), 'X');
  EXPECT_EQ(KeyAfter([&] { ShowHelp(session); }, "qXY"), 'X');
}

}  // namespace
