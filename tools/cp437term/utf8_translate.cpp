// Code page 437 to UTF-8, escape sequences untouched.
#include "utf8_translate.h"

#include "platform/control_bytes.h"
#include "platform/cp437.h"
#include "platform/utf8_char.h"

namespace {

// Bytes a terminal acts on rather than shows; everything else below 32 is
// a glyph in code page 437 (the BBS's ^A and ^C show as smileys and hearts).
bool PassesAsControl(unsigned char b) {
  return b == 0 || b == 7 || b == 8 || b == 9 || b == 10 || b == 13 || b == kEsc;
}

void TranslateTextByte(Cp437Translator& translator, unsigned char b, std::string& out) {
  if (b == kEsc) translator.state = EscapeState::kAfterEsc;
  if (PassesAsControl(b) || (b >= 32 && b < 127)) {
    out += static_cast<char>(b);
  } else {
    AppendUtf8Char(out, cp437::kGlyphs[b]);
  }
}

}  // namespace

void TranslateToUtf8(Cp437Translator& translator, std::string_view bytes, std::string& out) {
  for (char c : bytes) {
    auto b = static_cast<unsigned char>(c);
    switch (translator.state) {
      case EscapeState::kText: TranslateTextByte(translator, b, out); break;
      case EscapeState::kAfterEsc:
        // ESC [ opens a control sequence; ESC and one ASCII byte (ESC 7,
        // ESC c) is complete in itself. Anything else was a lone ESC.
        if (b == '[') {
          translator.state = EscapeState::kInCsi;
          translator.csiParameters.clear();
          out += static_cast<char>(b);
        } else if (b >= 32 && b < 127) {
          translator.state = EscapeState::kText;
          out += static_cast<char>(b);
        } else {
          translator.state = EscapeState::kText;
          TranslateTextByte(translator, b, out);
        }
        break;
      case EscapeState::kInCsi:
        // Parameters and intermediates pass raw up to the final byte. A byte
        // above 127 cannot belong to a sequence: it ends the broken one and
        // is shown as text, so the output stays valid UTF-8.
        if (b == kEsc || b >= 128) {
          translator.state = EscapeState::kText;
          TranslateTextByte(translator, b, out);
        } else if (b >= 0x40 && b <= 0x7E) {
          translator.state = EscapeState::kText;
          out += static_cast<char>(b);
          if (b == 'J' && translator.csiParameters == "2") out += "\x1b[H";
        } else {
          if (translator.csiParameters.size() < 16) translator.csiParameters += static_cast<char>(b);
          out += static_cast<char>(b);
        }
        break;
    }
  }
}
