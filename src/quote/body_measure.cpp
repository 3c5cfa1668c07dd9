/*
 * Measures message text in columns, with ^C and a digit from 0 to 7 as one piece that takes none.
 * FrontWithinColumns walks the text through BodyCharAt, while VisibleColumns measures it whole and
 * then takes off two columns for each code CountColorCodes finds. Both ways rest on IsColorCodeAt,
 * so they agree on what a code is.
 */
#include "quote/body_measure.h"

#include <cstring>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "platform/cp437.h"

namespace {

constexpr char kColorByte = 3;

std::size_t CountColorCodes(std::string_view text) {
  std::size_t codes = 0;
  for (const char* at = text.data(); at < text.data() + text.size(); ++at) {
    at = static_cast<const char*>(std::memchr(at, kColorByte, text.data() + text.size() - at));
    if (at == nullptr) break;
    if (IsColorCodeAt(text, static_cast<std::size_t>(at - text.data()))) {
      ++codes;
      ++at;
    }
  }
  return codes;
}

}  // namespace

bool IsColorCodeAt(std::string_view text, std::size_t at) {
  return text[at] == kColorByte && at + 1 < text.size() && text[at + 1] >= '0' && text[at + 1] <= '7';
}

BodyChar BodyCharAt(std::string_view text, std::size_t at, bool utf8) {
  unsigned char lead = static_cast<unsigned char>(text[at]);
  // Tested before the ASCII case, which would otherwise take the ^C as a character one column
  // wide.
  if (IsColorCodeAt(text, at)) return {2, 0, U'\x03', true};
  if (lead < 0x80) return {1, 1, lead, false};
  if (!utf8) return {1, 1, cp437::kGlyphs[lead], false};
  Utf8Step step = DecodeUtf8Step(text, at);
  TextCell cell = CellAt(text, at);
  return {cell.length, cell.columns, step.c, false};
}

std::size_t VisibleColumns(std::string_view text, bool utf8) {
  std::size_t columns = utf8 ? TextColumns(text) : text.size();
  return columns - 2 * CountColorCodes(text);
}

std::size_t FrontWithinColumns(std::string_view text, std::size_t columns, bool utf8) {
  std::size_t used = 0;
  std::size_t at = 0;
  std::size_t front = 0;  // just after the last character that fits, with its marks
  while (at < text.size()) {
    BodyChar ch = BodyCharAt(text, at, utf8);
    // Here front stays behind: for ab^C3cd, two columns give 2 and leave the code to the rest,
    // while three give 5, with the code and the c included.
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
