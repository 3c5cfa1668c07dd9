#include "platform/escaped_text.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

bool IsContinuation(unsigned char byte) { return byte >= 0x80 && byte <= 0xBF; }

// The length of the well-formed UTF-8 character at bytes[at] (no overlong
// form, no surrogate, nothing past U+10FFFF), or 0 when there is none.
std::size_t Utf8Length(std::string_view bytes, std::size_t at) {
  auto byte = [&](std::size_t i) { return at + i < bytes.size() ? static_cast<unsigned char>(bytes[at + i]) : 0; };
  unsigned char lead = byte(0);
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0) return 0;
  // The second byte's range narrows for the leads that could go wrong.
  unsigned char second = byte(1);
  unsigned char low = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
  unsigned char high = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
  if (second < low || second > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (!IsContinuation(byte(i))) return 0;
  }
  return length;
}

// The code point of the well-formed character of length bytes at bytes[at].
char32_t CodePointAt(std::string_view bytes, std::size_t at, std::size_t length) {
  auto lead = static_cast<unsigned char>(bytes[at]);
  char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
  for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(bytes[at + i]) & 0x3F);
  return c;
}

// C1 controls, bidi controls and the two Unicode line breaks: each would
// move, hide or reorder what a terminal shows after it.
bool IsEscapedCharacter(char32_t c) {
  return (c >= 0x80 && c <= 0x9F) || c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x2028 && c <= 0x202E) ||
         (c >= 0x2066 && c <= 0x2069);
}

bool IsEscapedByte(unsigned char byte, EscapeForm form) {
  if (byte < 32 || byte == 127) return true;
  return form == EscapeForm::kTerminal ? byte >= 128 : byte >= 128 && byte <= 159;
}

void AppendHex(std::string& unit, unsigned char byte) {
  unit += "\\x";
  unit += kHexDigits[byte >> 4];
  unit += kHexDigits[byte & 15];
}

}  // namespace

std::size_t NextEscapedUnit(std::string_view bytes, std::size_t at, EscapeForm form, bool quoted, std::string& unit) {
  unit.clear();
  auto byte = static_cast<unsigned char>(bytes[at]);
  if (std::size_t length = Utf8Length(bytes, at); length != 0) {
    if (!IsEscapedCharacter(CodePointAt(bytes, at, length))) {
      unit.assign(bytes.substr(at, length));
      return length;
    }
    for (std::size_t i = 0; i < length; ++i) AppendHex(unit, static_cast<unsigned char>(bytes[at + i]));
    return length;
  }
  if (byte == '\\' && form == EscapeForm::kLog) {
    unit = "\\\\";
  } else if (IsEscapedByte(byte, form) || (quoted && byte == '"')) {
    AppendHex(unit, byte);
  } else {
    unit = static_cast<char>(byte);
  }
  return 1;
}

std::string TerminalEscaped(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::string unit;
  for (std::size_t at = 0; at < utf8.size();) {
    at += NextEscapedUnit(utf8, at, EscapeForm::kTerminal, false, unit);
    out += unit;
  }
  return out;
}
