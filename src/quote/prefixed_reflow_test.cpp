/*
 * Quotes whole messages in style B with a prefix set and compares the body lines with the expected
 * text. MakeInitialsStyle must run before a quote, since it fills the global customStyleB the job
 * works from; QuotedBody then checks and strips the header and footer. A table covers single
 * rules, a seeded random run checks that no non-blank byte is lost, and one test drives the
 * re-flow functions by hand to watch the carry between lines. Style and charset are global state,
 * so the quoting tests set the style afresh and the UTF-8 one puts the charset back.
 */
#include "quote/prefixed_reflow.h"

#include <gtest/gtest.h>

#include <random>

#include "quote/initials.h"
#include "quote/prefixed_lines.h"
#include "quote/quote_testing.h"
#include "options/program_options.h"
#include "quote/text_columns.h"

namespace {

using namespace quote_testing;

// Style B as an initials style; the header and footer are one line each.
void MakeInitialsStyle(const std::string& prefix, int width) {
  ResetConfiguration();
  BuildStyleTemplates();
  customStyleB.name = "Mail Bag     ";
  customStyleB.headerLine = "HEAD";
  customStyleB.footerLine = "FOOT";
  customStyleB.prefix = prefix;
  customStyleB.width = width;
}

std::vector<std::string> QuotedBody(const std::string& message, LineRange range = {}) {
  std::vector<std::string> lines = SplitCrlf(Quote(message, 'B', range));
  EXPECT_GE(lines.size(), 2u);
  // EXPECT_GE records a failure but does not stop, so this return keeps front(), back() and the
  // iterator range valid.
  if (lines.size() < 2) return {};
  EXPECT_EQ(lines.front(), "HEAD");
  EXPECT_EQ(lines.back(), "FOOT");
  return std::vector<std::string>(lines.begin() + 1, lines.end() - 1);
}

struct PrefixedCase {
  const char* label;
  std::string prefix;
  int width;
  std::vector<std::string> body;
  std::vector<std::string> expected;
};

// Found by GoogleTest through the argument's type, so a failing case is reported by its label.
void PrintTo(const PrefixedCase& c, std::ostream* os) { *os << c.label; }

class PrefixedReflowTest : public testing::TestWithParam<PrefixedCase> {};

TEST_P(PrefixedReflowTest, QuotesByTheRules) {
  const PrefixedCase& c = GetParam();
  MakeInitialsStyle(c.prefix, c.width);
  std::vector<std::string> lines = QuotedBody(Message(c.body));
  EXPECT_EQ(lines, c.expected) << ReadableLines(lines);
}

// With no blank to break at, the 18 columns left by width 20 after "> " cut it into 18 and 12
// dashes.
const std::string kDashes30(30, '-');

// Width 30 less the two columns of "> " leaves 28. In the first case column 28 falls inside
// "last", so the line ends before it; the carry then joins "See you." with two blanks because it
// ends in a period, and is broken again after "worked". Literals such as "\x03" "3" are split
// because a hex escape would otherwise swallow the digit after it.
INSTANTIATE_TEST_SUITE_P(
    Messages, PrefixedReflowTest,
    testing::Values(
        PrefixedCase{"LongLineCarriesIntoTheNext", "> ", 30,
                     {"I tried the new settings last night and they worked fine.", "See you."},
                     {"> I tried the new settings", "> last night and they worked", "> fine.  See you."}},
        PrefixedCase{"BlankLineKeepsTheParagraph", "> ", 30,
                     {"aaa bbb ccc ddd eee fff ggg hhh iii", "", "Bye"},
                     {"> aaa bbb ccc ddd eee fff ggg", "> hhh iii", "", "> Bye"}},
        PrefixedCase{"BlanksOnlyLineIsAGap", "> ", 30, {"one", "     ", "two"}, {"> one", "", "> two"}},
        PrefixedCase{"InitialsInThePrefix", " %i> ", 79, {"Hello"}, {" JD> Hello"}},
        PrefixedCase{"PercentSigns", "%%i %x %", 79, {"Hi"}, {"%i %x %Hi"}},
        PrefixedCase{"ShortLinesStayApart", "> ", 79, {"one", "two"}, {"> one", "> two"}},
        PrefixedCase{"QuotedLinesGainOneMark", " %i> ", 79,
                     {" AB> text  ", "> x", ">>>> deep", "JD>", "\x03" "3 JD> colored", "Q>"},
                     {" AB>> text", ">> x", ">>>>> deep", "JD>>", "\x03" "3 JD>> colored", "Q>>"}},
        PrefixedCase{"LookAlikesAreText", "> ", 79,
                     {">>text", "  AB> two blanks", "ABCD> four letters", "1> digit"},
                     {"> >>text", ">   AB> two blanks", "> ABCD> four letters", "> 1> digit"}},
        PrefixedCase{"CarryIsWrittenBeforeAQuotedLine", "> ", 30,
                     {"aaa bbb ccc ddd eee fff ggg hhh iii", " JD> said so"},
                     {"> aaa bbb ccc ddd eee fff ggg", "> hhh iii", " JD>> said so"}},
        PrefixedCase{"NoFillerAfterTheLastLine", "> ", 30, {"aaa bbb ccc ddd eee fff ggg hhh iii"},
                     {"> aaa bbb ccc ddd eee fff ggg", "> hhh iii"}},
        PrefixedCase{"LongWordBrokenWithoutLoss", "> ", 20, {kDashes30},
                     {"> " + std::string(18, '-'), "> " + std::string(12, '-')}},
        PrefixedCase{"ColorCodesTakeNoColumn", "\x03" "3>\x03" "0 ", 20,
                     {"\x03" "1aaaa bbbb\x03" "0 cccc dddd eeee"},
                     {"\x03" "3>\x03" "0 \x03" "1aaaa bbbb\x03" "0 cccc", "\x03" "3>\x03" "0 dddd eeee"}},
        PrefixedCase{"ColorCodesOnlyAreText", "> ", 79, {"\x03" "3"}, {"> \x03" "3"}},
        PrefixedCase{"PrefixWiderThanTheWidth", std::string(25, 'x') + "> ", 20, {"one two three"},
                     {std::string(25, 'x') + "> one", std::string(25, 'x') + "> two",
                      std::string(25, 'x') + "> three"}},
        PrefixedCase{"QuotedLineIsNeverBroken", "> ", 20, {"> " + std::string(2000, 'q')},
                     {">> " + std::string(2000, 'q')}}),
    [](const testing::TestParamInfo<PrefixedCase>& p) { return std::string(p.param.label); });

TEST(PrefixedQuote, RangeEndWritesTheCarryAndNoFiller) {
  MakeInitialsStyle("> ", 30);
  std::string message = Message({"skip", "aaa bbb ccc ddd eee fff ggg hhh iii", "not quoted"});
  EXPECT_EQ(QuotedBody(message, {2, 2}), (std::vector<std::string>{"> aaa bbb ccc ddd eee fff ggg", "> hhh iii"}));
  EXPECT_EQ(QuotedBody(message, {3, 5}), (std::vector<std::string>{"> not quoted", "", ""}));
}

TEST(PrefixedQuote, UndefinedOrUnprefixedStyleIsToday) {
  MakeInitialsStyle("> ", 30);
  std::string message = Message({"aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp qqq rrr"});
  customStyleB.prefix.reset();
  std::string plain = Quote(message, 'B');
  customStyleB.prefix = "> ";
  customStyleB.name = kUndefinedNameB;
  EXPECT_EQ(Quote(message, 'B'), plain);
  // The framed style pads its lines; a prefixed line here could hold at most 30 bytes, so 64 shows
  // the prefix was ignored.
  EXPECT_EQ(SplitCrlf(plain).at(1).size(), 64u);
}

TEST(ShownColumns, ColorCodesTakeNone) {
  constexpr ColumnCount kBytes = ColumnCount::kBytes;
  EXPECT_EQ(ShownColumns("\x03" "3JD>\x03" "0 ", kBytes), 4u);
  EXPECT_EQ(ShownColumns("\x03" "9x\x03", kBytes), 4u);  // ^C9 and a last ^C take their columns
  // The result is not cut to the text's length, so a caller must compare it with the size, as
  // ReflowPrefixed does before breaking.
  EXPECT_EQ(WindowBytes("abc", 10, kBytes), 10u);
  // Three columns are a, b and c; the two bytes of the color code between them come on top, giving
  // 5.
  EXPECT_EQ(WindowBytes("ab\x03" "1cd", 3, kBytes), 5u);
}

// The message's non-blank bytes, in order, from the quote: each line
// without the prefix, or a re-quoted one without the mark it gained.
std::string NonBlankBytesOfQuote(const std::vector<std::string>& lines, const std::string& prefix) {
  std::string bytes;
  for (std::string line : lines) {
    // A re-quoted line can't be mistaken for a prefixed one in the random test: its prefixes
    // contain "|", which the message alphabet lacks.
    if (line.compare(0, prefix.size(), prefix) == 0) {
      line.erase(0, prefix.size());
    } else if (!line.empty()) {
      std::size_t markEnd = QuoteMarkEnd(line);
      EXPECT_NE(markEnd, 0u) << Readable(line);
      // markEnd is just past the last ">", so markEnd - 1 is a mark; those in a run are alike, so
      // removing the last undoes the gain.
      if (markEnd != 0) line.erase(markEnd - 1, 1);
    }
    // Blanks are left out because breaking, joining and trimming may drop or add them.
    for (char c : line) if (c != ' ') bytes += c;
  }
  return bytes;
}

TEST(PrefixedQuote, RandomMessagesLoseNoByte) {
  // A fixed seed gives the same messages on every run, so a failure can be repeated.
  std::mt19937 random(13);
  const std::string alphabet = "abcdefghij     ..>>>\x03" "3AB";
  for (int round = 0; round < 300; ++round) {
    int width = 20 + static_cast<int>(random() % 60);
    // Every seventh round the prefix takes 31 columns, so widths 20 to 31 leave no room and
    // exercise the one-word-per-line path.
    std::string prefix = round % 7 == 0 ? std::string(30, '|') + " " : " %i| ";
    MakeInitialsStyle(prefix, width);
    std::vector<std::string> body;
    std::string expected;
    for (int n = static_cast<int>(random() % 12); n > 0; --n) {
      std::string line;
      for (int k = static_cast<int>(random() % 200); k > 0; --k) line += alphabet[random() % alphabet.size()];
      // This counts as already quoted only if a blank, the line's end or more marks leading to one
      // of these follow; " AB>a" stays ordinary text.
      if (random() % 4 == 0) line = " AB>" + line;
      body.push_back(line);
      for (char c : line) if (c != ' ') expected += c;
    }
    std::vector<std::string> lines = QuotedBody(Message(body));
    std::string expandedPrefix = ExpandPrefix(prefix, "JD");
    ASSERT_EQ(NonBlankBytesOfQuote(lines, expandedPrefix), expected) << ReadableLines(body) << ReadableLines(lines);
    long window = width - static_cast<long>(ShownColumns(expandedPrefix, ColumnCount::kBytes));
    for (const std::string& line : lines) {
      // Re-quoted lines are never broken, and without a window a whole word is written, so neither
      // is held to the width.
      if (window > 0 && line.compare(0, expandedPrefix.size(), expandedPrefix) == 0) {
        EXPECT_LE(ShownColumns(line, ColumnCount::kBytes), static_cast<std::size_t>(width)) << Readable(line);
      }
      EXPECT_TRUE(line.empty() || line.back() != ' ') << Readable(line);
    }
  }
}

TEST(PrefixedQuote, CarriedTextStaysBounded) {
  MakeInitialsStyle("> ", 20);
  std::string word = "abcdefghi ";
  std::string longLine;
  while (longLine.size() < 1000) longLine += word;
  // Each message line brings 100 words but would write only a line or two by itself, so the carry
  // would keep growing without the loop that enforces kCarryBound.
  std::string message = Message(std::vector<std::string>(50, longLine));
  TextReader reader = TextReaderOnBytes(message, FileRole::kMessage);
  std::string quote;
  ByteWriter writer = ByteWriterOnMemory(&quote, FileRole::kQuote);
  QuoteSink sink;
  sink.file = &writer;
  QuoteJob job;
  job.chosenStyle = 'B';
  job.message = &reader;
  job.sink = &sink;
  // The two header lines are skipped, not read, so fromName stays empty; that does no harm, as ">
  // " has no %i.
  SkipTextLine(reader);
  SkipTextLine(reader);
  // Sets the prefix and window that the calls below measure against, so it must come first.
  ASSERT_TRUE(StartPrefixedQuote(job));
  while (!AtTextEnd(reader)) {
    QuotePrefixedLine(job);
    ASSERT_LE(TextSize(job.carryText), kCarryBound);
  }
  WritePrefixedCarry(job);
  // Must precede reading quote, which may lack bytes the writer still holds.
  FlushBytes(writer);
  std::vector<std::string> lines = SplitCrlf(quote);
  EXPECT_EQ(lines.size(), 50u * 100u);
  // Two words need 9 + 1 + 9 = 19 columns and the window has 18, so each of the 5000 words gets
  // its own line.
  for (const std::string& line : lines) EXPECT_EQ(line, "> abcdefghi");
}

}  // namespace

namespace {

// With --charset=utf-8 columns are characters' columns: a wide character
// that would cross the window's end starts the next line, and none is cut.
TEST(PrefixedQuoteUtf8, CountsColumns) {
  // The prefix takes 5 of the 20 columns. Seven wide characters fill 14 of the remaining 15, and
  // an eighth would need two, so it starts the next line.
  MutableOptions().charset = Charset::kUtf8;
  MakeInitialsStyle(" %i» ", 20);
  std::vector<std::string> lines =
      QuotedBody(Crlf({"JÖRG MÜLLER", "date", "漢字漢字漢字漢字漢字 word éé ünïcödé", " AB> 日本"}));
  // Restored before the check, since the option is global and would change how later tests count
  // columns.
  MutableOptions().charset = Charset::kCp437;
  EXPECT_EQ(lines, (std::vector<std::string>{" JM» 漢字漢字漢字漢", " JM» 字漢字 word éé", " JM» ünïcödé",
                                             " AB>> 日本"}))
      << ReadableLines(lines);
}

}  // namespace
