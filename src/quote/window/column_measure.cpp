#include "quote/window/column_measure.h"

#include <algorithm>
#include <cstring>

#include "charset/utf8.h"
#include "platform/control_bytes.h"
#include "platform/cp437.h"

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

namespace {

// FrontWithinColumns for code page 437: a byte a column but for the codes,
// which are found a memchr at a time.
std::size_t Cp437FrontWithinColumns(std::string_view text, std::size_t columns) {
  std::size_t used = 0;
  std::size_t at = 0;
  for (;;) {
    std::size_t end = std::min(text.size(), at + (columns - used));
    const void* hit = std::memchr(text.data() + at, kColorByte, end - at);
    if (hit == nullptr) return end;
    std::size_t code = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    used += code - at;
    at = code;
    if (ColorCodeAt(text, at)) {
      at += 2;
    } else {
      ++used;
      ++at;
    }
  }
}

}  // namespace

BodyChar BodyCharAt(std::string_view text, std::size_t at, bool utf8) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  if (ColorCodeAt(text, at)) return {2, 0, U'\x03', true};
  if (lead < 0x80) return {1, 1, lead, false};
  if (!utf8) return {1, 1, cp437::kGlyphs[lead], false};
  Utf8Step step = DecodeUtf8Step(text, at);
  TextCell cell = CellAt(text, at);
  return {cell.length, cell.columns, step.c, false};
}

std::size_t FrontWithinColumns(std::string_view text, std::size_t columns, bool utf8) {
  if (!utf8) return Cp437FrontWithinColumns(text, columns);
  std::size_t used = 0;
  std::size_t at = 0;
  std::size_t front = 0;  // just after the last character that fits, with its marks
  while (at < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (byte != kColorByte && byte < 0x80) {
      // A byte a column: most text, measured without decoding.
      if (used == columns) break;
      ++used;
      front = ++at;
      continue;
    }
    BodyChar ch = BodyCharAt(text, at, true);
    if (ch.colorCode) {
      at += ch.length;
      continue;
    }
    if (used + ch.columns > columns) break;
    used += ch.columns;
    at += ch.length;
    front = at;
  }
  return front;
}
