/*
 * Converts text between code page 437 and UTF-8 at run time, through the header's glyph table and
 * decoder.
 */
#include "platform/cp437.h"

#include "platform/utf8_char.h"

namespace cp437 {

std::string ToUtf8(std::string_view bytes, bool keepControls) {
  std::string out;
  out.reserve(bytes.size() * 3);
  for (unsigned char b : bytes) AppendUtf8Char(out, (keepControls && b < 32) ? b : kGlyphs[b]);
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  std::size_t i = 0;
  while (i < utf8.size()) {
    long c = DecodeUtf8(utf8.data(), utf8.size(), i);
    if (c < 0) {
      out += '?';
      // A failed decode leaves i where it was, so without this step the loop would never end.
      ++i;
      continue;
    }
    int b = ByteOf(static_cast<char32_t>(c));
    out += b < 0 ? '?' : static_cast<char>(b);
  }
  return out;
}

}  // namespace cp437
