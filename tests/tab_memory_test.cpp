// A message line of tabs through the paragraph rules, on the real binary:
// its tabs are expanded as it is written, so the run holds the line once,
// never eight times its size in blanks. (That the lines are those of the
// blanks in place: paragraph_layout_test.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/run_program.h"

namespace {

constexpr std::size_t kLineBytes = 10 * 1000 * 1000;
constexpr std::string_view kHeader = "JOHN DOE\r\nMon Jun 14 21:35:08 1993\r\n";
// Style B an initials style, which writes a kept line whole.
constexpr std::string_view kInitialsConfig = "4701\r\nUNDEFINED\r\n\r\n\r\nMail Bag\r\n\r\n\r\nB.prefix= %i> \r\n";

std::string LineOf(std::string_view unit, std::string_view end) {
  std::string line;
  line.reserve(kLineBytes + end.size());
  while (line.size() + unit.size() <= kLineBytes) line += unit;
  return line + std::string(end);
}

// The peak of a run counts what its process held before the exec: a copy
// of this test's own memory, which AddressSanitizer keeps resident (freed
// blocks are held aside for it to check), tens of megabytes after the 10 MB
// lines built here. Its figures say nothing of the program's: the bound is
// the plain build's to hold.
#ifdef __SANITIZE_ADDRESS__
constexpr bool kSanitizedPeaks = true;
#else
constexpr bool kSanitizedPeaks = false;
#endif

struct Measured {
  long exitCode;
  long peakKb;
  std::size_t quoteBytes;
};

Measured QuoteLine(const TempDir& dir, const std::string& line, char style) {
  WriteFileBytes(dir.At("MSG.TXT"), std::string(kHeader) + line + "\r\nend\r\n");
  RunOptions options;
  options.args = {"--reflow=paragraphs", "MSG.TXT", "QUOTE.TXT"};
  options.keys = std::string("y") + style;
  options.workDir = dir.path;
  options.stdoutPath = dir.At("SCREEN.OUT");
  options.timeoutMs = 120000;  // sanitizer builds write 80 MB slowly
  MeasuredRun run = RunCiteMakerMeasured(options);
  return {run.exitCode, run.peakKb, ReadFileBytes(dir.At("QUOTE.TXT")).size()};
}

TEST(TabMemoryTest, ALineOfTabsIsHeldOnce) {
  struct Case {
    const char* name;
    std::string line;
    std::size_t initialsQuoteBytes;  // its tabs in blanks, laid out as a kept line wider than 79 columns
  };
  // The empty header line, " JD> " and the line's end, " JD> end", the empty footer line.
  const std::size_t around = 2 + 5 + 2 + 10 + 2;
  const Case cases[] = {
      // The word moved left to end at the width's 79th column.
      {"tabs, then a word", LineOf("\t", "x"), 79 - 5 + around},
      // Pieces of ten words at a tab stop each, " JD> " before each.
      {"a word and a tab", LineOf("x\t", ""), kLineBytes / 2 / 10 * (5 + 73 + 2) - 5 - 2 + around},
  };
  TempDir dir;
  WriteFileBytes(dir.At("CITEMAKR.CFG"), std::string(kInitialsConfig));
  for (char style : {'2', 'B'}) {
    Measured small = QuoteLine(dir, "x", style);
    ASSERT_EQ(small.exitCode, 0);
    // A line of as many bytes kept as it stands without a tab (three blanks
    // in a row): a sanitizer build's allocations cost more than its size.
    Measured plain = QuoteLine(dir, LineOf("x   ", "x"), style);
    ASSERT_EQ(plain.exitCode, 0);
    long limitKb = std::max<long>(3 * kLineBytes / 1024, plain.peakKb - small.peakKb + kLineBytes / 4 / 1024);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string("style ") + style + ", " + c.name);
      Measured tabs = QuoteLine(dir, c.line, style);
      ASSERT_EQ(tabs.exitCode, 0);
      // Expanded whole in memory it took 146 MB in a frame, 255 MB after initials.
      if (!kSanitizedPeaks) {
        EXPECT_LT(tabs.peakKb - small.peakKb, limitKb) << "a " << kLineBytes << "-byte line";
      }
      if (style == 'B') {
        EXPECT_EQ(tabs.quoteBytes, c.initialsQuoteBytes);
      }
    }
  }
}

}  // namespace
