#include "quote/window/reflow_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "quote/output/quote_testing.h"
#include "quote/window/column_measure.h"

namespace {

using namespace quote_testing;

constexpr ColumnCount kBytes = ColumnCount::kBytes;
constexpr ColumnCount kUtf8 = ColumnCount::kUtf8;
const std::string kC = "\x03";
constexpr std::size_t kQuoteColumns = kDefaultWidth;

std::string Times(std::size_t count, std::string_view piece) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

std::size_t Allowance(ColumnCount count, const std::string& line) {
  return MeasureColorWindow(count, line, kQuoteColumns).allowance;
}

struct AllowanceCase {
  ColumnCount count;
  std::string line;
  std::size_t allowance;
};

TEST(ColorWindow, CountsCodesWhoseControlByteIsInTheWindow) {
  const AllowanceCase cases[] = {
      {kBytes, "plain text", 0},
      {kBytes, kC + "1abc" + kC + "7def", 4},
      {kBytes, kC + "8no" + kC + "9no" + kC + "xno" + kC + kC + "1", 2},  // only the last is a code
      {kBytes, "trailing " + kC, 0},
      {kBytes, std::string(64, 'a') + kC + "1", 0},             // ^C just past the window
      {kBytes, std::string(63, 'a') + kC + "1", 2},             // ^C is the window's last byte
      {kBytes, std::string(62, 'a') + kC + "1" + kC + "2", 4},  // each code widens the window
      {kBytes, kC + "1" + kC + "2" + kC + "3" + kC + "4" + kC + "5" + std::string(70, 'z'), 10},
      {kBytes, std::string(65, 'a') + kC + "1", 0},
      {kUtf8, Times(31, "日") + "a" + kC + "1", 2},  // ^C in column 64
      {kUtf8, Times(32, "日") + kC + "1", 0},        // ^C in column 65
      {kUtf8, Times(60, "e\u0301") + kC + "1", 2},   // marks take no column
      {kUtf8, Times(64, "é") + kC + "1", 0},         // two bytes, one column
      {kUtf8, Times(63, "é") + kC + "1", 2},
  };
  for (const AllowanceCase& c : cases) EXPECT_EQ(Allowance(c.count, c.line), c.allowance) << Readable(c.line);
}

// The allowance as the least fixed point: twice the codes whose ^C lies in
// the front of the window the allowance makes, counted again until it
// stays.
std::size_t AllowanceByFixedPoint(ColumnCount count, const std::string& line) {
  for (std::size_t allowance = 0;;) {
    std::size_t end = FrontOf(count, line, allowance + kQuoteColumns).bytes;
    std::size_t codes = 0;
    for (std::size_t at = 0; at < end; ++at) codes += ColorCodeAt(line, at) ? 1 : 0;
    if (2 * codes == allowance) return allowance;
    allowance = 2 * codes;
  }
}

TEST(ColorWindow, AgreesWithTheFixedPointOnDenseCodes) {
  // Lines thick with ^C, digits and ^C pairs, so codes fall on and around
  // every window end, and windows grow far past 64 columns; in UTF-8 with
  // wide characters, two-byte letters and marks among them.
  std::mt19937 rng(64);
  const std::vector<std::string> bytes = {kC, kC, kC, "0", "1", "7", "8", "9", "a", "b", " "};
  std::vector<std::string> utf8 = bytes;
  utf8.insert(utf8.end(), {"日", "é", "\u0301", "😀"});
  for (int round = 0; round < 20000; ++round) {
    ColumnCount count = round % 2 == 0 ? kBytes : kUtf8;
    const std::vector<std::string>& pieces = count == kBytes ? bytes : utf8;
    std::string line;
    for (std::size_t n = std::uniform_int_distribution<std::size_t>(0, 200)(rng); n > 0; --n) {
      line += pieces[rng() % pieces.size()];
    }
    ASSERT_EQ(Allowance(count, line), AllowanceByFixedPoint(count, line)) << Readable(line);
    ColorWindow window = MeasureColorWindow(count, line, kQuoteColumns);
    ASSERT_EQ(window.front.bytes, FrontOf(count, line, window.allowance + kQuoteColumns).bytes) << Readable(line);
  }
}

struct BreakCase {
  ColumnCount count;
  std::string line;
  std::size_t breakPos;
  LineBreak at;
};

TEST(LineBreak, AtTheLastLoneBlankInTheWindow) {
  const BreakCase cases[] = {
      {kBytes, "abc def ghi", 10, {7, 8}},  {kBytes, "abc def ghi", 8, {7, 8}},  // the blank is the window's last byte
      {kBytes, "abc def ghi", 7, {3, 4}},   {kBytes, "abcdefghi", 5, {5, 5}},    // no blank: at the window's end
      {kBytes, " abcdefghi", 5, {0, 1}},    {kUtf8, "ab \u0301cd ef", 9, {7, 8}},
      {kUtf8, "ab \u0301cd ef", 7, {7, 7}},  // a blank bearing a mark is no break
  };
  for (const BreakCase& c : cases) {
    LineBreak at = FindLineBreak(c.count, c.line, c.breakPos);
    EXPECT_EQ(at.keep, c.at.keep) << Readable(c.line);
    EXPECT_EQ(at.restFrom, c.at.restFrom) << Readable(c.line);
  }
}

TEST(JoinSeparator, TwoBlanksAfterASentenceEnd) {
  EXPECT_EQ(JoinSeparator('.'), "  ");
  EXPECT_EQ(JoinSeparator('!'), "  ");
  EXPECT_EQ(JoinSeparator('?'), "  ");
  EXPECT_EQ(JoinSeparator(','), " ");
  EXPECT_EQ(JoinSeparator(' '), " ");
}

struct CutCase {
  const char* what;
  ReflowWindow window;
  std::string text;
  std::string kept;
  std::string rest;
  std::size_t blanks;
};

TEST(CutLine, KeepsTheWindowAndPadsIt) {
  const ReflowWindow framed = FramedWindow(kBytes, kDefaultWidth);
  const CutCase cases[] = {
      {"a short line is padded", framed, "abc", "abc", "", 61},
      {"its codes pad it further", framed, kC + "1abc", kC + "1abc", "", 61},
      {"a long line keeps the window", framed, std::string(60, 'x') + " abcd", std::string(60, 'x'), "abcd", 4},
      {"a code cut off pads no further", framed, std::string(62, 'x') + " " + kC + "1" + std::string(9, 'y'),
       std::string(62, 'x'), kC + "1" + std::string(9, 'y'), 2},
  };
  for (const CutCase& c : cases) {
    LineCut cut = CutLine(c.window, c.text, true);
    std::string_view text = c.text;
    EXPECT_EQ(text.substr(0, cut.keep), c.kept) << c.what;
    EXPECT_EQ(text.substr(cut.restFrom), c.rest) << c.what;
    EXPECT_EQ(cut.blanks, c.blanks) << c.what;
  }
}

}  // namespace
