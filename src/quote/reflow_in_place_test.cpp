// The in-place engine against the general one: the same quote, byte for
// byte, on the same message read from a file, in every style and over
// line ranges. (The fuzz checks compare the two on every fuzz input too.)
#include "quote/reflow_in_place.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "message_generator.h"
#include "options/program_options.h"
#include "quote/quote_testing.h"
#include "quote/reflow.h"
#include "support/fresh_dir_test.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;

// The random tests pick a style with kStyles[round % 10], so this string must keep at least ten
// characters.
constexpr char kStyles[] = "12345678AB";
// The ^C byte is kept as a string of its own and joined with +, because a digit or a letter up to
// f written straight after \x03 in a literal would be read as part of the hex escape.
const std::string kC = "\x03";

// Each call opens the file anew, so both engines start at its first byte. A failed open is an
// EXPECT because gtest's ASSERT macros need a function that returns void.
std::string QuoteFile(const std::string& path, char style, LineRange range, QuoteEngine engine) {
  TextReader reader;
  EXPECT_EQ(OpenTextFile(path, FileRole::kMessage, reader), 0);
  std::string quote = QuoteMessageToString(reader, style, range, engine);
  CloseTextFile(reader);
  return quote;
}

// Where two quotes part, by line, without printing megabytes.
std::string FirstDifference(const std::string& general, const std::string& inPlace) {
  // When one quote is the beginning of the other, at stops at the shorter one's length, and the
  // two sizes in the message tell the rest.
  std::size_t at = 0;
  while (at < general.size() && at < inPlace.size() && general[at] == inPlace[at]) ++at;
  // The search starts one byte before the difference, so a differing LF still counts to the line
  // it ends. At byte 0 there is nothing before it, and 0 - 1 would wrap around.
  std::size_t lineStart = general.rfind('\n', at == 0 ? 0 : at - 1);
  lineStart = lineStart == std::string::npos ? 0 : lineStart + 1;
  // The bytes before the difference are equal, so one lineStart serves both quotes. Without a CR
  // the count is huge and substr stops at the end of the quote.
  auto lineAt = [&](const std::string& quote) { return Readable(quote.substr(lineStart, quote.find('\r', lineStart) - lineStart)); };
  return "sizes " + std::to_string(general.size()) + " and " + std::to_string(inPlace.size()) + ", first difference at byte " +
         std::to_string(at) + "\n  general:  [" + lineAt(general) + "]\n  in place: [" + lineAt(inPlace) + "]";
}

// The fixture for all tests here: each one hands a message to ExpectSameQuotes, which writes it to
// MSG and compares the engines for every style and range given.
class InPlaceEngine : public InFreshDirTest {
 protected:
  // The templates are built after the reset so that they follow the reset options; the UTF-8 test
  // rebuilds them for the same reason when it changes the charset.
  void SetUp() override {
    InFreshDirTest::SetUp();
    ResetConfiguration();
    BuildStyleTemplates();
  }

  // Both engines on message, in the given styles and ranges.
  void ExpectSameQuotes(const std::string& what, const std::string& message, std::string_view styles,
                        const std::vector<LineRange>& ranges) {
    WriteFileBytes("MSG", message);
    for (char style : styles) {
      for (LineRange range : ranges) {
        std::string general = QuoteFile("MSG", style, range, QuoteEngine::kGeneral);
        std::string inPlace = QuoteFile("MSG", style, range, QuoteEngine::kInPlace);
        // Comparing inside ASSERT_TRUE keeps gtest from printing both quotes in full. A failure
        // leaves only this function, so the calling test goes on with its next message.
        ASSERT_TRUE(general == inPlace) << what << ", style " << style << ", lines " << range.startLine << " to "
                                        << range.finishLine << ": " << FirstDifference(general, inPlace);
      }
    }
  }
};

// A finish of 0 means to the end of the message, which also takes the flush of at least two lines
// for carried text. {4, 60} runs past the end of short messages, where missing lines read as
// empty, and {6, 3} quotes no line at all.
const std::vector<LineRange> kRanges = {{1, 0}, {3, 0}, {1, 1}, {2, 5}, {4, 60}, {6, 3}};

// Text of exactly this many bytes, which must not be 0 as back() needs a character. The numbered
// words make lost or swapped text show. A final blank becomes a letter: Words(10, 1) gives "w1_0
// w1_1e".
std::string Words(std::size_t bytes, int seed) {
  std::string text;
  for (int i = 0; text.size() < bytes; ++i) text += "w" + std::to_string(seed) + "_" + std::to_string(i) + " ";
  text.resize(bytes);
  if (text.back() == ' ') text.back() = 'e';
  return text;
}

// With 286 bytes a line, the carry grows: a long line writes at most two lines of 64 columns
// before the bound is looked at, so at least 158 bytes more stay carried each time.
std::vector<std::string> Repeated(std::size_t count, std::size_t bytes) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < count; ++i) lines.push_back(Words(bytes, static_cast<int>(i)));
  return lines;
}

// The label is more than text for failures: the dialect test picks the cases whose label contains
// "codes", so rewording one can change what that test covers.
struct MessageCase {
  const char* what;
  std::string message;
};

std::vector<MessageCase> MessageCases() {
  std::string codes;
  // 150000 pairs make 300000 bytes that take no column. The window widens by as much, so the text
  // stays one line, padded with 64 blanks.
  for (int i = 0; i < 150000; ++i) codes += kC + std::to_string(i % 8);
  return {
      {"the worked example",
       Message({"I tried the new settings last night and they worked fine. Thanks a lot.", "See you on Monday.", "",
                "Bye"})},
      {"no body", Crlf({"JOHN DOE #5", "Mon Jun 14 21:35:08 1993"})},
      {"nothing at all", ""},
      {"a last line without a line end", Message({"one", std::string(70, 'x')}) + "no end"},
      {"lone CRs, lone LFs and a final CR",
       "JOHN\rMon Jun 14 21:35:08 1993\r" + std::string(60, 'a') + " b\rc\nd\r\r\n\n" + Words(130, 1) + "\r"},
      {"byte 26 ends the message", Message({Words(100, 2), "kept"}) + "\x1a" + "never\r\n"},
      {"continuation marks", Message({Words(63, 3) + "\x01", Words(64, 4) + "\x01", "\x01", Words(90, 5) + "\x01"})},
      {"two marks: only the last one goes",
       Message({Words(70, 12) + "\x01\x01", "short\x01\x01", Words(64, 13) + "\x01\x01", "\x01\x01", "x"})},
      {"codes on and around the window's end",
       Message({std::string(63, 'a') + kC + "1bb", std::string(62, 'x') + kC + "8 y", "a" + kC + "3b",
                kC + "1" + kC + "2" + kC + "3" + kC + "4" + kC + "5" + std::string(70, 'z'), Words(70, 6) + kC,
                kC + "9" + Words(80, 7)})},
      {"sentence ends before carried text", Message({Words(60, 8) + " tail.", "next", Words(60, 9) + " tail?", ""})},
      {"a carry longer than a line before a long line",
       Message({Words(60, 10) + " " + std::string(63, 'r') + " " + std::string(10, 's'), std::string(64, 'q'), "end"})},
      {"a paragraph of 286-byte lines (the carry passes the bound)",
       Message(Repeated(100, 286))},
      {"the paragraph, then short lines", [] {
         // The forty long lines leave text carried, so "short end." takes the short-line branch of
         // QuoteLineInPlace with a carry in front of it, which a message of long lines alone never
         // does.
         std::vector<std::string> body = Repeated(40, 286);
         body.insert(body.end(), {"short end.", "", "new paragraph"});
         return Message(body);
       }()},
      {"carry_bound.msg, where the bound shows", ReadFileBytes(TestDataPath("quote/carry_bound.msg"))},
      {"a line of 100 KB of words, longer than a read block", Message({"before", Words(100000, 11), "after"})},
      {"a line of 100 KB without a blank", Message({std::string(100000, 'n'), "x"})},
      {"300 KB of codes, one line wider than the write block", Message({codes, "after"})},
  };
}

TEST_F(InPlaceEngine, SameQuoteAsTheGeneralEngine) {
  for (const MessageCase& c : MessageCases()) {
    ExpectSameQuotes(c.what, c.message, kStyles, kRanges);
  }
}

// Ten of fourteen words are plain; the others aim at the rules for codes, sentence ends and
// breaks.
std::string RandomWord(std::mt19937& rng) {
  std::string word(std::uniform_int_distribution<std::size_t>(1, 12)(rng), 'a');
  for (char& c : word) c = static_cast<char>('a' + rng() % 26);
  switch (rng() % 14) {
    case 0: return kC + std::to_string(rng() % 10) + word;  // codes 8 and 9 included
    // The comma stands beside the sentence marks so that both kinds of join come up when such a
    // word ends the carried text.
    case 1: return word + ".!?,"[rng() % 4];
    // A blank, a mark or the line's end follows this ^C, not a digit, so it is no color code and
    // must not widen the window.
    case 2: return word + kC;
    // A run without a blank, mostly longer than a window, forces breaks at the window's end.
    case 3: return std::string(std::uniform_int_distribution<std::size_t>(60, 300)(rng), '-');
    default: return word;
  }
}

std::string RandomLine(std::mt19937& rng) {
  // Upper limits for the length drawn next. The 0 makes at least one line in six empty, and 1200
  // gives lines of many windows.
  std::size_t limits[] = {0, 40, 70, 110, 300, 1200};
  std::size_t target = std::uniform_int_distribution<std::size_t>(0, limits[rng() % 6])(rng);
  std::string line;
  // Words are added whole, so a line may end well past target.
  while (line.size() < target) {
    if (!line.empty()) line += rng() % 10 == 0 ? "  " : " ";
    line += RandomWord(rng);
  }
  if (rng() % 10 == 0) line += ' ';
  if (rng() % 10 == 0) line += '\x01';
  // Drawn apart from the mark above, so about one line in 250 ends in two marks, of which only the
  // last may go.
  if (rng() % 25 == 0) line += '\x01';
  return line;
}

TEST_F(InPlaceEngine, SameQuoteOnRandomMessages) {
  // The fixed seed repeats the same messages on each run, so the round number in a failure is
  // enough to find the message again.
  std::mt19937 rng(20261222);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(0, 40)(rng));
    for (std::string& line : body) line = RandomLine(rng);
    LineRange range;
    if (rng() % 3 == 0) {
      range.startLine = std::uniform_int_distribution<int>(1, 10)(rng);
      // The finish may be 0, lie before the start or run past the last line; the engines must
      // agree on all of these.
      range.finishLine = std::uniform_int_distribution<int>(0, 45)(rng);
    }
    ExpectSameQuotes("round " + std::to_string(round), Message(body), std::string(1, kStyles[round % 10]), {range});
  }
}

// The benchmark's messages, of the same shapes and seeds, smaller.
TEST_F(InPlaceEngine, SameQuoteOnTheBenchmarkMessages) {
  constexpr std::size_t kMiB = 1024 * 1024;
  const MessagePlan plans[] = {{BodyShape::kEditorLines, 5 * 1024, 1}, {BodyShape::kEditorLines, 2 * kMiB, 2},
                               {BodyShape::kOneLine, kMiB, 3},        {BodyShape::kOneWord, kMiB, 4},
                               {BodyShape::kWideLines, 2 * kMiB, 5}};
  for (const MessagePlan& plan : plans) {
    std::string what = "benchmark message of seed " + std::to_string(plan.seed);
    // Only the 5 KB message goes through all ten styles; the large ones take three, to keep the
    // test short.
    ExpectSameQuotes(what, GenerateMessageText(plan), plan.bodyBytes < kMiB ? kStyles : "14A", {{1, 0}, {2, 900}});
  }
}

}  // namespace

namespace {

// The colour dialects are an output stage on the writer, so the in-place
// engine serves them too: its blocks, cut anywhere, pass through the
// stage as the general engine's do.
TEST_F(InPlaceEngine, SameQuoteInEveryColorDialect) {
  // A copy, not a reference, since the options themselves are changed below.
  const ProgramOptions saved = Options();
  const std::string message = GenerateMessageText({BodyShape::kEditorLines, 1024 * 1024, 2});
  for (ColorDialect dialect : {ColorDialect::kCtrlA, ColorDialect::kPipe, ColorDialect::kNone}) {
    // The templates stay as they are here, because the dialect acts on the writer's output and not
    // on the frames.
    MutableOptions().colors = dialect;
    ExpectSameQuotes("dialect " + std::to_string(static_cast<int>(dialect)), message, "13A", {{1, 0}, {2, 800}});
    for (const MessageCase& c : MessageCases()) {
      if (std::string_view(c.what).find("codes") != std::string_view::npos) {
        ExpectSameQuotes(std::string(c.what) + ", dialect " + std::to_string(static_cast<int>(dialect)), c.message,
                         kStyles, kRanges);
      }
    }
  }
  // Reached even after a difference, since a failed ASSERT in ExpectSameQuotes returns only from
  // there.
  MutableOptions() = saved;
}

}  // namespace

namespace {

// UTF-8 words: two-byte letters, wide characters, combining marks (on a
// blank too), clusters of several code points, and
// bytes that are no valid sequence (repaired into their code page 437
// characters, so the line grows).
std::string RandomUtf8Word(std::mt19937& rng) {
  // No piece begins with a continuation byte, so the cut sequences \xE9, \xC3 and \xF0\x9F\x98
  // stay invalid whatever follows them. The lone joiner, combining mark and flag half can form
  // clusters with their neighbours.
  static const char* const kPieces[] = {"é", "ü", "山", "田", "한", "e\xCC\x81", "\xCC\x81", "\xE9", "\xC3", "\xF0\x9F\x98",
                                        "😀", "x", "ab", "\xE2\x80\x8B", "ÿ", "🇩🇪", "\U0001F1E9",
                                        "👨\u200D👩", "\u200D", "k\u093E", " \u0301", "👍🏽"};
  std::string word;
  for (std::size_t n = std::uniform_int_distribution<std::size_t>(1, 8)(rng); n > 0; --n) {
    word += kPieces[rng() % std::size(kPieces)];
  }
  if (rng() % 8 == 0) word = kC + std::to_string(rng() % 10) + word;
  if (rng() % 10 == 0) word += '.';
  return word;
}

std::string RandomUtf8Line(std::mt19937& rng) {
  if (rng() % 3 == 0) return RandomLine(rng);  // ASCII lines take the classic way, beside the others
  std::size_t limits[] = {0, 40, 70, 110, 300, 1200};
  // Counted in bytes, so such a line has fewer columns than its target suggests.
  std::size_t target = std::uniform_int_distribution<std::size_t>(0, limits[rng() % 6])(rng);
  std::string line;
  while (line.size() < target) {
    if (!line.empty()) line += ' ';
    line += rng() % 3 == 0 ? RandomWord(rng) : RandomUtf8Word(rng);
  }
  if (rng() % 10 == 0) line += '\x01';
  return line;
}

// With --charset=utf-8 the in-place engine counts columns as the general
// one's UTF-8 re-flow does, ASCII lines and the others mixed.
TEST_F(InPlaceEngine, SameQuoteInUtf8) {
  const ProgramOptions saved = Options();
  MutableOptions().charset = Charset::kUtf8;
  // Built again under the new charset, as SetUp built them before it was changed.
  BuildStyleTemplates();
  std::mt19937 rng(20261223);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(0, 40)(rng));
    for (std::string& line : body) line = RandomUtf8Line(rng);
    LineRange range;
    if (rng() % 3 == 0) {
      range.startLine = std::uniform_int_distribution<int>(1, 10)(rng);
      range.finishLine = std::uniform_int_distribution<int>(0, 45)(rng);
    }
    ExpectSameQuotes("UTF-8 round " + std::to_string(round), Message(body), std::string(1, kStyles[round % 10]),
                     {range});
  }
  for (const MessageCase& c : MessageCases()) ExpectSameQuotes(std::string(c.what) + " in UTF-8", c.message, "14A", kRanges);
  const std::string wide(70, 'x');
  // The window ends at column 64. After 62 letters the two-column character just fits and b is
  // left over; after 63 it would need column 65. The two combining marks after 64 letters take no
  // column, and the lone \xE9 is repaired into a longer sequence.
  ExpectSameQuotes("wide characters and marks at the window's end",
                   Message({std::string(62, 'a') + "山b", std::string(63, 'a') + "山", std::string(64, 'a') + "\xCC\x81\xCC\x81 z",
                            std::string(63, 'a') + "\xE9 " + wide, "😀😀😀 " + wide + " " + wide, kC + "1" + std::string(62, 'a') + "é" + kC}),
                   kStyles, kRanges);
  MutableOptions() = saved;
  // Without this the templates would still be those of UTF-8 while the options are the saved ones.
  BuildStyleTemplates();
}

}  // namespace
