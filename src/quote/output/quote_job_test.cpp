/*
 * Quotes messages built in memory and compares the resulting bytes or lines with what the line
 * range, style key and configuration should give. Most tests go through Quote or BodyLines; the
 * phase test drives WriteStylePhase directly, and the last one measures time instead of content.
 * The configuration is shared state, so the tests that change it reset it before they start and
 * again when they are done.
 */
#include "quote/output/quote_job.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>

#include "platform/cp437.h"
#include "quote/output/quote_testing.h"
#include "quote/output/test_run.h"
#include "quote/styles/job.h"
#include "quote/styles/style_set.h"
#include "quote/styles/style_table.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;

struct RangeCase {
  const char* what;
  LineRange range;
  std::vector<std::string> lines;
};

const std::vector<std::string> kFiveLines = {"line 1", "line 2", "line 3", "line 4", "line 5"};

// Finish 0 means to the end of the message, while any other finish makes the general engine count
// line numbers. So {4, 7} on five lines quotes 4 and 5 and then two empty lines, and {4, 2} never
// enters the loop. Start 0 skips nothing, just as start 1 does, and start 9 stops skipping at the
// end of the body.
TEST(QuoteJob, LineRanges) {
  const RangeCase cases[] = {
      {"the start values quote everything",
       {1, 0},
       {Padded("line 1"), Padded("line 2"), Padded("line 3"), Padded("line 4"), Padded("line 5")}},
      {"start 3 to the end", {3, 0}, {Padded("line 3"), Padded("line 4"), Padded("line 5")}},
      {"start 2 finish 4", {2, 4}, {Padded("line 2"), Padded("line 3"), Padded("line 4")}},
      {"finish past the end reads empty lines", {4, 7}, {Padded("line 4"), Padded("line 5"), Padded(""), Padded("")}},
      {"start past the end", {9, 0}, {}},
      {"finish before start", {4, 2}, {}},
      {"start 0 counts from line 1",
       {0, 0},
       {Padded("line 1"), Padded("line 2"), Padded("line 3"), Padded("line 4"), Padded("line 5")}},
  };
  for (const RangeCase& c : cases) {
    EXPECT_EQ(BodyLines(Message(kFiveLines), c.range), c.lines) << c.what;
  }
}

// The three messages end after the second header line, after the first, and before any; missing
// header text must not change the number of lines the style writes.
TEST(QuoteJob, AMessageWithoutBodyGivesHeaderAndFooter) {
  ResetTestConfiguration();
  const std::string bodyless[] = {Crlf({"JOHN DOE #5", "Mon Jun 14 21:35:08 1993"}), "JOHN DOE #5\r\n", ""};
  for (const std::string& message : bodyless) {
    std::vector<std::string> lines = SplitCrlf(Quote(message, '2'));
    EXPECT_EQ(lines.size(), 3u) << Readable(message) << "\n" << ReadableLines(lines);
  }
}

TEST(QuoteJob, PhasesAndKeysOutsideTheSetWriteNothing) {
  ResetTestConfiguration();
  for (char key : {'0', '9', 'a', 'b', 'C', '\x1b', '\0'}) {
    // The key is printed as a number because ESC and NUL would not be readable in a failure
    // message.
    EXPECT_EQ(Quote(Message({"text"}), key), "") << "key " << int{key};
  }
  // Built by hand, without a message: only the style phases are called here, never the body
  // engines.
  QuoteJob job;
  job.run = TestRunNow();
  std::string out;
  ByteWriter writer = ByteWriterOnMemory(&out, FileRole::kQuote);
  QuoteSink sink;
  sink.file = &writer;
  job.sink = &sink;
  for (char key : {'1', '2', '3', '4', '5', '6', '7', '8', 'A', 'B'}) {
    job.chosenStyle = key;
    WriteStylePhase(job, static_cast<StylePhase>(0));
    WriteStylePhase(job, static_cast<StylePhase>(4));
    WriteStylePhase(job, static_cast<StylePhase>(-1));
  }
  EXPECT_EQ(out, "");
}

TEST(StyleTable, ColorCharactersGoInUnchanged) {
  ResetTestConfiguration();
  EXPECT_EQ(BuiltStyleOf(TestRun().styles, '1')->left, "␃7│o│␃0 "_cp);
  // Sizes are bytes of the built line, so colour codes count although they take no column on
  // screen.
  EXPECT_EQ(BuiltStyleOf(TestRun().styles, '2')->bottom.size(), 77u);
  EXPECT_EQ(BuiltStyleOf(TestRun().styles, '1')->bottom.size(), 81u);
  // Only '2' is a digit here. The other three must still follow byte 3 as they stand: 'x' before
  // the name in the header, byte 26 before the text in style 2's left edge, and the blank before
  // the title in its bottom line.
  TestConfiguration().colors = ColorSet{'x', '2', '\x1a', ' '};
  EXPECT_EQ(SplitCrlf(Quote(Message({}), '5')).front().substr(0, 12), "␃2╔══[␃5■␃2]"_cp);
  EXPECT_EQ(BuiltStyleOf(TestRun().styles, '2')->left, "␃2│␃␚ "_cp);
  EXPECT_EQ(BuiltStyleOf(TestRun().styles, '7')->bottom.substr(0, 3), "␃2└"_cp);
  EXPECT_EQ(BuiltStyleOf(TestRun().styles, '2')->bottom,
            "␃2╘══════════════════════════════[␃  CiteMaker! 2.3 ␃2]══════════════════╛␃0█"_cp);
  std::vector<std::string> lines = SplitCrlf(Quote(Message({}), '6'));
  // An assertion that ends the test, since lines[0] is read next.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 4), "␃2──"_cp);
  EXPECT_NE(lines[0].find("␃x JOHN DOE #5 ␃2"_cp), std::string::npos);
  ResetTestConfiguration();
}

TEST(CustomStyles, WriteTheirLinesAndBareBodyLines) {
  ResetTestConfiguration();
  // The literal is split after \x03 because a hex escape takes every hex digit that follows, so
  // the 3 would otherwise become part of it.
  TestConfiguration().styleA.headerLine =
      "\x03"
      "3>> header";
  TestConfiguration().styleA.footerLine =
      "\x03"
      "3<< footer";
  TestConfiguration().styleB.headerLine = "";
  TestConfiguration().styleB.footerLine = "";
  std::string message = Message({"Thanks."});
  EXPECT_EQ(Quote(message, 'A'), Crlf({"\x03"
                                       "3>> header",
                                       Padded("Thanks."),
                                       "\x03"
                                       "3<< footer"}));
  // An empty header or footer setting still writes its line, as an empty one.
  EXPECT_EQ(Quote(message, 'B'), Crlf({"", Padded("Thanks."), ""}));
  ResetTestConfiguration();
}

// Bytes a message may hold that no editor would write: each still gives a
// quote, the body's bytes reach it unchanged and in order.
struct BadInputCase {
  const char* what;
  std::string body;
  std::string quotedBytes;  // the non-blank bytes that must reach the quote
};

TEST(QuoteJob, AnyBytesGiveAQuote) {
  ResetTestConfiguration();
  // The explicit length keeps the bytes after the first NUL, where a plain C string would end.
  std::string nulLine("a\0b\0\0c", 6);
  std::string controls;
  for (int b = 0; b < 32; ++b) {
    // CR and LF are left out because they form line ends, and byte 26 because it ends the message,
    // as a case below shows.
    if (b != 10 && b != 13 && b != 26) controls += static_cast<char>(b);
  }
  const BadInputCase cases[] = {
      {"NUL bytes", nulLine + "\r\n", nulLine},
      {"control bytes", controls + "\r\n", controls},
      {"escape sequences", "\x1b[2J\x1b[31mred\x1b[0m\r\n", "\x1b[2J\x1b[31mred\x1b[0m"},
      {"byte 26 ends the message", "kept\r\nalso\x1a lost\r\ngone\r\n", "keptalso"},
      {"no line end at all", "just text", "justtext"},
      {"lone LFs only", "a\nb\nc", "a\nb\nc"},
      {"high bytes", "\x80\xff\xfe\xb0", "\x80\xff\xfe\xb0"},
      {"a megabyte line", std::string(1 << 20, 'm'), std::string(1 << 20, 'm')},
  };
  for (const BadInputCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = BodyLines(Message({}) + c.body);
    std::string all;
    for (const std::string& line : lines) all += line;
    // A lone LF is a byte of the line, so it is kept too.
    std::string expected;
    // Blanks are dropped from both sides, because padding and wrapping change them. What remains
    // checks the bytes and their order but not where lines break, so the megabyte line can be
    // compared whole.
    for (char ch : c.quotedBytes) {
      if (ch != ' ') expected += ch;
    }
    std::string actual;
    for (char ch : all) {
      if (ch != ' ') actual += ch;
    }
    EXPECT_EQ(actual, expected);
  }
  // Missing header lines and an empty file are fine for every style.
  for (char key : {'1', '2', '3', '4', '5', '6', '7', '8', 'A', 'B'}) {
    EXPECT_FALSE(SplitCrlf(Quote("", key)).empty()) << key;
    EXPECT_FALSE(SplitCrlf(Quote(std::string("\0\0\0", 3), key)).empty()) << key;
  }
}

// One line without a line end, made of words of 6 to 8 bytes with their blank; it passes 10 MiB by
// less than one word.
std::string Sentence10Mb() {
  std::string text;
  for (int i = 0; text.size() < (10u << 20); ++i) text += "word" + std::to_string(i % 1000) + " ";
  return text;
}

double SecondsToQuote(const std::string& message) {
  auto start = std::chrono::steady_clock::now();
  std::string quote = Quote(message, '3');
  // A quote cut short would look fast, so it must at least outgrow its message.
  EXPECT_GT(quote.size(), message.size());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Linear time: a quadratic re-copying of the carried text would take
// minutes on these.
TEST(QuoteJob, LargeMessagesQuoteQuickly) {
  ResetTestConfiguration();
  std::string oneLine = Message({}) + Sentence10Mb();
  EXPECT_LT(SecondsToQuote(oneLine), 5.0);
  // Without a blank there is no word boundary to wrap at anywhere in the 10 MiB.
  std::string noBlanks = Message({}) + std::string(10 << 20, 'x');
  EXPECT_LT(SecondsToQuote(noBlanks), 5.0);
  // The carried rest of a long line is taken two lines at a time by the
  // short lines that follow it.
  std::string longThenShort = Message({}) + std::string(4 << 20, 'y') + "\r\n";
  for (int i = 0; i < 100000; ++i) longThenShort += "short " + std::to_string(i) + "\r\n";
  EXPECT_LT(SecondsToQuote(longThenShort), 5.0);
  std::string ordinary = Message({});
  const std::string line = "An ordinary line of a message, the way an editor wraps it, 79 bytes long ....";
  while (ordinary.size() < (50u << 20)) ordinary += line + "\r\n";
  // Five times the bytes of the first cases, with twice their time limit.
  EXPECT_LT(SecondsToQuote(ordinary), 10.0);
}

}  // namespace
