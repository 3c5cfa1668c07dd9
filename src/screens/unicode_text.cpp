#include "screens/unicode_text.h"

#include "platform/cp437.h"
#include "platform/output.h"

void AppendShownCharacter(std::string& out, std::string_view utf8, char32_t c, std::size_t columns) {
  // C1 controls (U+0080 to U+009F) could steer a UTF-8 terminal.
  bool c1 = c >= 0x80 && c < 0xA0;
  if (ConsoleUsesUtf8()) {
    if (c1) {
      out += '?';
    } else {
      out.append(utf8);
    }
    return;
  }
  // The code page's glyphs for bytes below 32 and 127 would reach the
  // terminal as control bytes.
  int byte = c1 ? -1 : cp437::ByteOf(c);
  if (byte >= 32 && byte != 127) {
    out += static_cast<char>(byte);
  } else if (c < 0x80) {
    out += static_cast<char>(c);
  } else {
    out.append(columns, '?');
  }
}

void WriteShownText(std::string_view shown) {
  if (ConsoleUsesUtf8()) {
    ConsoleWriteUtf8(shown);
  } else {
    ConsoleWrite(shown);
  }
}
