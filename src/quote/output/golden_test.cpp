// The reference quotes in tests/data/quote, byte for byte, through the engine.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/test_settings.h"
#include "quote/output/quote_testing.h"
#include "support/golden_list.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;

TEST(GoldenQuote, EveryReferenceQuoteIsReproducedByteForByte) {
  std::vector<GoldenCase> cases = ReadGoldenList();
  // An empty list would let the loop pass without comparing a single quote.
  ASSERT_FALSE(cases.empty());
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.message + " style " + c.style + " -> " + c.expected);
    // The configuration is shared between cases, so each one starts from the defaults; a case that
    // names no configuration would otherwise be quoted with the settings of the one before it.
    ResetTestConfiguration();
    if (!c.configuration.empty()) {
      std::string cfg = ReadFileBytes(TestDataPath("quote/" + c.configuration));
      TextReader reader = TextReaderOnBytes(cfg, FileRole::kConfiguration);
      ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
    }
    std::string expected = ReadFileBytes(TestDataPath("quote/" + c.expected));
    // An empty reference would also match a quote that wrote nothing.
    ASSERT_FALSE(expected.empty());
    std::string actual = Quote(ReadFileBytes(TestDataPath("quote/" + c.message)), c.style[0]);
    EXPECT_EQ(actual, expected) << "expected:\n"
                                << ReadableLines(SplitCrlf(expected)) << "actual:\n"
                                << ReadableLines(SplitCrlf(actual));
  }
  // Leaves the defaults to tests that run later in the same process.
  ResetTestConfiguration();
}

}  // namespace
