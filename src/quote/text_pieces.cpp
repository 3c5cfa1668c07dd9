/*
 * Appends pieces byte for byte without measuring them, so three copies of a two-column piece fill
 * six columns.
 */
#include "quote/text_pieces.h"

std::string Repeat(long count, std::string_view piece) {
  std::string out;
  for (long i = 0; i < count; ++i) out.append(piece);
  return out;
}

std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

std::string ColorCode(char c) { return std::string{'\x03', c}; }
