#include "quote/column_measure.h"

#include "platform/line_scan.h"

std::size_t ShownColumns(std::string_view text, ColumnCount count) {
  std::size_t columns = ColumnsOf(count, text);
  // From one ^C to the next: most text holds none.
  for (std::size_t at = FindColorByte(text.data(), text.size()); at < text.size();) {
    if (ColorCodeAt(text, at)) {
      columns -= 2;
      at += 2;
    } else {
      ++at;
    }
    at += FindColorByte(text.data() + at, text.size() - at);
  }
  return columns;
}
