/*
 * Checks the page arithmetic and the drawn list for counts up to LONG_MAX. CountedLines plays the
 * part of a message and makes its lines on request; what DrawLineList writes is captured and
 * rendered into a TerminalModel, whose rows and cells are then compared. Every made line repeats
 * its own number, so a row shows whether the number and the text belong together.
 */
#include "screens/line_list.h"

#include <gtest/gtest.h>

#include <climits>

#include "screens/screens_testing.h"

namespace {

// count lines made on demand, so a list can be drawn for any count.
BodyLineSource CountedLines(long count) {
  BodyLineSource source;
  source.lineCount = count;
  source.readPage = [count](long first, int wanted) {
    std::vector<std::string> page;
    // Comparing first with count - i keeps first + i from overflowing when count is LONG_MAX, and
    // it ends a short last page.
    for (int i = 0; i < wanted && first <= count - i; ++i) page.push_back("line " + std::to_string(first + i));
    return page;
  };
  return source;
}

std::string TrimmedRow(const TerminalModel& term, int row) {
  std::string text = RowText(term, row);
  // In a blank row the search gives npos, and npos + 1 wraps to 0, so the result is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

TEST(LineListTest, PagesWrapAroundAtBothEnds) {
  struct Case {
    long firstShown;
    long count;
    long next;
    long previous;
  };
  const Case cases[] = {
      {1, 40, 18, 35},
      {18, 40, 35, 1},
      {35, 40, 1, 18},
      {1, 17, 1, 1},
      {1, 34, 18, 18},
      {1, 300000, 18, 300000},  // 300000 = 17 * 17647 + 1: the last page holds one line
      {299983, 300000, 300000, 299966},
      {300000, 300000, 1, 299983},
      {1, LONG_MAX, 18, LONG_MAX - (LONG_MAX - 1) % 17},
      {LONG_MAX - 10, LONG_MAX, 1, LONG_MAX - 27},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NextPageStart(c.firstShown, c.count), c.next) << c.firstShown << " of " << c.count;
    EXPECT_EQ(PreviousPageStart(c.firstShown, c.count), c.previous) << c.firstShown << " of " << c.count;
  }
}

// However many lines the message has, the numbers and the page's
// description stay within their rows: nothing wraps or scrolls.
TEST(LineListTest, RowsFitTheScreenForAnyCount) {
  struct Case {
    long count;
    const char* info;
  };
  const Case cases[] = {
      {40, "Lines 35 to 40 of 40.  Other keys: next page;  - : previous page."},
      {300000, "Lines 300000 to 300000 of 300000.  Other keys: next page;  - : previous page."},
      // exactly 80 columns
      {1234567, "Lines 1234558 to 1234567 of 1234567.  Other keys: next page;  - : previous page."},
      {123456789, "Lines 123456789 to 123456789 of 123456789.  Keys: next page, - previous."},
      {LONG_MAX, "9223372036854775800-9223372036854775807 of 9223372036854775807; -: back"},
  };
  for (const Case& c : cases) {
    long lastPage = PreviousPageStart(1, c.count);
    TerminalModel term = RenderTerminal(CaptureScreen([&] { DrawLineList(CountedLines(c.count), lastPage); }));
    EXPECT_EQ(TrimmedRow(term, 20), c.info) << c.count;
    EXPECT_EQ(term.scrolls, 0) << ScreenText(term);
    EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
    EXPECT_EQ(TrimmedRow(term, 21), "") << ScreenText(term);
    std::string number = std::to_string(lastPage);
    // The first number on each of these pages has as many digits as the count, so no space stands
    // before it.
    EXPECT_EQ(TrimmedRow(term, 3), number + " line " + number) << c.count;
  }
}

TEST(LineListTest, NumbersAlignToTheWidestAndOnlyThePageIsRead) {
  int requests = 0;
  int largest = 0;
  BodyLineSource source = CountedLines(300000);
  // The copy is needed because the wrapper below replaces source.readPage; calling that member
  // from inside the wrapper would recurse without end.
  auto inner = source.readPage;
  source.readPage = [&](long first, int wanted) {
    ++requests;
    largest = std::max(largest, wanted);
    return inner(first, wanted);
  };
  TerminalModel term = RenderTerminal(CaptureScreen([&] { DrawLineList(source, 99995); }));
  EXPECT_EQ(requests, 1);
  EXPECT_LE(largest, kListRows);
  EXPECT_EQ(CellsText(term, 1, 18, 3), " 99995 line 99995 ");
  // Row 8 is five below row 3, so it holds 99995 + 5 = 100000, the first number to fill all six
  // columns.
  EXPECT_EQ(CellsText(term, 1, 19, 8), "100000 line 100000 ");
  EXPECT_EQ(TrimmedRow(term, 20), "Lines 99995 to 100011 of 300000.  Other keys: next page;  - : previous page.");
}

}  // namespace
