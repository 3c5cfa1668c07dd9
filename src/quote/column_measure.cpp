#include "quote/column_measure.h"

#include <cstring>

std::size_t ShownColumns(std::string_view text, ColumnCount count) {
  std::size_t columns = ColumnsOf(count, text);
  // From one ^C to the next, by memchr: most text holds none, and most of
  // what is measured is a word or two, where memchr is quickest.
  const char* end = text.data() + text.size();
  for (const char* at = text.data(); at < end; ++at) {
    at = static_cast<const char*>(std::memchr(at, '\x03', static_cast<std::size_t>(end - at)));
    if (at == nullptr) break;
    if (ColorCodeAt(text, static_cast<std::size_t>(at - text.data()))) {
      columns -= 2;
      ++at;
    }
  }
  return columns;
}
