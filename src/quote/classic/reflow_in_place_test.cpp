// The in-place engine against the general one: the same quote, byte for
// byte, on the same message read from a file, in every style and over
// line ranges. (The fuzz checks compare the two on every fuzz input too.)
#include "quote/classic/reflow_in_place.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/test_settings.h"
#include "message_generator.h"
#include "options/program_options.h"
#include "quote/classic/reflow.h"
#include "quote/output/engine_cases.h"
#include "quote/output/quote_testing.h"
#include "support/fresh_dir_test.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;
using namespace engine_cases;

class InPlaceEngine : public InFreshDirTest {
 protected:
  void SetUp() override {
    InFreshDirTest::SetUp();
    ResetTestConfiguration();
  }

  // Both engines on message, in the given styles and ranges.
  void ExpectSameQuotes(const std::string& what, const std::string& message, std::string_view styles,
                        const std::vector<LineRange>& ranges) {
    WriteFileBytes("MSG", message);
    for (char style : styles) {
      for (LineRange range : ranges) {
        std::string general = QuoteFile("MSG", style, range, QuoteEngine::kGeneral);
        std::string inPlace = QuoteFile("MSG", style, range, QuoteEngine::kInPlace);
        ASSERT_TRUE(general == inPlace) << what << ", style " << style << ", lines " << range.startLine << " to "
                                        << range.finishLine << ": "
                                        << FirstDifference(general, inPlace, "general", "in place");
      }
    }
  }
};

const std::vector<LineRange> kRanges = {{1, 0}, {3, 0}, {1, 1}, {2, 5}, {4, 60}, {6, 3}};

TEST_F(InPlaceEngine, SameQuoteAsTheGeneralEngine) {
  for (const MessageCase& c : MessageCases()) {
    ExpectSameQuotes(c.what, c.message, kStyles, kRanges);
  }
}

TEST_F(InPlaceEngine, SameQuoteOnRandomMessages) {
  std::mt19937 rng(20261222);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::string> body(std::uniform_int_distribution<std::size_t>(0, 40)(rng));
    for (std::string& line : body) line = RandomLine(rng);
    LineRange range;
    if (rng() % 3 == 0) {
      range.startLine = std::uniform_int_distribution<int>(1, 10)(rng);
      range.finishLine = std::uniform_int_distribution<int>(0, 45)(rng);
    }
    ExpectSameQuotes("round " + std::to_string(round), Message(body), std::string(1, kStyles[round % 10]), {range});
  }
}

// The benchmark's messages, of the same shapes and seeds, smaller.
TEST_F(InPlaceEngine, SameQuoteOnTheBenchmarkMessages) {
  constexpr std::size_t kMiB = 1024 * 1024;
  const MessagePlan plans[] = {{BodyShape::kEditorLines, 5 * 1024, 1},
                               {BodyShape::kEditorLines, 2 * kMiB, 2},
                               {BodyShape::kOneLine, kMiB, 3},
                               {BodyShape::kOneWord, kMiB, 4},
                               {BodyShape::kWideLines, 2 * kMiB, 5}};
  for (const MessagePlan& plan : plans) {
    std::string what = "benchmark message of seed " + std::to_string(plan.seed);
    ExpectSameQuotes(what, GenerateMessageText(plan), plan.bodyBytes < kMiB ? kStyles : "14A", {{1, 0}, {2, 900}});
  }
}

}  // namespace

namespace {

// The colour dialects are an output stage on the writer, so the in-place
// engine serves them too: its blocks, cut anywhere, pass through the
// stage as the general engine's do.
TEST_F(InPlaceEngine, SameQuoteInEveryColorDialect) {
  const ProgramOptions saved = TestOptions();
  const std::string message = GenerateMessageText({BodyShape::kEditorLines, 1024 * 1024, 2});
  for (ColorDialect dialect : {ColorDialect::kCtrlA, ColorDialect::kPipe, ColorDialect::kNone}) {
    TestOptions().colors = dialect;
    ExpectSameQuotes("dialect " + std::to_string(static_cast<int>(dialect)), message, "13A", {{1, 0}, {2, 800}});
    for (const MessageCase& c : MessageCases()) {
      if (std::string_view(c.what).find("codes") != std::string_view::npos) {
        ExpectSameQuotes(std::string(c.what) + ", dialect " + std::to_string(static_cast<int>(dialect)), c.message,
                         kStyles, kRanges);
      }
    }
  }
  TestOptions() = saved;
}

}  // namespace

namespace {

// With --charset=utf-8 the in-place engine counts columns as the general
// one's UTF-8 re-flow does, ASCII lines and the others mixed.
TEST_F(InPlaceEngine, SameQuoteInUtf8) {
  const ProgramOptions saved = TestOptions();
  TestOptions().charset = Charset::kUtf8;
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
  for (const MessageCase& c : MessageCases())
    ExpectSameQuotes(std::string(c.what) + " in UTF-8", c.message, "14A", kRanges);
  const std::string wide(70, 'x');
  ExpectSameQuotes("wide characters and marks at the window's end",
                   Message({std::string(62, 'a') + "山b", std::string(63, 'a') + "山",
                            std::string(64, 'a') + "\xCC\x81\xCC\x81 z", std::string(63, 'a') + "\xE9 " + wide,
                            "😀😀😀 " + wide + " " + wide, kC + "1" + std::string(62, 'a') + "é" + kC}),
                   kStyles, kRanges);
  TestOptions() = saved;
}

}  // namespace
