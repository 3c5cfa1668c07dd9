// The paragraph rules on threads against the single pass: the same quote,
// byte for byte. Tiny chunks make a cut after nearly every blank line, so
// signatures that run across a cut, tear and origin lines near a chunk's
// end and the lines read ahead past it all happen on small messages.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/config.h"
#include "config/test_settings.h"
#include "message_generator.h"
#include "options/program_options.h"
#include "platform/work_queue.h"
#include "quote/output/engine_cases.h"
#include "quote/output/quote_testing.h"
#include "support/fresh_dir_test.h"

namespace {

using namespace quote_testing;
using namespace engine_cases;

class ParagraphChunks : public InFreshDirTest {
 protected:
  void SetUp() override {
    InFreshDirTest::SetUp();
    saved_ = TestOptions();
    ResetTestConfiguration();
    // Style B as an initials style, beside the framed ones.
    TestConfiguration().styleB.name = "Mail Bag     ";
    TestConfiguration().styleB.headerLine = "HEAD";
    TestConfiguration().styleB.footerLine = "FOOT";
    TestConfiguration().styleB.prefix = " %i> ";
    TestConfiguration().styleB.width = 72;
    TestOptions().reflow = Reflow::kParagraphs;
  }
  void TearDown() override {
    TestOptions() = saved_;
    ResetTestConfiguration();
    InFreshDirTest::TearDown();
  }

  // The message from memory and from a file, in each style, on threads
  // with each chunk size, against the single pass.
  void ExpectSameQuotes(const std::string& what, const std::string& message, std::string_view styles,
                        const std::vector<std::size_t>& chunkSizes, bool fromFile = false) {
    if (fromFile) WriteFileBytes("MSG", message);
    for (char style : styles) {
      TestOptions().threads = 1;
      ExpectSameOnThreads(Quote(message, style), what, message, style, chunkSizes, fromFile);
      if (testing::Test::HasFatalFailure()) return;
    }
  }

  ProgramOptions saved_;
};

// Lines of every kind the paragraph rules tell apart, blank lines often.
std::string RandomParagraphLine(std::mt19937& rng) {
  static const std::vector<std::string> kinds = {
      "", "", "", "--", "-- ", "> --", "---", "--- Mail 1.0", " * Origin: a board (1:2/3)",
      "\x04"
      "CONTROL",
      "> ", ">> ", "JD> ", "  1. an item of a list", "     its hanging indent", "- a bullet", "    indented code();",
      "\tx = 1;", "a  b    c", ":-) ;-)", "Thanks,", "John", "$ make all", "http://example.org/a/long/path/page",
      // Kludges, SEEN-BY and PATH (a control line after the origin), a
      // patch's hunk over blank lines, attributions, marks with no blank
      // after them, first-line indents.
      "\x01MSGID: 1:2/3 abcd", "SEEN-BY: 1/2 3/4", "PATH: 1/2 3/4", "@@ -1,3 +1,4 @@", " context", "+added",
      "In article <1@x.org>, Bill wrote:", "On Monday, Bill wrote:", ">text", "ab>text", " BA>text", "    indented",
      "procedure Go; begin end;"};
  static const std::vector<std::string> words = {"the",
                                                 "message",
                                                 "quoting",
                                                 "re-flow.",
                                                 "word",
                                                 "\x03"
                                                 "1red",
                                                 "end!",
                                                 std::string(70, 'w'),
                                                 "a",
                                                 "x:"};
  std::string line = kinds[rng() % kinds.size()];
  if (rng() % 2 == 0) {
    int count = static_cast<int>(rng() % 14);
    for (int w = 0; w < count; ++w) line += (line.empty() ? "" : " ") + words[rng() % words.size()];
  }
  return line;
}

TEST_F(ParagraphChunks, RandomMessagesQuoteAsInOnePass) {
  std::mt19937 rng(20261226);
  const std::size_t chunkSizes[] = {1, 9, 100, 700};
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(0, 80)(rng));
    for (std::string& line : body) line = RandomParagraphLine(rng);
    if (round % 3 == 0) {
      // A signature at the end, its lines with blank lines between: the
      // chunks after its first blank line start inside it.
      body.push_back(rng() % 2 == 0 ? "--" : "> --");
      for (int i = static_cast<int>(rng() % 8); i > 0; --i)
        body.push_back(rng() % 3 == 0 ? "" : RandomParagraphLine(rng));
    }
    std::string message = Message(body);
    if (rng() % 8 == 0 && !message.empty()) message.pop_back();  // a lone CR at the end
    if (rng() % 8 == 0) message += "tail without a line end";
    TestOptions().dropControlLines = round % 3 == 0;
    ExpectSameQuotes("round " + std::to_string(round), message, round % 2 == 0 ? "1" : "B", {chunkSizes[round % 4]},
                     round % 5 == 0);
  }
}

// Kept as they stand in a signature, joined as prose out of one: a chunk
// that starts inside a signature must be quoted from it.
TEST_F(ParagraphChunks, ASignatureRunsOnAcrossACut) {
  const std::string wrapped = "John Doe, who writes prose lines that an editor wrapped at a";
  const std::vector<std::string> body = {wrapped,        "of the line.",      "", "--",   "",
                                         wrapped,        "of the line.",      "", "> --", "",
                                         "> " + wrapped, "> end of the line."};
  ExpectSameQuotes("a signature with blank lines", Message(body), "1B", {1, 9, 60, 100});
}

TEST_F(ParagraphChunks, TheHostileMessagesQuoteAsInOnePass) {
  for (const MessageCase& c : MessageCases()) ExpectSameQuotes(c.what, c.message, "17B", {1, 100, 4096});
}

TEST_F(ParagraphChunks, UTF8QuotesAsInOnePass) {
  std::mt19937 rng(24);
  TestOptions().charset = Charset::kUtf8;
  for (int round = 0; round < 40; ++round) {
    std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(10, 60)(rng));
    for (std::string& line : body) line = rng() % 2 == 0 ? RandomParagraphLine(rng) : RandomUtf8Line(rng);
    ExpectSameQuotes("round " + std::to_string(round), Message(body), "1B", {9, 300});
  }
}

// The benchmark's message shapes, smaller, with the real chunk size too.
TEST_F(ParagraphChunks, TheBenchmarkMessagesQuoteAsInOnePass) {
  constexpr std::size_t kMiB = 1024 * 1024;
  const MessagePlan plans[] = {{BodyShape::kEditorLines, kMiB, 2},
                               {BodyShape::kOneLine, kMiB / 4, 3},
                               {BodyShape::kWideLines, kMiB / 2, 5},
                               {BodyShape::kLongLines, kMiB / 2, 6}};
  for (const MessagePlan& plan : plans) {
    ExpectSameQuotes("benchmark message of seed " + std::to_string(plan.seed), GenerateMessageText(plan), "1B",
                     {100, 4096, kThreadChunkBytes}, true);
  }
}

}  // namespace
