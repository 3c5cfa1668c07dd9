#include "quote/classic/reflow.h"

#include <gtest/gtest.h>

#include <random>

#include "quote/output/quote_testing.h"
#include "quote/window/reflow_rules.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;

const std::string kC = "\x03";

struct ReflowCase {
  const char* what;
  std::vector<std::string> body;
  std::vector<std::string> lines;  // handed to the style, in order
};

const std::string k60p(60, 'p');

TEST(Reflow, EdgeCasesOfBreakingAndJoining) {
  const ReflowCase cases[] = {
      {"short lines pass line for line", {"one", "two", ""}, {Padded("one"), Padded("two"), Padded("")}},
      {"64 bytes stay whole", {std::string(59, 'x') + " abcd"}, {std::string(59, 'x') + " abcd"}},
      {"65 bytes break at the last blank; the end is flushed with a blank line",
       {std::string(60, 'x') + " abcd"},
       {Padded(std::string(60, 'x')), Padded("abcd"), Padded("")}},
      {"a word ending in column 64 moves on when more follows",
       {std::string(59, 'x') + " abcd e"},
       {Padded(std::string(59, 'x')), Padded("abcd e"), Padded("")}},
      {"five codes widen the window to 74 bytes",
       {kC + "1" + kC + "2" + kC + "3" + kC + "4" + kC + "5" + std::string(64, 'z')},
       {kC + "1" + kC + "2" + kC + "3" + kC + "4" + kC + "5" + std::string(64, 'z')}},
      {"no blank: the line keeps the whole window",
       {kC + "1" + kC + "2" + kC + "3" + kC + "4" + kC + "5" + std::string(65, 'z')},
       {kC + "1" + kC + "2" + kC + "3" + kC + "4" + kC + "5" + std::string(64, 'z'), Padded("z"), Padded("")}},
      {"a code at the window's end widens it",
       {std::string(63, 'a') + kC + "1bb"},
       {std::string(63, 'a') + kC + "1b", Padded("b"), Padded("")}},
      {"^C8 takes two columns",
       {std::string(62, 'x') + kC + "8 y"},
       {std::string(62, 'x') + kC + "8", Padded(" y"), Padded("")}},
      {"a trailing ^C is text", {"abc" + kC}, {Padded("abc" + kC)}},
      {"a code in a short line pads the line by two", {"a" + kC + "3b"}, {Padded("a" + kC + "3b", 66)}},
      {"70 dashes lose none", {std::string(70, '-')}, {std::string(64, '-'), Padded("------"), Padded("")}},
      {"after a full stop, two blanks", {k60p + " tail.", "next"}, {Padded(k60p), Padded("tail.  next")}},
      {"after !, two blanks", {k60p + " tail!", "next"}, {Padded(k60p), Padded("tail!  next")}},
      {"after ?, two blanks", {k60p + " tail?", "next"}, {Padded(k60p), Padded("tail?  next")}},
      {"after a comma, one blank", {k60p + " tail,", "next"}, {Padded(k60p), Padded("tail, next")}},
      {"a carry ending in a blank gets one more", {k60p + " tail ", "next"}, {Padded(k60p), Padded("tail  next")}},
      {"a carried end swallows the empty line after it",
       {k60p + " tail.", "", "after"},
       {Padded(k60p), Padded("tail.  "), Padded("after")}},
      // No blank in the window: the carried text starts right after it.
      {"a long line carries into the next long line",
       {k60p + " aaa bbb", std::string(64, 'q'), "end"},
       {Padded(k60p), Padded("aaa bbb"), std::string(64, 'q'), Padded(" end")}},
      {"a short line after a carry that needs two lines",
       {k60p + " " + std::string(63, 'r'), "s"},
       {Padded(k60p), Padded(std::string(63, 'r')), Padded("s")}},
      {"a ^A is removed before the length is taken",
       {std::string(63, 'm') + "\x01", "n"},
       {Padded(std::string(63, 'm')), Padded("n")}},
  };
  for (const ReflowCase& c : cases) {
    std::vector<std::string> lines = BodyLines(Message(c.body));
    EXPECT_EQ(lines, c.lines) << c.what << "\nactual:\n"
                              << ReadableLines(lines) << "expected:\n"
                              << ReadableLines(c.lines);
  }
}

TEST(Reflow, TheWorkedExample) {
  std::vector<std::string> lines = BodyLines(Message({
      "I tried the new settings last night and they worked fine. Thanks a lot.",
      "See you on Monday.",
      "",
      "Bye",
  }));
  std::vector<std::string> expected = {
      Padded("I tried the new settings last night and they worked fine."),
      Padded("Thanks a lot.  See you on Monday."),
      Padded(""),
      Padded("Bye"),
  };
  EXPECT_EQ(lines, expected) << ReadableLines(lines);
}

std::string Sentence(int words, int seed) {
  std::string text;
  for (int i = 0; i < words; ++i) {
    if (!text.empty()) text += ' ';
    text += "w" + std::to_string(seed) + "_" + std::to_string(i);
  }
  return text;
}

std::string WordLine(std::size_t bytes, int seed) {
  std::string line = Sentence(static_cast<int>(bytes), seed);
  line.resize(bytes);
  if (line.back() == ' ') line.back() = 'e';
  return line;
}

struct NoLossCase {
  const char* what;
  std::vector<std::string> body;
  LineRange range;
  bool wordsWhole = true;  // no word is longer than a line
};

std::string NonBlankBytes(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    for (char c : line) {
      if (c != ' ') bytes += c;
    }
  }
  return bytes;
}

// Every line of the whole range must reach the quote, word for word and in
// order, and every line handed over is exactly its window wide.
TEST(Reflow, NoQuotedTextIsLost) {
  std::vector<std::string> paragraph;
  for (int i = 0; i < 40; ++i) paragraph.push_back(WordLine(200, i));
  std::vector<std::string> paragraphThenShort = paragraph;
  paragraphThenShort.push_back("short end.");
  paragraphThenShort.push_back("");
  paragraphThenShort.push_back("new paragraph");
  const NoLossCase cases[] = {
      {"a 300-byte line", {WordLine(300, 1)}, {}},
      {"a 300-byte line between short ones", {"before", WordLine(300, 2), "after"}, {}},
      {"a 5000-byte line without blanks", {std::string(5000, 'n')}, {}, false},
      {"a paragraph of 200-byte lines", paragraph, {}},
      {"a paragraph of 200-byte lines, then short lines", paragraphThenShort, {}},
      {"a carry of several lines at the end", {k60p + " " + WordLine(250, 3)}, {}},
      {"a range whose last line is broken", {"skipped", WordLine(300, 4), "also skipped"}, {2, 2}},
      {"a range ending in a paragraph", paragraph, {3, 20}},
  };
  for (const NoLossCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> quoted;
    int last = c.range.finishLine == 0 ? static_cast<int>(c.body.size()) : c.range.finishLine;
    for (int n = c.range.startLine; n <= last; ++n) quoted.push_back(c.body[static_cast<std::size_t>(n - 1)]);
    std::vector<std::string> lines = BodyLines(Message(c.body), c.range);
    EXPECT_EQ(NonBlankBytes(lines), NonBlankBytes(quoted));
    if (c.wordsWhole) {
      EXPECT_EQ(Words(lines), Words(quoted));
    }
    for (const std::string& line : lines) {
      EXPECT_EQ(line.size(), 64 + MeasureColorWindow(ColumnCount::kBytes, line, 64).allowance) << Readable(line);
    }
  }
}

TEST(Reflow, FlushWritesTwoLinesThenTheRest) {
  // The carried end fits one line: it is followed by one line of blanks.
  std::vector<std::string> lines = BodyLines(Message({k60p + " tail"}));
  EXPECT_EQ(lines, (std::vector<std::string>{Padded(k60p), Padded("tail"), Padded("")}));
  // A carried end of three lines: all three, and no blank line after them.
  std::string a(63, 'a'), b(63, 'b'), c(10, 'c');
  lines = BodyLines(Message({k60p + " " + a + " " + b + " " + c}));
  EXPECT_EQ(lines, (std::vector<std::string>{Padded(k60p), Padded(a), Padded(b), Padded(c)}));
}

// tests/data/quote/carry_bound.msg: 40 lines of 286 bytes, each leaving
// about 160 bytes more carried, then 70 lines of 50 bytes, a blank line and
// a last paragraph. Without the bound the carried text reached some 6,300
// bytes, the short lines never drained it, and the blank line and the last
// paragraph ran on inside it; with the bound it drains, the short lines
// end the run of carried text, and the paragraph gap shows. No word is
// lost either way.
TEST(Reflow, CarriedTextBeyondTheBoundIsWrittenOutAsItGoes) {
  std::string message = ReadFileBytes(TestDataPath("quote/carry_bound.msg"));
  std::vector<std::string> body = SplitCrlf(message);
  body.erase(body.begin(), body.begin() + 2);  // the sender and date lines
  std::vector<std::string> lines = BodyLines(message);
  EXPECT_EQ(Words(lines), Words(body));
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 2], Padded(""));
  EXPECT_EQ(lines.back(), Padded("A new paragraph after the gap."));
  // The short lines came out line for line again before the gap.
  EXPECT_EQ(Words(lines[lines.size() - 3]), Words(body[body.size() - 3]));
}

TEST(Reflow, RangeWritesItsCarryWithoutFiller) {
  std::vector<std::string> lines = BodyLines(Message({"one", k60p + " tail", "three"}), {1, 2});
  EXPECT_EQ(lines, (std::vector<std::string>{Padded("one"), Padded(k60p), Padded("tail")}));
}

}  // namespace
