/*
 * Reads text with CR line ends from a view cut before the first byte 26. The read functions share
 * the position in ReferenceText and only move it forward, so lines and bytes come in the order of
 * the calls. The view owns nothing, so the caller's bytes must outlive it.
 */
#include "reference_text.h"

ReferenceText ReferenceTextOn(std::string_view bytes) {
  std::size_t end = bytes.find('\x1a');
  return ReferenceText{bytes.substr(0, end), 0};
}

bool ReferenceAtEnd(const ReferenceText& text) { return text.pos >= text.bytes.size(); }

std::string ReferenceReadLine(ReferenceText& text) {
  std::size_t end = text.bytes.find('\r', text.pos);
  if (end == std::string_view::npos) end = text.bytes.size();
  std::string line(text.bytes.substr(text.pos, end - text.pos));
  text.pos = end;
  if (text.pos < text.bytes.size()) ++text.pos;  // the CR
  if (end < text.bytes.size() && text.pos < text.bytes.size() && text.bytes[text.pos] == '\n') ++text.pos;
  return line;
}

char ReferenceReadByte(ReferenceText& text) {
  if (ReferenceAtEnd(text)) return '\x1a';
  return text.bytes[text.pos++];
}

std::string EscapedBytes(std::string_view bytes) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    // The backslash is escaped too, so a literal \x0D in the input can't pass for an escaped CR.
    if (b < 32 || b >= 127 || b == '\\') {
      out += "\\x";
      out += kHex[b >> 4];
      out += kHex[b & 15];
    } else {
      out += c;
    }
  }
  return out;
}
