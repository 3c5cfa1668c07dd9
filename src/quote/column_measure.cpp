#include "quote/column_measure.h"

#include <algorithm>

std::size_t ColumnsOf(ColumnCount count, std::string_view text) {
  return count == ColumnCount::kUtf8 ? TextColumns(text) : text.size();
}

TextFront FrontOf(ColumnCount count, std::string_view text, std::size_t columns) {
  if (count == ColumnCount::kUtf8) return MeasureFront(text, columns);
  std::size_t bytes = std::min(columns, text.size());
  return {bytes, bytes};
}

bool WiderThan(ColumnCount count, std::string_view text, long columns) {
  if (columns < 0) return true;
  // A character never takes more columns than it has bytes, so a text of
  // no more bytes is no wider.
  auto limit = static_cast<std::size_t>(columns);
  if (text.size() <= limit) return false;
  return count == ColumnCount::kBytes || FrontOf(count, text, limit).bytes < text.size();
}

TextCell CharacterAt(ColumnCount count, std::string_view text, std::size_t at) {
  return count == ColumnCount::kUtf8 ? CellAt(text, at) : TextCell{1, 1};
}

bool IsLoneBlank(ColumnCount count, std::string_view text, std::size_t at) {
  return text[at] == ' ' && CharacterAt(count, text, at).length == 1;
}

std::size_t ShownColumns(std::string_view text, ColumnCount count) {
  std::size_t columns = ColumnsOf(count, text);
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (ColorCodeAt(text, at)) {
      columns -= 2;
      ++at;
    }
  }
  return columns;
}
