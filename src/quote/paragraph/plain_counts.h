// The counts that tell a line's kind, over content that holds no color
// code (code page 437, or ASCII in UTF-8): most lines of any message, so
// they are taken sixteen bytes at a time where the processor has SSE2.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

// Blanks in a row inside a line that show it was laid out by hand.
inline constexpr std::size_t kKeptBlankRun = 3;

struct PlainCounts {
  std::size_t symbols = 0;  // bytes that are neither blanks nor letters or digits
  std::size_t blanks = 0;
  std::size_t firstWord = 0;  // bytes before the first blank
  bool firstWordHasLetterOrDigit = false;
  bool blankRun = false;  // kKeptBlankRun blanks in a row somewhere
};

// wordBytes: which bytes are letters or digits (in ASCII exactly
// 0-9, A-Z and a-z; the bytes from 128 up are looked up one by one).
PlainCounts CountPlainContent(std::string_view content, const std::array<bool, 256>& wordBytes);
// The same a byte at a time, for processors without SSE2 and the tests.
PlainCounts CountPlainContentByBytes(std::string_view content, const std::array<bool, 256>& wordBytes);
