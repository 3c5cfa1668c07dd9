/*
 * Spells control bytes as printable pairs and copies other bytes.
 */
#include "platform/caret_form.h"

bool IsControlByte(unsigned char byte) { return byte < 32 || byte == 127; }

char CaretLetter(unsigned char controlByte) {
  // 27 + 64 is 91, '['. 127 + 64 would leave ASCII, hence its own case.
  return static_cast<char>(controlByte == 127 ? '?' : controlByte + 64);
}

std::string CaretForm(std::string_view text) {
  std::string shown;
  for (char c : text) {
    unsigned char byte = static_cast<unsigned char>(c);
    if (IsControlByte(byte)) {
      shown += '^';
      shown += CaretLetter(byte);
    } else {
      shown += c;
    }
  }
  return shown;
}
