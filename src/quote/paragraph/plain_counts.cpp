#include "quote/paragraph/plain_counts.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

#if defined(__SSE2__)
// A block of sixteen bytes: bit i of each mask for byte i, and the
// blanks and symbols as bytes of 1 for counting.
struct Block {
  unsigned blanks;
  unsigned words;
  __m128i blankOnes;
  __m128i symbolOnes;
  std::size_t highWords;  // bytes from 128 up that are letters: counted as symbols by the vectors
};

__m128i InRange(__m128i v, char low, char high) {
  // Signed compares: bytes from 128 up are negative and fall outside.
  return _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8(static_cast<char>(low - 1))),
                       _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(high + 1))));
}

Block ReadBlock(const unsigned char* bytes, const std::array<bool, 256>& wordBytes) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i lower = _mm_or_si128(v, _mm_set1_epi8(0x20));
  __m128i words = _mm_or_si128(InRange(v, '0', '9'), InRange(lower, 'a', 'z'));
  __m128i blanks = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
  __m128i ones = _mm_set1_epi8(1);
  Block block{static_cast<unsigned>(_mm_movemask_epi8(blanks)), static_cast<unsigned>(_mm_movemask_epi8(words)),
              _mm_and_si128(blanks, ones), _mm_andnot_si128(_mm_or_si128(blanks, words), ones), 0};
  for (unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v)); high != 0; high &= high - 1) {
    unsigned at = static_cast<unsigned>(std::countr_zero(high));
    if (!wordBytes[bytes[at]]) continue;
    block.words |= 1u << at;
    ++block.highWords;
  }
  return block;
}

std::size_t SumOfLanes(__m128i sums) {
  return static_cast<std::size_t>(_mm_cvtsi128_si64(sums)) +
         static_cast<std::size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}
#endif

}  // namespace

PlainCounts CountPlainContentByBytes(std::string_view content, const std::array<bool, 256>& wordBytes) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(content.data());
  PlainCounts counts;
  std::size_t run = 0;
  std::size_t firstWordSymbols = 0;
  counts.firstWord = content.size();
  for (std::size_t i = 0; i < content.size(); ++i) {
    bool blank = bytes[i] == ' ';
    bool symbol = !blank && !wordBytes[bytes[i]];
    if (blank && counts.firstWord == content.size()) counts.firstWord = i;
    if (counts.firstWord == content.size()) firstWordSymbols += symbol;
    counts.symbols += symbol;
    counts.blanks += blank;
    run = blank ? run + 1 : 0;
    counts.blankRun |= run >= kKeptBlankRun;
  }
  counts.firstWordHasLetterOrDigit = firstWordSymbols < counts.firstWord;
  return counts;
}

PlainCounts CountPlainContent(std::string_view content, const std::array<bool, 256>& wordBytes) {
#if defined(__SSE2__)
  PlainCounts counts;
  counts.firstWord = content.size();
  __m128i blankSums = _mm_setzero_si128();
  __m128i symbolSums = _mm_setzero_si128();
  std::size_t highWords = 0;
  unsigned lastBlanks = 0;  // the previous block's last two bytes, for runs across blocks
  for (std::size_t at = 0; at < content.size(); at += 16) {
    const unsigned char* from = reinterpret_cast<const unsigned char*>(content.data()) + at;
    unsigned char tail[16];
    std::size_t size = std::min<std::size_t>(16, content.size() - at);
    if (size < 16) {
      std::memset(tail, 'x', sizeof tail);  // a letter: neither blank nor symbol
      std::memcpy(tail, from, content.size() - at);
      from = tail;
    }
    Block block = ReadBlock(from, wordBytes);
    blankSums = _mm_add_epi64(blankSums, _mm_sad_epu8(block.blankOnes, _mm_setzero_si128()));
    symbolSums = _mm_add_epi64(symbolSums, _mm_sad_epu8(block.symbolOnes, _mm_setzero_si128()));
    highWords += block.highWords;
    static_assert(kKeptBlankRun == 3, "the run is found by two shifts");
    unsigned spread = block.blanks << 2 | lastBlanks;
    counts.blankRun |= (spread & spread >> 1 & spread >> 2) != 0;
    lastBlanks = block.blanks >> 14;
    if (counts.firstWord == content.size()) {
      // The bytes before the first blank are letters or symbols.
      // The padding after a line's end is no part of its first word.
      unsigned before =
          (1u << (block.blanks == 0 ? size : static_cast<std::size_t>(std::countr_zero(block.blanks)))) - 1;
      counts.firstWordHasLetterOrDigit |= (block.words & before) != 0;
      if (block.blanks != 0) counts.firstWord = at + static_cast<std::size_t>(std::countr_zero(block.blanks));
    }
  }
  counts.blanks = SumOfLanes(blankSums);
  counts.symbols = SumOfLanes(symbolSums) - highWords;
  return counts;
#else
  return CountPlainContentByBytes(content, wordBytes);
#endif
}
