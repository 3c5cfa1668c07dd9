#include "quote/text_columns.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char kColorByte = 3;

bool IsColorDigit(char c) { return c >= '0' && c <= '7'; }

}  // namespace

std::size_t ShownColumns(std::string_view text) {
  std::size_t columns = text.size();
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == kColorByte && IsColorDigit(text[i + 1])) {
      columns -= 2;
      ++i;
    }
  }
  return columns;
}

std::size_t TestedLength(std::string_view text) { return text.size(); }

std::size_t WindowBytes(std::string_view line, std::size_t columns) {
  // As the framed styles' window: each code found widens the window by
  // its two bytes, so a code whose ^C is the window's last byte counts.
  std::size_t allowance = 0;
  std::size_t from = 0;
  for (;;) {
    std::size_t windowEnd = std::min(allowance + columns, line.size());
    if (from >= windowEnd) break;
    const void* hit = std::memchr(line.data() + from, kColorByte, windowEnd - from);
    if (hit == nullptr) break;
    std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - line.data());
    if (at + 1 < line.size() && IsColorDigit(line[at + 1])) allowance += 2;
    from = at + 1;
  }
  return allowance + columns;
}
