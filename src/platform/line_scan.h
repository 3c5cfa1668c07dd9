// Finds where a BBS text line ends (its CR) and, in the same pass, whether
// it holds a byte 3, the lead byte of the BBS's color codes: sixteen bytes
// at a time where the processor has SSE2, eight at a time elsewhere. The
// scan runs once per message line, so it is inline.
#pragma once

#include "platform/control_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

struct LineScan {
  std::size_t length = 0;  // bytes before the first CR, or all of them
  bool foundCr = false;
  bool holdsColorByte = false;  // a byte 3 among the first length bytes
};

namespace line_scan_detail {

inline LineScan ScanBytes(const char* bytes, std::size_t from, std::size_t size, bool holdsColorByte) {
  for (std::size_t i = from; i < size; ++i) {
    if (bytes[i] == kCr) return {i, true, holdsColorByte};
    if (bytes[i] == kColorByte) holdsColorByte = true;
  }
  return {size, false, holdsColorByte};
}

// The high bit of every byte of word that equals byte, exactly (no false
// match next to a true one).
inline std::uint64_t MatchingBytes(std::uint64_t word, char byte) {
  constexpr std::uint64_t kLows = 0x7F7F7F7F7F7F7F7Fu;
  std::uint64_t x = word ^ (0x0101010101010101u * static_cast<unsigned char>(byte));
  return ~(((x & kLows) + kLows) | x | kLows);
}

}  // namespace line_scan_detail

// The portable word-at-a-time scan that ScanLine uses where SSE2 is
// missing; the same result, named so the tests run it everywhere.
inline LineScan ScanLineByWords(const char* bytes, std::size_t size) {
  using namespace line_scan_detail;
  bool holdsColorByte = false;
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    // The word with the CR goes byte by byte: only the color bytes before
    // the CR count.
    if (MatchingBytes(word, kCr) != 0) return ScanBytes(bytes, i, i + 8, holdsColorByte);
    holdsColorByte = holdsColorByte || MatchingBytes(word, kColorByte) != 0;
  }
  return ScanBytes(bytes, i, size, holdsColorByte);
}

// Scans bytes[0, size). Reads nothing outside it.
inline LineScan ScanLine(const char* bytes, std::size_t size) {
#if defined(__SSE2__)
  using namespace line_scan_detail;
  const __m128i crs = _mm_set1_epi8(kCr);
  const __m128i colors = _mm_set1_epi8(kColorByte);
  __m128i colorsSeen = _mm_setzero_si128();
  std::size_t i = 0;
  // Thirty-two bytes a step; the masks of both halves tell where the CR
  // is and which color bytes come before it.
  for (; i + 32 <= size; i += 32) {
    __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16));
    __m128i crBytes = _mm_or_si128(_mm_cmpeq_epi8(low, crs), _mm_cmpeq_epi8(high, crs));
    __m128i colorBytes = _mm_or_si128(_mm_cmpeq_epi8(low, colors), _mm_cmpeq_epi8(high, colors));
    if (_mm_movemask_epi8(crBytes) != 0) {
      auto mask32 = [](__m128i a, __m128i b) {
        return static_cast<std::uint32_t>(_mm_movemask_epi8(a)) | static_cast<std::uint32_t>(_mm_movemask_epi8(b))
                                                                      << 16;
      };
      std::uint32_t crMask = mask32(_mm_cmpeq_epi8(low, crs), _mm_cmpeq_epi8(high, crs));
      std::uint32_t colorMask = mask32(_mm_cmpeq_epi8(low, colors), _mm_cmpeq_epi8(high, colors));
      unsigned at = static_cast<unsigned>(__builtin_ctz(crMask));
      std::uint32_t before = colorMask & static_cast<std::uint32_t>((std::uint64_t{1} << at) - 1);
      return {i + at, true, before != 0 || _mm_movemask_epi8(colorsSeen) != 0};
    }
    colorsSeen = _mm_or_si128(colorsSeen, colorBytes);
  }
  for (; i + 16 <= size; i += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    unsigned crMask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, crs)));
    __m128i colorBytes = _mm_cmpeq_epi8(block, colors);
    if (crMask != 0) {
      unsigned at = static_cast<unsigned>(__builtin_ctz(crMask));
      unsigned before = static_cast<unsigned>(_mm_movemask_epi8(colorBytes)) & ((1u << at) - 1);
      return {i + at, true, before != 0 || _mm_movemask_epi8(colorsSeen) != 0};
    }
    colorsSeen = _mm_or_si128(colorsSeen, colorBytes);
  }
  return ScanBytes(bytes, i, size, _mm_movemask_epi8(colorsSeen) != 0);
#else
  return ScanLineByWords(bytes, size);
#endif
}

// Where the first byte 3 of bytes[0, size) is, or size when there is none;
// inline, because the re-flow looks for codes in every window that has one.
inline std::size_t FindColorByte(const char* bytes, std::size_t size) {
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i colors = _mm_set1_epi8(kColorByte);
  for (; i + 16 <= size; i += 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, colors)));
    if (mask != 0) return i + static_cast<unsigned>(__builtin_ctz(mask));
  }
  if (i < size && size >= 16) {
    // The last bytes as one block that overlaps the ones looked at already
    // (which hold no byte 3): a window rarely ends on a multiple of 16, and
    // a byte loop over its end cost as much as the blocks before it.
    std::size_t last = size - 16;
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + last));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, colors)));
    return mask != 0 ? last + static_cast<unsigned>(__builtin_ctz(mask)) : size;
  }
#endif
  for (; i < size; ++i) {
    if (bytes[i] == kColorByte) return i;
  }
  return size;
}
