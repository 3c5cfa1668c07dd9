// Finds where a BBS text line ends (its CR) and, in the same pass, whether
// it holds a byte 3, the lead byte of the BBS's color codes: sixteen bytes
// at a time where the processor has SSE2, eight at a time elsewhere.
#pragma once

#include <cstddef>

struct LineScan {
  std::size_t length = 0;  // bytes before the first CR, or all of them
  bool foundCr = false;
  bool holdsColorByte = false;  // a byte 3 among the first length bytes
};

// Scans bytes[0, size). Reads nothing outside it.
LineScan ScanLine(const char* bytes, std::size_t size);

// The portable word-at-a-time scan that ScanLine uses where SSE2 is
// missing; the same result, named so the tests run it everywhere.
LineScan ScanLineByWords(const char* bytes, std::size_t size);
