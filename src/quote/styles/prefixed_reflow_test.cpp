/*
 * Runs whole messages through style B set up with a quote prefix and compares the lines that come
 * out. MakeInitialsStyle writes the shared test configuration, so it has to run before the message
 * is quoted; QuotedBody checks the one-line header and footer and hands back what lies between.
 * Fixed cases pin the layout rules, a random test checks that no text is lost, and others cover
 * line ranges, long paragraphs and UTF-8.
 */
#include "quote/styles/prefixed_reflow.h"

#include <gtest/gtest.h>

#include <random>

#include "config/test_settings.h"
#include "options/program_options.h"
#include "quote/output/quote_testing.h"
#include "quote/paragraph/line_kinds.h"
#include "quote/styles/initials.h"
#include "quote/window/column_measure.h"

namespace {

using namespace quote_testing;

// Style B as an initials style; the header and footer are one line each.
void MakeInitialsStyle(const std::string& prefix, int width) {
  ResetTestConfiguration();
  // B counts as defined through its name: a test below puts kUndefinedNameB back and the prefix no
  // longer applies.
  TestConfiguration().styleB.name = "Mail Bag     ";
  TestConfiguration().styleB.headerLine = "HEAD";
  TestConfiguration().styleB.footerLine = "FOOT";
  TestConfiguration().styleB.prefix = prefix;
  // The width includes the prefix: 30 with "> " leaves 28 columns for text.
  TestConfiguration().styleB.width = width;
}

// The lines of the quote in style B between its header and its footer, both checked on the way.
std::vector<std::string> QuotedBody(const std::string& message, LineRange range = {}) {
  std::vector<std::string> lines = SplitCrlf(Quote(message, 'B', range));
  EXPECT_GE(lines.size(), 2u);
  // EXPECT_GE does not stop the function, and front and back of an empty vector would be undefined
  // behaviour.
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

void PrintTo(const PrefixedCase& c, std::ostream* os) { *os << c.label; }

class PrefixedReflowTest : public testing::TestWithParam<PrefixedCase> {};

TEST_P(PrefixedReflowTest, QuotesByTheRules) {
  const PrefixedCase& c = GetParam();
  MakeInitialsStyle(c.prefix, c.width);
  std::vector<std::string> lines = QuotedBody(Message(c.body));
  EXPECT_EQ(lines, c.expected) << ReadableLines(lines);
}

const std::string kLetters30(30, 'x');

INSTANTIATE_TEST_SUITE_P(
    Messages, PrefixedReflowTest,
    testing::Values(
        PrefixedCase{"LongLineCarriesIntoTheNext",
                     "> ",
                     30,
                     {"I tried the new settings last night and they worked fine.", "See you."},
                     {"> I tried the new settings", "> last night and they worked", "> fine.  See you."}},
        PrefixedCase{"BlankLineKeepsTheParagraph",
                     "> ",
                     30,
                     {"aaa bbb ccc ddd eee fff ggg hhh iii", "", "Bye"},
                     {"> aaa bbb ccc ddd eee fff ggg", "> hhh iii", "", "> Bye"}},
        PrefixedCase{"BlanksOnlyLineIsAGap", "> ", 30, {"one", "     ", "two"}, {"> one", "", "> two"}},
        PrefixedCase{"InitialsInThePrefix", " %i> ", 79, {"Hello"}, {" JD> Hello"}},
        PrefixedCase{"PercentSigns", "%%i %x %", 79, {"Hi"}, {"%i %x %Hi"}},
        PrefixedCase{"ShortLinesStayApart", "> ", 79, {"one", "two"}, {"> one", "> two"}},
        PrefixedCase{"QuotedLinesGainOneMark",
                     " %i> ",
                     79,
                     {" AB> text  ", "> x", ">>>> deep", "JD>",
                      "\x03"
                      "3 JD> colored",
                      "Q>"},
                     {" AB>> text", ">> x", ">>>>> deep", "JD>>",
                      "\x03"
                      "3 JD>> colored",
                      "Q>>"}},
        // ">>text" is quoted: marks without letters need no blank after them.
        PrefixedCase{"LookAlikesAreText",
                     "> ",
                     79,
                     {">>text", "cat>file", "ABCD> four letters", "1> digit", "    AB> four blanks"},
                     {">>>text", "> cat>file", "> ABCD> four letters", "> 1> digit", ">     AB> four blanks"}},
        PrefixedCase{"UpToThreeBlanksBeforeAQuote", "> ", 79, {"  AB> two blanks"}, {"  AB>> two blanks"}},
        PrefixedCase{"CarryIsWrittenBeforeAQuotedLine",
                     "> ",
                     30,
                     {"aaa bbb ccc ddd eee fff ggg hhh iii", " JD> said so"},
                     {"> aaa bbb ccc ddd eee fff ggg", "> hhh iii", " JD>> said so"}},
        PrefixedCase{"NoFillerAfterTheLastLine",
                     "> ",
                     30,
                     {"aaa bbb ccc ddd eee fff ggg hhh iii"},
                     {"> aaa bbb ccc ddd eee fff ggg", "> hhh iii"}},
        PrefixedCase{
            "WordWiderThanTheWindowKeptWhole", "> ", 24, {"a " + kLetters30 + " b"}, {"> a", "> " + kLetters30, "> b"}},
        // A code goes with the text after it, so the break takes it along.
        PrefixedCase{"ColorCodesTakeNoColumn",
                     "\x03"
                     "3>\x03"
                     "0 ",
                     24,
                     {"\x03"
                      "1aaaa bbbb\x03"
                      "0 cccc dddd eeee"},
                     {"\x03"
                      "3>\x03"
                      "0 \x03"
                      "1aaaa bbbb \x03"
                      "0cccc",
                      "\x03"
                      "3>\x03"
                      "0 dddd eeee"}},
        PrefixedCase{"ColorCodesOnlyAreABlankLine",
                     "> ",
                     79,
                     {"\x03"
                      "3"},
                     {"\x03"
                      "3"}},
        PrefixedCase{"PrefixLeavingNoRoomKeepsLinesWhole",
                     std::string(25, 'x') + "> ",
                     40,
                     {"one two three"},
                     {std::string(25, 'x') + "> one two three"}},
        PrefixedCase{"QuotedLineWithoutRoomIsKeptWhole",
                     "> ",
                     20,
                     {"> " + std::string(2000, 'q')},
                     {">> " + std::string(2000, 'q')}}),
    [](const testing::TestParamInfo<PrefixedCase>& p) { return std::string(p.param.label); });

TEST(PrefixedQuote, RangeEndWritesTheCarryAndNoFiller) {
  MakeInitialsStyle("> ", 30);
  std::string message = Message({"skip", "aaa bbb ccc ddd eee fff ggg hhh iii", "not quoted"});
  // Only the second line is in range: its leftover "hhh iii" is still written, and neither
  // neighbour is joined to it.
  EXPECT_EQ(QuotedBody(message, {2, 2}), (std::vector<std::string>{"> aaa bbb ccc ddd eee fff ggg", "> hhh iii"}));
  EXPECT_EQ(QuotedBody(message, {3, 5}), (std::vector<std::string>{"> not quoted", "", ""}));
}

// Without a prefix, or with the undefined name, style B must give the same quote.
TEST(PrefixedQuote, UndefinedOrUnprefixedStyleIsToday) {
  MakeInitialsStyle("> ", 30);
  std::string message = Message({"aaa bbb ccc ddd eee fff ggg hhh iii jjj kkk lll mmm nnn ooo ppp qqq rrr"});
  TestConfiguration().styleB.prefix.reset();
  std::string plain = Quote(message, 'B');
  TestConfiguration().styleB.prefix = "> ";
  TestConfiguration().styleB.name = kUndefinedNameB;
  EXPECT_EQ(Quote(message, 'B'), plain);
  EXPECT_EQ(SplitCrlf(plain).at(1).size(), 64u);
}

TEST(Initials, FromTheFirstAndLastWord) {
  const std::pair<const char*, const char*> cases[] = {{"JOHN DOE #5", "JD"},
                                                       {"SYSOP DAVE #1 @1", "SD"},
                                                       {"cher", "C"},
                                                       {"#12 @3!", ""},
                                                       {"", ""},
                                                       {"anna maria lee", "AL"},
                                                       {"\x03"
                                                        "3bob",
                                                        "B"},
                                                       {"  x  y  ", "XY"}};
  for (const auto& [sender, initials] : cases) EXPECT_EQ(SenderInitials(sender, Charset::kCp437), initials) << sender;
}

// The text of lines, in order, without blanks: each line without the
// style's prefix, or without the quote prefix it has.
std::string NonBlankText(const std::vector<std::string>& lines, const std::string& prefix) {
  std::string bytes;
  for (std::string line : lines) {
    // An empty prefix would match every line, so the message itself, passed with "", goes to the
    // other branch.
    if (!prefix.empty() && line.compare(0, prefix.size(), prefix) == 0) {
      line.erase(0, prefix.size());
    } else {
      LineFacts facts;
      ClassifyLine(line, false, facts);
      // Message line " AB> text" and its quote " AB>> text" both come down to the same text, so
      // the added mark does not count as a difference.
      line.erase(0, facts.prefixEnd);
    }
    // Blanks are left out because the re-flow changes them: a line break takes one away and a join
    // puts some in.
    for (char c : line)
      if (c != ' ') bytes += c;
  }
  return bytes;
}

// Builds 300 random messages and checks that their text survives in order, that re-flowed lines
// keep to the width where the prefix leaves room, and that no line ends in a blank.
TEST(PrefixedQuote, RandomMessagesLoseNoByte) {
  // The fixed seed gives the same messages on every run, so a failure can be repeated.
  std::mt19937 random(13);
  const std::string alphabet =
      "abcdefghij     ..\x03"
      "3AB";
  for (int round = 0; round < 300; ++round) {
    int width = 20 + static_cast<int>(random() % 60);
    // Every seventh round takes a prefix of 31 columns, which at widths of 20 to 31 leaves no room
    // for text at all; " JD| " takes 5.
    std::string prefix = round % 7 == 0 ? std::string(30, '|') + " " : " %i| ";
    MakeInitialsStyle(prefix, width);
    std::vector<std::string> body;
    for (int n = static_cast<int>(random() % 12); n > 0; --n) {
      std::string line;
      for (int k = static_cast<int>(random() % 200); k > 0; --k) line += alphabet[random() % alphabet.size()];
      if (random() % 4 == 0) line = " AB>" + line;
      body.push_back(line);
    }
    std::vector<std::string> lines = QuotedBody(Message(body));
    std::string expandedPrefix = ExpandPrefix(prefix, "JD");
    // Both sides are stripped of prefixes and blanks, so lost, doubled or reordered bytes show
    // here; the first failing round ends the test.
    ASSERT_EQ(NonBlankText(lines, expandedPrefix), NonBlankText(body, ""))
        << ReadableLines(body) << ReadableLines(lines);
    bool room = width - static_cast<long>(VisibleColumns(expandedPrefix, false)) >= 20;
    for (const std::string& line : lines) {
      // The min keeps substr from throwing on a line shorter than the prefix, such as an empty
      // one.
      std::string_view text = std::string_view(line).substr(std::min(line.size(), expandedPrefix.size()));
      // Past the width only a word of its own, or a line kept whole.
      bool keptWhole = false;
      for (const std::string& original : body) keptWhole |= original.find(text) != std::string::npos;
      bool oneWord = text.find(' ') == std::string_view::npos;
      if (room && line.compare(0, expandedPrefix.size(), expandedPrefix) == 0 && !keptWhole && !oneWord) {
        EXPECT_LE(VisibleColumns(line, false), static_cast<std::size_t>(width)) << Readable(line);
      }
      EXPECT_TRUE(line.empty() || line.back() != ' ') << Readable(line);
    }
  }
}

TEST(PrefixedQuote, ALongParagraphIsReflowedAsItStreams) {
  // Two words of nine letters and a blank take 19 of the 20 columns after "> "; a third would need
  // 29.
  MakeInitialsStyle("> ", 22);
  std::string longLine;
  while (longLine.size() < 1000) longLine += "abcdefghi ";
  std::vector<std::string> lines = QuotedBody(Message(std::vector<std::string>(50, longLine)));
  // Each of the 50 message lines has 100 words, which make 50 quote lines of two; the even count
  // leaves no odd word to join the next line.
  EXPECT_EQ(lines.size(), 50u * 50u);
  for (const std::string& line : lines) ASSERT_EQ(line, "> abcdefghi abcdefghi");
}

}  // namespace

namespace {

// With --charset=utf-8 columns are characters' columns: a wide character
// that would cross the window's end starts the next line, and none is cut.
TEST(PrefixedQuoteUtf8, CountsColumns) {
  TestOptions().charset = Charset::kUtf8;
  // " JM» " takes 5 of 26 columns. The ten wide characters need 20 of the 21 left, so "word"
  // starts the next line.
  MakeInitialsStyle(" %i» ", 26);
  std::vector<std::string> lines =
      QuotedBody(Crlf({"JÖRG MÜLLER", "date", "漢字漢字漢字漢字漢字 word éé ünïcödé", " AB> 日本"}));
  // Put back before the check because the options are shared with the other tests.
  TestOptions().charset = Charset::kCp437;
  EXPECT_EQ(lines, (std::vector<std::string>{" JM» 漢字漢字漢字漢字漢字", " JM» word éé ünïcödé", " AB>> 日本"}))
      << ReadableLines(lines);
}

}  // namespace
