/*
 * Holds the block counter to the byte loop's counts, on lines that meet the edges of a
 * sixteen-byte block and on single bytes. Without SSE2 the first calls the second, so the
 * comparison tells something only where the vectors are built.
 */
#include "quote/paragraph/plain_counts.h"

#include <gtest/gtest.h>

#include <string>

#include "charset/letters.h"
#include "platform/cp437.h"

namespace {

// The letters and digits of code page 437, as the line kinds read them.
std::array<bool, 256> Cp437WordBytes() {
  std::array<bool, 256> words{};
  // Bytes below 0x20 stay false, so both counters take them for symbols.
  for (int b = 0x20; b < 256; ++b) words[b] = IsLetterOrDigit(cp437::kGlyphs[b]);
  return words;
}

void ExpectSameCounts(const std::string& content, const std::array<bool, 256>& words) {
  PlainCounts fast = CountPlainContent(content, words);
  PlainCounts slow = CountPlainContentByBytes(content, words);
  EXPECT_EQ(fast.symbols, slow.symbols) << content;
  EXPECT_EQ(fast.blanks, slow.blanks) << content;
  EXPECT_EQ(fast.firstWord, slow.firstWord) << content;
  EXPECT_EQ(fast.firstWordHasLetterOrDigit, slow.firstWordHasLetterOrDigit) << content;
  EXPECT_EQ(fast.blankRun, slow.blankRun) << content;
}

TEST(CountPlainContent, CountsAsTheByteLoopDoes) {
  // After "fourteen bytes" the blanks stand at 14, 15 and 16: the run of three is found only if
  // the first block's last two bits carry over.
  const std::string cases[] = {
      "",
      "word",
      "plain words of prose, as most lines are",
      "exactly sixteen.",
      "seventeen bytes!!",
      "fifteen bytes  "
      "  three blanks across the first block's end",
      "fourteen bytes  "
      " two and one across it",
      "a line without any blank in its first block: averylongfirstwordindeed",
      "averylongfirstwordthatendsinthesecondblock here",
      "!!!!!!!!!!!!!!!!!!!!x first word of symbols but one letter at byte 20",
      "\x81\x82\x90"
      "ber caf\x82 na\x8Bve \xB0\xB1\xB2 boxes \xC9\xCD\xBB",
      "   ",
      "@[`{ the bytes beside the letters /:",
  };
  std::array<bool, 256> words = Cp437WordBytes();
  for (const std::string& content : cases) ExpectSameCounts(content, words);
}

TEST(CountPlainContent, ReadsEveryByteAsTheTableSays) {
  std::array<bool, 256> words = Cp437WordBytes();
  for (int b = 1; b < 256; ++b) {
    if (b == 3) continue;  // never in plain content
    std::string one(1, static_cast<char>(b));
    // Alone, first in a block, and in a block's last place.
    ExpectSameCounts(one, words);
    // The first word is this byte alone; the x behind the blank must not set its letter flag.
    ExpectSameCounts(one + " x", words);
    // The byte is at index 15 and the first word runs on to 17 bytes, or ends at 15 when the byte
    // is the blank.
    ExpectSameCounts(std::string(15, 'a') + one + "a b", words);
  }
}

}  // namespace
