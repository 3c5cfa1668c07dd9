#include "charset/columns.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "charset/utf8.h"
#include "charset/width_table.h"

TextCell CellAt(std::string_view utf8, std::size_t at) {
  unsigned char lead = static_cast<unsigned char>(utf8[at]);
  if (lead < 0x80) return {1, 1};
  Utf8Step step = DecodeUtf8Step(utf8, at);
  if (!step.valid) return {1, 1};
  return {static_cast<std::size_t>(step.length), static_cast<std::size_t>(CharacterColumns(step.c))};
}

std::size_t TextColumns(std::string_view utf8) {
  if (IsAscii(utf8)) return utf8.size();
  std::size_t columns = 0;
  for (std::size_t at = 0; at < utf8.size();) {
    TextCell cell = CellAt(utf8, at);
    columns += cell.columns;
    at += cell.length;
  }
  return columns;
}

TextFront MeasureFront(std::string_view utf8, std::size_t columns) {
  // A run of ASCII takes a column a byte: skip it eight bytes at a time.
  std::size_t limit = std::min(utf8.size(), columns);
  std::size_t at = 0;
  for (std::uint64_t word; at + 8 <= limit; at += 8) {
    std::memcpy(&word, utf8.data() + at, sizeof word);
    if ((word & 0x8080808080808080ull) != 0) break;
  }
  while (at < limit && static_cast<unsigned char>(utf8[at]) < 0x80) ++at;
  std::size_t used = at;
  while (at < utf8.size()) {
    TextCell cell = CellAt(utf8, at);
    if (used + cell.columns > columns) break;
    used += cell.columns;
    at += cell.length;
  }
  return {at, used};
}

std::string_view CutToColumns(std::string_view utf8, std::size_t columns) {
  return utf8.substr(0, FrontForColumns(utf8, columns));
}
