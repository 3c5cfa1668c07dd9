/*
 * Finds the first letter of a word and returns it in upper case, by bytes for code page 437 and by
 * grapheme clusters for UTF-8. Both paths share IsLetter and SimpleUpper, and return "" when no
 * letter turns up.
 */
#include "charset/initial_letter.h"

#include <utf8proc.h>

#include "charset/columns.h"
#include "charset/letters.h"
#include "charset/normalize.h"
#include "charset/utf8.h"
#include "platform/cp437.h"
#include "platform/utf8_char.h"

namespace {

bool IsCp437Letter(unsigned char byte) { return IsLetter(cp437::kGlyphs[byte]); }

// utf8proc gives ß the capital ẞ, which Unicode's simple mapping does not.
char32_t SimpleUpper(char32_t c) {
  if (c == U'ß') return c;
  return static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(c)));
}

// cluster (valid UTF-8, NFC) with each code point upper-cased.
std::string UpperCluster(std::string_view cluster) {
  std::string upper;
  for (std::size_t at = 0; at < cluster.size();) {
    Utf8Step step = DecodeUtf8Step(cluster, at);
    AppendUtf8Char(upper, SimpleUpper(step.c));
    at += static_cast<std::size_t>(step.length);
  }
  // Composed after the case mapping, so the result is in NFC whatever the mapping gave.
  return ComposeNfc(upper);
}

}  // namespace

std::string Cp437Initial(std::string_view word) {
  for (char c : word) {
    auto byte = static_cast<unsigned char>(c);
    if (!IsCp437Letter(byte)) continue;
    int upper = cp437::ByteOf(SimpleUpper(cp437::kGlyphs[byte]));
    // "é" becomes "É", which has a byte; "á" stays as it is, since the code page has no "Á".
    return std::string(1, upper > 0 ? static_cast<char>(upper) : c);
  }
  return {};
}

std::string Utf8Initial(std::string_view word) {
  for (std::size_t at = 0; at < word.size();) {
    TextCell cell = CellAt(word, at);
    Utf8Step first = DecodeUtf8Step(word, at);
    if (first.valid && IsLetter(first.c)) return UpperCluster(ComposeNfc(word.substr(at, cell.length)));
    at += cell.length;
  }
  return {};
}
