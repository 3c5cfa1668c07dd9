/*
 * Walks a text one character at a time and describes the first one that is a control, a bidi mark
 * or a line separator. ReferenceUtf8Length judges the bytes first; only a non-zero length lets
 * CodePoint decode them for the range tests.
 */
#include "support/raw_controls.h"

namespace {

bool In(unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; }

// Needs a length from ReferenceUtf8Length, as it checks nothing itself. E2 80 AE with length 3
// gives (2 << 12) | (0 << 6) | 0x2E = 0x202E.
char32_t CodePoint(std::string_view text, std::size_t at, std::size_t length) {
  auto b = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]) & 0x3Fu; };
  auto lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead;
  if (length == 2) return ((lead & 0x1Fu) << 6) | b(1);
  if (length == 3) return ((lead & 0x0Fu) << 12) | (b(1) << 6) | b(2);
  return ((lead & 0x07u) << 18) | (b(1) << 12) | (b(2) << 6) | b(3);
}

bool IsBidiOrLineBreak(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || In(c, 0x2028, 0x202E) || In(c, 0x2066, 0x2069);
}

}  // namespace

std::size_t ReferenceUtf8Length(std::string_view text, std::size_t at) {
  // Bytes past the end read as 0, which is in no continuation range, so a character cut short
  // gives 0.
  auto b = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
  unsigned c0 = b(0), c1 = b(1), c2 = b(2), c3 = b(3);
  if (c0 < 0x80) return at < text.size() ? 1 : 0;
  if (In(c0, 0xC2, 0xDF) && In(c1, 0x80, 0xBF)) return 2;
  // The narrower second-byte ranges after E0, ED, F0 and F4 shut out overlong forms, surrogates
  // and values above 0x10FFFF.
  if (c0 == 0xE0 && In(c1, 0xA0, 0xBF) && In(c2, 0x80, 0xBF)) return 3;
  if ((In(c0, 0xE1, 0xEC) || In(c0, 0xEE, 0xEF)) && In(c1, 0x80, 0xBF) && In(c2, 0x80, 0xBF)) return 3;
  if (c0 == 0xED && In(c1, 0x80, 0x9F) && In(c2, 0x80, 0xBF)) return 3;
  if (c0 == 0xF0 && In(c1, 0x90, 0xBF) && In(c2, 0x80, 0xBF) && In(c3, 0x80, 0xBF)) return 4;
  if (In(c0, 0xF1, 0xF3) && In(c1, 0x80, 0xBF) && In(c2, 0x80, 0xBF) && In(c3, 0x80, 0xBF)) return 4;
  if (c0 == 0xF4 && In(c1, 0x80, 0x8F) && In(c2, 0x80, 0xBF) && In(c3, 0x80, 0xBF)) return 4;
  return 0;
}

std::string RawControlIn(std::string_view text, std::string_view allowed, bool wholeUtf8) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = ReferenceUtf8Length(text, at);
    auto byte = static_cast<unsigned char>(text[at]);
    std::string where = " at byte " + std::to_string(at);
    if (length == 0) {
      if (wholeUtf8) return "byte " + std::to_string(byte) + " outside UTF-8" + where;
      if (In(byte, 128, 159)) return "the C1 byte " + std::to_string(byte) + where;
      // One byte only, so a character starting right after the stray byte is still recognised.
      ++at;
      continue;
    }
    char32_t c = CodePoint(text, at, length);
    if (c < 32 && allowed.find(static_cast<char>(c)) == std::string_view::npos) {
      return "control byte " + std::to_string(c) + where;
    }
    if (c == 127) return "DEL" + where;
    if (In(c, 0x80, 0x9F)) return "a UTF-8 C1 control" + where;
    if (IsBidiOrLineBreak(c)) return "U+" + std::to_string(static_cast<unsigned long>(c)) + " (decimal)" + where;
    at += length;
  }
  return "";
}
