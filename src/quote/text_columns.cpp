#include "quote/text_columns.h"

#include <algorithm>
#include <cstring>

#include "charset/columns.h"

namespace {

constexpr char kColorByte = 3;

bool IsColorDigit(char c) { return c >= '0' && c <= '7'; }

// The columns of UTF-8 text, a color code taking its two bytes' worth.
std::size_t Utf8Columns(std::string_view text) { return TextColumns(text); }

// The window of UTF-8 text: whole characters within columns columns, the
// window growing by two columns with every color code found in it, as the
// framed styles' UTF-8 window does.
std::size_t Utf8WindowBytes(std::string_view line, std::size_t columns) {
  std::size_t allowance = 0;
  std::size_t column = 0;
  std::size_t at = 0;
  while (at < line.size()) {
    TextCell cell = CellAt(line, at);
    if (column + cell.columns > allowance + columns) break;
    if (line[at] == kColorByte && at + 1 < line.size() && IsColorDigit(line[at + 1])) allowance += 2;
    column += cell.columns;
    at += cell.length;
  }
  // Marks of no width after the last character belong to it.
  while (at < line.size() && CellAt(line, at).columns == 0) at += CellAt(line, at).length;
  return at;
}

}  // namespace

std::size_t ShownColumns(std::string_view text, ColumnCount count) {
  std::size_t columns = count == ColumnCount::kUtf8 ? Utf8Columns(text) : text.size();
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == kColorByte && IsColorDigit(text[i + 1])) {
      columns -= 2;
      ++i;
    }
  }
  return columns;
}

std::size_t TestedLength(std::string_view text, ColumnCount count) {
  return count == ColumnCount::kUtf8 ? Utf8Columns(text) : text.size();
}

std::size_t WindowBytes(std::string_view line, std::size_t columns, ColumnCount count) {
  if (count == ColumnCount::kUtf8) return Utf8WindowBytes(line, columns);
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
