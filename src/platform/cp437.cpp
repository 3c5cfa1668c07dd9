/*
 * Converts between code page 437 bytes and UTF-8 at run time, using the tables and decoder of the
 * header.
 */
#include "platform/cp437.h"

namespace cp437 {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    // Three bytes reach up to U+FFFF: U+2588 becomes E2 96 88.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string ToUtf8(std::string_view bytes, bool keepControls) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (unsigned char b : bytes) AppendUtf8(out, (keepControls && b < 32) ? b : kGlyphs[b]);
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    long c = DecodeUtf8(utf8.data(), utf8.size(), i);
    if (c < 0) {
      out += '?';
      // A failed decode leaves i where it was; without this step the loop would not end.
      ++i;
      continue;
    }
    int b = ByteOf(static_cast<char32_t>(c));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace cp437
