/*
 * Both scans step through whole blocks, sixteen bytes or eight, as long as one fits before size,
 * remember whether a color byte went by, and stop at the first block with a CR. ScanBytes finishes
 * the tail shorter than a block and, for the word scan, the block with the CR, starting from the
 * flag gathered so far. The SSE2 scan settles its CR block from bit masks instead.
 */
#include "console/line_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr char kCr = '\r';
constexpr char kColorByte = 3;

// The returned length counts from bytes, not from from. With from equal to size the loop is
// skipped and the flag passed in comes back unchanged.
LineScan ScanBytes(const char* bytes, std::size_t from, std::size_t size, bool holdsColorByte) {
  for (std::size_t i = from; i < size; ++i) {
    if (bytes[i] == kCr) return {i, true, holdsColorByte};
    if (bytes[i] == kColorByte) holdsColorByte = true;
  }
  return {size, false, holdsColorByte};
}

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kHighs = 0x8080808080808080u;

// The high bit of every byte of word that equals byte; exact, so the
// lowest set bit marks the first match even past an earlier one.
std::uint64_t MatchingBytes(std::uint64_t word, char byte) {
  std::uint64_t x = word ^ (kOnes * static_cast<unsigned char>(byte));
  // Equal bytes are now 0. Adding 0x7F to the low seven bits sets the high bit unless they are 0,
  // and never carries into the next byte: 0x7F + 0x7F is 0xFE. So 0x00 ends as 0x80, 0x01 as 0x00.
  return ~(((x & ~kHighs) + ~kHighs) | x | ~kHighs);
}

}  // namespace

LineScan ScanLineByWords(const char* bytes, std::size_t size) {
  bool holdsColorByte = false;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    // memcpy, as bytes + i need not be aligned for a 64-bit load.
    std::memcpy(&word, bytes + i, 8);
    std::uint64_t crs = MatchingBytes(word, kCr);
    std::uint64_t colors = MatchingBytes(word, kColorByte);
    // The word with the CR goes byte by byte: only the color bytes before
    // the CR count.
    if (crs != 0) return ScanBytes(bytes, i, i + 8, holdsColorByte);
    holdsColorByte = holdsColorByte || colors != 0;
  }
  return ScanBytes(bytes, i, size, holdsColorByte);
}

#if defined(__SSE2__)

LineScan ScanLine(const char* bytes, std::size_t size) {
  const __m128i crs = _mm_set1_epi8(kCr);
  const __m128i colors = _mm_set1_epi8(kColorByte);
  __m128i colorsSeen = _mm_setzero_si128();
  std::size_t i = 0;
  for (; i + 16 <= size; i += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    unsigned crMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, crs)));
    __m128i colorBytes = _mm_cmpeq_epi8(block, colors);
    if (crMask != 0) {
      unsigned at = static_cast<unsigned>(__builtin_ctz(crMask));
      // Keeps the bits below the CR: with at = 5 the mask is 31, bytes 0 to 4.
      unsigned before = static_cast<unsigned>(_mm_movemask_epi8(colorBytes)) & ((1u << at) - 1);
      bool seen = before != 0 || _mm_movemask_epi8(colorsSeen) != 0;
      return {i + at, true, seen};
    }
    colorsSeen = _mm_or_si128(colorsSeen, colorBytes);
  }
  return ScanBytes(bytes, i, size, _mm_movemask_epi8(colorsSeen) != 0);
}

#else

LineScan ScanLine(const char* bytes, std::size_t size) { return ScanLineByWords(bytes, size); }

#endif
