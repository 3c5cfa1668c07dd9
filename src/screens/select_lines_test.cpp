/*
 * Drives the Select Lines dialogue with prepared keys and checks the range it leaves, the screen
 * it draws and the lines it asks for. Most tests call ChooseLineRange through Choose, over a
 * source that makes its lines on demand, so counts up to LONG_MAX cost no memory. The last tests
 * run SelectLines over message files and compare the result with a menu freshly drawn for the
 * expected range. Key strings that end in ESC leave the dialogue on the screen, so that its rows
 * can be looked at.
 */
#include "screens/select_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

#include "quote/output/test_run.h"
#include "screens/line_list.h"
#include "screens/number_entry.h"
#include "screens/screens_testing.h"

namespace {

// What the dialogue asked of its source.
struct PageLog {
  int requests = 0;
  int largestPage = 0;
  long lowestFirst = 0;
  long highestEnd = 0;  // the last line asked for
};

// count lines made on demand by text(number), so a dialogue over a huge
// message can run without holding it; every request goes to log.
BodyLineSource MadeLines(long count, std::function<std::string(long)> text, PageLog* log = nullptr) {
  BodyLineSource source;
  source.lineCount = count;
  // The count and the text function are copied into the lambda, so the source can be returned and
  // passed on; the log is a plain pointer and must outlive it.
  source.readPage = [count, text, log](long first, int wanted) {
    if (log != nullptr) {
      log->requests++;
      log->largestPage = std::max(log->largestPage, wanted);
      // The first request sets the value outright, since a minimum taken with the initial 0 would
      // stay 0.
      log->lowestFirst = log->requests == 1 ? first : std::min(log->lowestFirst, first);
      log->highestEnd = std::max(log->highestEnd, first - 1 + wanted);
    }
    std::vector<std::string> page;
    for (int i = 0; i < wanted && first <= count - i; ++i) page.push_back(text(first + i));
    return page;
  };
  return source;
}

BodyLineSource NumberedLines(long count, PageLog* log = nullptr) {
  return MadeLines(
      count, [](long number) { return "text of line " + std::to_string(number); }, log);
}

BodyLineSource LinesOf(const std::vector<std::string>& lines) {
  return MadeLines(static_cast<long>(lines.size()),
                   [lines](long number) { return lines[static_cast<std::size_t>(number - 1)]; });
}

struct Chosen {
  LineRange range;
  std::string output;
};

// The range comes in by value and the dialogue changes the copy in the result, so a case's
// starting range stays as written.
Chosen Choose(const BodyLineSource& source, LineRange range, std::string_view keys) {
  Chosen chosen{range, ""};
  chosen.output = CaptureScreen([&] { ChooseLineRange(source, chosen.range); }, keys);
  return chosen;
}

TEST(SelectLinesTest, KeysChooseTheRange) {
  struct Case {
    const char* name;
    LineRange before;
    const char* keys;
    LineRange after;
  };
  const Case cases[] = {
      {"both lines", {1, 0}, "5\r12\r", {5, 12}},
      {"to the end", {1, 0}, "5\r0\r", {5, 0}},
      {"Enter keeps both", {1, 0}, "\r\r", {1, 0}},
      {"Enter keeps an earlier range", {10, 20}, "\r\r", {10, 20}},
      {"last equals first", {1, 0}, "40\r40\r", {40, 40}},
      {"CR LF", {1, 0}, "3\r\n7\r\n", {3, 7}},
      {"LF", {1, 0}, "3\n7\n", {3, 7}},
      {"first 0 refused", {1, 0}, "0\r3\r0\r", {3, 0}},
      {"past the end refused", {1, 0}, "41\r2\r50\r1\r40\r", {2, 40}},
      {"kept last before the new first refused", {10, 12}, "15\r\r20\r", {15, 20}},
      {"Backspace corrects",
       {1, 0},
       "19\x08\r8\x7f"
       "9\r",
       {1, 9}},
      {"paging keys do not disturb", {1, 0}, "x5\r-q7\r", {5, 7}},
      {"leading zeros", {1, 0}, "007\r0012\r", {7, 12}},
  };
  for (const Case& c : cases) {
    Chosen chosen = Choose(NumberedLines(40), c.before, c.keys);
    EXPECT_EQ(chosen.range.startLine, c.after.startLine) << c.name;
    EXPECT_EQ(chosen.range.finishLine, c.after.finishLine) << c.name;
  }
}

TEST(SelectLinesTest, EscLeavesTheRangeAsItWas) {
  // ESC comes before any digit, after one, at the second question, after a digit there, and after
  // a refusal. X must be the next key in each case, so ESC ends the dialogue without another wait.
  const char* keysList[] = {"\x1bX", "5\x1bX", "5\r\x1bX", "5\r9\x1bX", "99\r\x1bX"};
  for (const char* keys : keysList) {
    LineRange range{2, 30};
    unsigned char next = KeyAfter([&] { ChooseLineRange(NumberedLines(40), range); }, keys);
    EXPECT_EQ(next, 'X') << Readable(keys);
    EXPECT_EQ(range.startLine, 2) << Readable(keys);
    EXPECT_EQ(range.finishLine, 30) << Readable(keys);
  }
}

TEST(SelectLinesTest, LinesAreNumberedFromTheFirstBodyLine) {
  Chosen chosen = Choose(NumberedLines(40), {1, 0},
                         "\x1b"
                         "X");
  TerminalModel term = RenderTerminal(chosen.output);
  EXPECT_EQ(CellsText(term, 1, 18, 3), " 1 text of line 1 ");
  EXPECT_EQ(CellsText(term, 1, 18, 19), "17 text of line 17");
  EXPECT_NE(RowText(term, 20).find("Lines 1 to 17 of 40"), std::string::npos) << ScreenText(term);
  EXPECT_NE(RowText(term, 21).find("First line to quote, 1 to 40 [1]: "), std::string::npos) << ScreenText(term);
}

TEST(SelectLinesTest, OtherKeysPage) {
  struct Case {
    const char* keys;
    const char* row3;
    const char* info;
  };
  // Pages of 17 lines start at 1, 18 and 35, so of 40 lines the last page holds six.
  const Case cases[] = {
      {"x\x1b", "18 text of line 18", "Lines 18 to 34 of 40"},
      {"xx\x1b", "35 text of line 35", "Lines 35 to 40 of 40"},
      {"xxx\x1b", " 1 text of line 1 ", "Lines 1 to 17 of 40"},  // after the last page, the first
      {"-\x1b", "35 text of line 35", "Lines 35 to 40 of 40"},   // before the first, the last
      {"xx-\x1b", "18 text of line 18", "Lines 18 to 34 of 40"},
      {"5\rx\x1b", "18 text of line 18", "Lines 18 to 34 of 40"},  // while asking for the last line too
  };
  for (const Case& c : cases) {
    TerminalModel term = RenderTerminal(Choose(NumberedLines(40), {1, 0}, c.keys).output);
    EXPECT_EQ(CellsText(term, 1, 18, 3), c.row3) << c.keys;
    EXPECT_NE(RowText(term, 20).find(c.info), std::string::npos) << ScreenText(term);
  }
  TerminalModel last = RenderTerminal(Choose(NumberedLines(40), {1, 0}, "xx\x1b").output);
  EXPECT_EQ(RowText(last, 9), std::string(80, ' '));  // below line 40 the page is empty
}

TEST(SelectLinesTest, RefusalIsShownAndAskedAgain) {
  Chosen chosen = Choose(NumberedLines(12), {1, 0}, "13\r\x1b");
  TerminalModel term = RenderTerminal(chosen.output);
  EXPECT_NE(RowText(term, 22).find("from 1 to 12"), std::string::npos) << ScreenText(term);
  EXPECT_NE(RowText(term, 21).find("First line"), std::string::npos) << ScreenText(term);
  EXPECT_EQ(CellsText(term, 1, 2, 21), "Fi");
  // With 4 as the first line, the second question starts at 4 and refuses 2; its refusal also
  // names 0, which the first question does not allow.
  chosen = Choose(NumberedLines(12), {1, 0}, "4\r2\r\x1b");
  term = RenderTerminal(chosen.output);
  EXPECT_NE(RowText(term, 22).find("0, or a line number from 4 to 12"), std::string::npos) << ScreenText(term);
}

TEST(SelectLinesTest, MessageBytesNeverReachTheTerminal) {
  std::vector<std::string> lines = {"clear \x1b[2J here", "title \x1b]0;x\x07 here", "bell\x07 tab\t cr\r",
                                    "\x03"
                                    "4colored\x03",
                                    std::string(300, 'w')};
  Chosen chosen = Choose(LinesOf(lines), {1, 0}, "\x1b");
  EXPECT_EQ(ForeignControlBytes(chosen.output), "");
  // ForeignControlBytes would accept this sequence as one of the program's own, so it is searched
  // for with the message text behind it.
  EXPECT_EQ(chosen.output.find("\x1b[2J here"), std::string::npos);
  TerminalModel term = RenderTerminal(chosen.output);
  EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
  EXPECT_EQ(term.scrolls, 0);
  EXPECT_EQ(CellsText(term, 1, 18, 3), "1 clear ^[[2J here");
  // The number and a blank leave 78 columns for the 300 w; the empty row 8 shows that the rest was
  // cut and not wrapped.
  EXPECT_EQ(CellsText(term, 1, 80, 7), "5 " + std::string(78, 'w'));
  EXPECT_EQ(RowText(term, 8), std::string(80, ' '));
}

// Line numbers of six digits and more can be typed, and the dialogue
// never asks its source for more than the page it shows.
TEST(SelectLinesTest, LargeMessageNarrowsToAnyLine) {
  struct Case {
    const char* name;
    const char* keys;
    LineRange after;
  };
  // The entry holds six digits for 300000 lines, so the seventh of 1234567 is dropped and 123456
  // remains. In "past the end refused", 300001 is turned down for both questions, and Enter alone
  // then keeps the last line at 0.
  const Case cases[] = {
      {"both above 99999", "123456\r299999\r", {123456, 299999}},
      {"the last line to the end", "300000\r0\r", {300000, 0}},
      {"past the end refused", "300001\r99999\r300001\r\r", {99999, 0}},
      {"digits past the count's are not taken", "1234567\r2999999\r", {123456, 299999}},
      {"after paging", "x-x100000\r100016\r", {100000, 100016}},
  };
  for (const Case& c : cases) {
    PageLog log;
    Chosen chosen = Choose(NumberedLines(300000, &log), {1, 0}, c.keys);
    EXPECT_EQ(chosen.range.startLine, c.after.startLine) << c.name;
    EXPECT_EQ(chosen.range.finishLine, c.after.finishLine) << c.name;
    EXPECT_LE(log.largestPage, kListRows) << c.name;
    EXPECT_GE(log.lowestFirst, 1) << c.name;
    EXPECT_LE(log.highestEnd, 300000) << c.name;
  }
  // Page starts are multiples of 17 plus 1, and 17647 * 17 + 1 is 300000, so the last page holds
  // that one line.
  TerminalModel term = RenderTerminal(Choose(NumberedLines(300000), {1, 0}, "-\x1b").output);
  EXPECT_EQ(CellsText(term, 1, 26, 3), "300000 text of line 300000");
  EXPECT_NE(RowText(term, 20).find("Lines 300000 to 300000 of 300000"), std::string::npos) << ScreenText(term);
}

// Counts far past any real message still give rows that fit, entries that
// do not overflow, and a range that holds only what it can.
TEST(SelectLinesTest, HugeCountsStayOnTheScreenAndInRange) {
  const std::string nines(25, '9');
  struct Case {
    long count;
    std::string keys;
    LineRange after;
  };
  // The second count is past the range's int: ten nines and 2147483648 are refused, and
  // 2147483647, the largest int, is taken. For LONG_MAX the entry keeps 19 of the 25 nines, a
  // number larger than a 64-bit long can hold, which must end in a refusal and not wrap into
  // range.
  const Case cases[] = {
      {1000000000, "1000000000\r1000000000\r", {1000000000, 1000000000}},
      {3000000000, nines + "\r2147483648\r2147483647\r" + nines + "\r0\r", {2147483647, 0}},
      {LONG_MAX, nines + "\r5\r\r", {5, 0}},
  };
  for (const Case& c : cases) {
    Chosen chosen = Choose(NumberedLines(c.count), {1, 0}, c.keys);
    EXPECT_EQ(chosen.range.startLine, c.after.startLine) << c.count;
    EXPECT_EQ(chosen.range.finishLine, c.after.finishLine) << c.count;
    TerminalModel term = RenderTerminal(chosen.output);
    EXPECT_EQ(term.scrolls, 0) << ScreenText(term);
    EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
  }
  // The longest entry, typed in full, still ends within row 21; past a
  // certain length the question is put in fewer words.
  struct Full {
    long count;
    const char* first;
    const char* prompt;
  };
  const Full fulls[] = {
      {99999999, "1", "Last line to quote, 1 to 99999999 or 0 for the end [0]: "},
      {3000000000, "1", "Last line to quote, 1 to 2147483647 or 0 for the end [0]: "},
      {LONG_MAX, "1", "Last line to quote, 1 to 2147483647 or 0 for the end [0]: "},
      {LONG_MAX, "2147483647", "Last line, 2147483647-2147483647 or 0 = end [0]: "},
  };
  for (const Full& f : fulls) {
    // As many nines as the count has digits fill the entry. For LONG_MAX that is 19 after a prompt
    // of 58 columns, 77 in all, so three blanks remain on the row.
    std::string full(static_cast<std::size_t>(DecimalDigits(f.count)), '9');
    Chosen chosen = Choose(NumberedLines(f.count), {1, 0}, std::string(f.first) + "\r" + full + "\x1b");
    TerminalModel term = RenderTerminal(chosen.output);
    std::string expected = std::string(f.prompt) + full;
    EXPECT_EQ(RowText(term, 21), expected + std::string(80 - expected.size(), ' ')) << ScreenText(term);
    EXPECT_EQ(term.scrolls, 0) << ScreenText(term);
    EXPECT_EQ(chosen.range.startLine, 1);  // ESC: nothing taken
  }
}

TEST(SelectLinesTest, MessageWithoutBodyLines) {
  LineRange range{1, 0};
  std::string output;
  unsigned char next = KeyAfter(
      [&] {
        // A capture of its own, since KeyAfter returns the key and not the output.
        ConsoleCaptureBegin(&output);
        ChooseLineRange(LinesOf({}), range);
      },
      "5XY");
  EXPECT_EQ(next, 'X');  // one key closes the notice
  EXPECT_EQ(range.startLine, 1);
  EXPECT_EQ(range.finishLine, 0);
  EXPECT_NE(ScreenText(RenderTerminal(output)).find("no body lines"), std::string::npos);
}

// The whole command over a message file: the range is taken, the menu is
// back with the new range and the message is open at its first line.
TEST(SelectLinesTest, SelectLinesRestoresTheMenuWithTheNewRange) {
  ResetTestConfiguration();
  TempDir temp;
  const std::string& dir = temp.path;
  QuoteSession session;
  session.run = TestRunNow();
  session.messagePath = dir + "/MSG.TXT";
  WriteFileBytes(session.messagePath, "Ada Orr\r\nMon Jun 14 21:35:08 1993\r\none\r\ntwo\r\nthree\r\nfour\r\n");
  ASSERT_EQ(OpenTextFile(session.messagePath, FileRole::kMessage, session.messageFile), 0);
  // Moves the file off its start, so that reading "Ada Orr" whole at the end shows that the
  // message was reopened.
  ReadTextByte(session.messageFile);

  QuoteSession expected = session;
  expected.lineRange = {2, 3};
  TerminalModel menu = RenderTerminal(CaptureScreen([&] { DrawMenuScreen(expected); }));
  std::string output = CaptureScreen(
      [&] {
        DrawMenuScreen(session);
        SelectLines(session);
      },
      "2\r3\r");
  EXPECT_EQ(session.lineRange.startLine, 2);
  EXPECT_EQ(session.lineRange.finishLine, 3);
  ExpectSameScreen(RenderTerminal(output), menu);
  // The last 15 bytes are the cursor move to 46,19, eight bytes, and the color sequence
  // SelectLines writes after it, seven.
  EXPECT_EQ(Readable(output.substr(output.size() - 15)), Readable("␛[19;46H␛[0;37m"_cp));
  std::string first;
  ReadTextLine(session.messageFile, first);
  EXPECT_EQ(first, "Ada Orr");
  CloseTextFile(session.messageFile);
}

TEST(SelectLinesTest, ShorterRangeLeavesNoTraceOfTheLonger) {
  ResetTestConfiguration();
  TempDir temp;
  const std::string& dir = temp.path;
  QuoteSession session;
  session.run = TestRunNow();
  session.messagePath = dir + "/MSG.TXT";
  // The old range takes more digits than the new 3 and 0, so any left on the menu would show up as
  // a difference.
  session.lineRange = {120, 1234};
  std::string message = "From\r\nDate\r\n";
  for (int i = 0; i < 1300; ++i) message += "line\r\n";
  WriteFileBytes(session.messagePath, message);
  QuoteSession expected = session;
  expected.lineRange = {3, 0};
  TerminalModel menu = RenderTerminal(CaptureScreen([&] { DrawMenuScreen(expected); }));
  std::string output = CaptureScreen(
      [&] {
        DrawMenuScreen(session);
        SelectLines(session);
      },
      "3\r0\r");
  ExpectSameScreen(RenderTerminal(output), menu);
}

TEST(SelectLinesDeathTest, VanishedMessageEndsWithTwo) {
  QuoteSession session;
  session.run = TestRunNow();
  session.messagePath = MakeTempDir() + "/GONE.TXT";
  // The keys answer both questions, so the run does not depend on where the missing file is
  // noticed; what counts is that the process ends with status 2.
  EXPECT_EXIT(CaptureScreen([&] { SelectLines(session); }, "1\r0\r"), testing::ExitedWithCode(2), "");
}

}  // namespace
