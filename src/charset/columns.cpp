#include "charset/columns.h"

#include "charset/utf8.h"
#include "charset/width.h"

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

std::size_t FrontForColumns(std::string_view utf8, std::size_t columns) {
  std::size_t used = 0;
  std::size_t at = 0;
  while (at < utf8.size()) {
    TextCell cell = CellAt(utf8, at);
    if (used + cell.columns > columns) break;
    used += cell.columns;
    at += cell.length;
  }
  return at;
}

std::string_view CutToColumns(std::string_view utf8, std::size_t columns) {
  return utf8.substr(0, FrontForColumns(utf8, columns));
}
