/*
 * Checks the menu by drawing it into captured output and comparing that either byte for byte with
 * a golden file or, through a terminal model, cell by cell with expected text and colors. The
 * fixture supplies a session, and the configuration it is drawn with is global to the tests, so
 * cases that set style names change shared state. Columns and rows count from 1, and the text
 * ranges given to CellsText include both ends. The last test damages a drawn menu and expects
 * RestoreMenu to bring back the same screen.
 */
#include "screens/menu.h"

#include <gtest/gtest.h>

#include "quote/output/test_run.h"
#include "screens/screens_testing.h"

namespace {

// The configuration is reset on both sides of a test, so names set by one test can't show up in
// the next or in another suite. The session is a member initializer and is therefore made before
// SetUp runs.
class MenuTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetTestConfiguration(); }
  void TearDown() override { ResetTestConfiguration(); }
  QuoteSession session = TestSession();
};

TEST_F(MenuTest, MenuScreenMatchesGolden) {
  ExpectGolden(CaptureScreen([&] { DrawMenuScreen(session); }), "menu_screen.bin");
}

TEST_F(MenuTest, MenuScreenLayout) {
  TerminalModel term = MenuScreenOf(session);
  EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
  EXPECT_EQ(term.scrolls, 0);
  // The prompt text checked below starts at column 15 and is 31 characters long with its trailing
  // space, so it fills columns 15 to 45 and the answer is typed at 46.
  EXPECT_EQ(term.column, 46);
  EXPECT_EQ(term.row, 19);
  EXPECT_EQ(CellsText(term, 34, 48, 1), "CiteMaker! v2.3");
  EXPECT_EQ(CellsText(term, 23, 30, 4), "Start: 1");
  EXPECT_EQ(CellsText(term, 49, 59, 4), "Finish: All");
  // The box spans columns 21 to 61. Blank cells on both sides show that no row starts early or
  // runs past its right border.
  for (int row = 5; row <= 14; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(CellsText(term, 1, 20, row), std::string(20, ' '));
    EXPECT_NE(CellAt(term, 21, row).ch, ' ');
    EXPECT_NE(CellAt(term, 61, row).ch, ' ');
    EXPECT_EQ(CellsText(term, 62, 80, row), std::string(19, ' '));
  }
  EXPECT_EQ(CellsText(term, 21, 61, 5), "┌───────────────────────────────────────┐");
  EXPECT_EQ(CellsText(term, 21, 61, 10), "│ [A] UNDEFINED        [B] UNDEFINED    │");
  EXPECT_EQ(CellsText(term, 21, 61, 12), "│ [S] Select Lines     [P] Preview Mode │");
  EXPECT_EQ(CellsText(term, 21, 61, 14), "└───────────────────────────────────────┘");
  for (int row = 17; row <= 20; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(CellsText(term, 1, 12, row), std::string(12, ' '));
    EXPECT_NE(CellAt(term, 13, row).ch, ' ');
    EXPECT_NE(CellAt(term, 68, row).ch, ' ');
  }
  EXPECT_EQ(CellsText(term, 13, 37, 18), "│ [ESC] ABORT Quoting    ");
  EXPECT_EQ(CellsText(term, 15, 45, 19), "Please choose a quoting style: ");
}

TEST_F(MenuTest, MenuScreenColors) {
  TerminalModel term = MenuScreenOf(session);
  // The expected attributes read foreground, background, bold, and a last flag that is off
  // throughout the menu. A "bright" color is the plain color number with bold set.
  struct Case {
    int column, row;
    TermAttr attr;
  };
  const Case cases[] = {
      {34, 1, {4, 7, false, false}},                                  // title bar, blue on light gray
      {80, 1, {7, 7, false, false}},                                  // cleared to the end in the bar's background
      {17, 23, {4, 7, false, false}},                                 // notice
      {80, 23, {7, 7, false, false}}, {23, 4, {7, 0, false, false}},  // status row
      {21, 5, {0, 7, true, false}},                                   // dark gray left and top edges
      {61, 5, {7, 7, true, false}},                                   // bright white right edge
      {27, 6, {4, 7, true, false}},                                   // "Computer Paper" bright blue
      {24, 6, {7, 7, true, false}},                                   // its key bright white
      {27, 10, {6, 7, true, false}},                                  // custom name bright cyan
      {27, 12, {4, 7, false, false}},                                 // command label blue without bold
      {21, 18, {7, 7, true, false}},                                  // ESC label bright white on light gray
      {15, 19, {7, 7, true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << ", row " << c.row);
    EXPECT_EQ(CellAt(term, c.column, c.row).attr, c.attr);
  }
}

TEST_F(MenuTest, NoticeStaysInTheBar) {
  TerminalModel term = MenuScreenOf(session);
  EXPECT_EQ(CellsText(term, 1, 16, 23), std::string(16, ' '));
  EXPECT_NE(CellAt(term, 17, 23).ch, ' ');
  EXPECT_EQ(CellAt(term, 80, 23).ch, ' ');  // at most 64 columns, not touching the edge
}

TEST_F(MenuTest, StatusRowShowsTheRange) {
  struct Case {
    int start, finish;
    const char* startText;
    const char* finishText;
  };
  // The trailing blanks matter: the start value is padded to three columns and the finish value to
  // five, so 1 and 120 fill the same field. A finish of 0 reads "All", while negative numbers keep
  // their sign.
  const Case cases[] = {
      {1, 0, "Start: 1  ", "Finish: All  "},
      {3, 25, "Start: 3  ", "Finish: 25   "},
      {120, 32767, "Start: 120", "Finish: 32767"},
      {-2, -40, "Start: -2 ", "Finish: -40  "},
  };
  for (const Case& c : cases) {
    session.lineRange = {c.start, c.finish};
    TerminalModel term = MenuScreenOf(session);
    EXPECT_EQ(CellsText(term, 23, 32, 4), c.startText);
    EXPECT_EQ(CellsText(term, 49, 61, 4), c.finishText);
  }
}

TEST_F(MenuTest, CustomNamesKeepTheRightBorder) {
  struct Case {
    const char* nameA;
    const char* nameB;
    const char* row10;
  };
  // Name A has 17 columns (27 to 43) and name B has 13 (48 to 60). Shorter names are padded and
  // longer ones cut, so "[B]" stays at column 44 and the border at 61. "Twelve chars" gets five
  // blanks in the first slot but one in the second.
  const Case cases[] = {
      {"Quoted Fancy     ", "Dotted       ", "│ [A] Quoted Fancy     [B] Dotted       │"},
      {"Twelve chars", "Twelve chars", "│ [A] Twelve chars     [B] Twelve chars │"},
      {"A name far longer than fits", "Also much too long", "│ [A] A name far longer[B] Also much too│"},
  };
  for (const Case& c : cases) {
    TestConfiguration().styleA.name = c.nameA;
    TestConfiguration().styleB.name = c.nameB;
    TerminalModel term = MenuScreenOf(session);
    EXPECT_EQ(CellsText(term, 21, 61, 10), c.row10);
    EXPECT_EQ(CellAt(term, 62, 10).ch, ' ');
  }
}

// A name from CITEMAKR.CFG may hold anything: its control bytes must not
// reach the caller's terminal (ESC ] 0 ; retitles a window).
TEST_F(MenuTest, ControlBytesOfANameAreDrawnAsPlaceholders) {
  struct Case {
    const char* name;
    std::string nameA;
    std::string nameB;
    const char* row10;
    int placeholderColumn;  // a placeholder's first column
    int textColumn;         // a column of the name's text after it
  };
  // A placeholder takes two columns of the slot. Seven 0x1A bytes would need 14, so the 13 columns
  // of name B hold six whole placeholders and the caret of the seventh. In the last case 16
  // characters fill columns 27 to 42, which leaves only column 43 for the caret; the text column
  // checked there lies before the placeholder.
  const Case cases[] = {
      {"window title sequence", "\x1b]0;owned\x07    ", "ok           ", "│ [A] ^[]0;owned^G     [B] ok           │",
       27, 29},
      {"delete and NUL",
       std::string("a\x7f"
                   "b\0c",
                   5) +
           std::string(12, ' '),
       "\x1a\x1a\x1a\x1a\x1a\x1a\x1a", "│ [A] a^?b^@c          [B] ^Z^Z^Z^Z^Z^Z^│", 28, 30},
      {"a placeholder cut at the slot's edge", "1234567890123456\x1b", "123456789012\x03",
       "│ [A] 1234567890123456^[B] 123456789012^│", 43, 42},
  };
  for (const Case& c : cases) {
    TestConfiguration().styleA.name = c.nameA;
    TestConfiguration().styleB.name = c.nameB;
    std::string output = CaptureScreen([this] { DrawMenuScreen(session); });
    // The raw output is checked before it is rendered, because a control sequence acted on by a
    // terminal may leave no trace in the cells.
    EXPECT_EQ(ForeignControlBytes(output), "") << c.name;
    TerminalModel term = RenderTerminal(output);
    EXPECT_EQ(CellsText(term, 21, 61, 10), c.row10) << c.name;
    EXPECT_EQ(CellAt(term, c.placeholderColumn, 10).attr, (TermAttr{0, 7, false, false})) << c.name;
    EXPECT_EQ(CellAt(term, c.textColumn, 10).attr, (TermAttr{6, 7, true, false})) << c.name;
    EXPECT_EQ(CellAt(term, 44, 10).attr, CellAt(term, 23, 10).attr) << c.name;  // "[B" as ever
  }
}

TEST_F(MenuTest, RestoreMenuPutsTheScreenBack) {
  TerminalModel expected = MenuScreenOf(session);
  std::string output = CaptureScreen([&] {
    DrawMenuScreen(session);
    // RestoreMenu requires default colors, and so the reset is repeated after the garbage. The
    // garbage is 68 characters long and fills columns 13 to 80, exactly the width RestoreMenu
    // clears; rows 1 and 23 stay untouched because the restored range, 2 to 22, does not include
    // the bars.
    ConsoleWrite("␛[0m"_cp);
    for (int row = 2; row <= 22; ++row) {
      MoveTo(13, row);
      ConsoleWrite("garbage garbage garbage garbage garbage garbage garbage garbage garb"_cp);
    }
    ConsoleWrite("␛[0m"_cp);
    RestoreMenu(session, 2, 22);
  });
  ExpectSameScreen(RenderTerminal(output), expected);
}

}  // namespace
