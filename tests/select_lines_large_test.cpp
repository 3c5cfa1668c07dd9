// Select Lines on a message of millions of lines, through the real binary:
// the range still quotes the right lines, and memory stays that of a page.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace {

constexpr long kLineCount = 5000000;
constexpr long kNumberedFrom = 4999980;  // lines before this are all "x"
constexpr std::string_view kHeader = "Ada Orr\r\nMon Jun 14 21:35:08 1993\r\n";

std::string LineText(long number) { return number < kNumberedFrom ? "x" : "line " + std::to_string(number); }

// 15 MB of short lines, much like the message that once took 264 MB.
std::string LargeMessage() {
  std::string message(kHeader);
  message.reserve(3 * static_cast<std::size_t>(kLineCount) + 1000);
  for (long i = 1; i <= kLineCount; ++i) message += LineText(i) + "\r\n";
  return message;
}

RunOptions QuoteOptions(const TempDir& dir, std::string keys) {
  RunOptions options;
  options.args = {"MSG.TXT", "QUOTE.TXT"};
  options.keys = "y" + keys;
  options.workDir = dir.path;
  options.stdoutPath = dir.At("SCREEN.OUT");
  options.timeoutMs = 60000;  // sanitizer builds read 15 MB slowly
  return options;
}

TEST(SelectLinesLargeTest, RangeDeepInAHugeMessageQuotesThoseLines) {
  struct Case {
    const char* name;
    long first;
    long last;
  };
  const Case cases[] = {
      {"lines above 99999", 4999990, 4999999},
      {"the very last line", 5000000, 5000000},
  };
  TempDir dir;
  WriteFileBytes(dir.At("MSG.TXT"), LargeMessage());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string keys = "S" + std::to_string(c.first) + "\r" + std::to_string(c.last) + "\r1";
    MeasuredRun run = RunCiteMakerMeasured(QuoteOptions(dir, keys));
    ASSERT_EQ(run.exitCode, 0);
    // Holding the lines took over 250 MB; a page and a line buffer take a
    // few, and the bound leaves room for sanitizer builds.
    EXPECT_GT(run.peakKb, 0);
    EXPECT_LT(run.peakKb, 64 * 1024);
    std::string screen = ReadFileBytes(dir.At("SCREEN.OUT"));
    EXPECT_NE(screen.find("Lines 1 to 17 of 5000000."), std::string::npos);

    TempDir plain;
    std::string chosen(kHeader);
    for (long i = c.first; i <= c.last; ++i) chosen += LineText(i) + "\r\n";
    WriteFileBytes(plain.At("MSG.TXT"), chosen);
    ASSERT_EQ(RunCiteMaker(QuoteOptions(plain, "1")).exitCode, 0);
    std::string quote = ReadFileBytes(dir.At("QUOTE.TXT"));
    EXPECT_NE(quote.find("line " + std::to_string(c.last)), std::string::npos);
    EXPECT_EQ(cp437::ToUtf8(quote), cp437::ToUtf8(ReadFileBytes(plain.At("QUOTE.TXT"))));
    EXPECT_EQ(ReadFileBytes(dir.At("QUOTES.CRC")), ReadFileBytes(plain.At("QUOTES.CRC")));
  }
}

}  // namespace
