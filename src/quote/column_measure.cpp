#include "quote/column_measure.h"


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
