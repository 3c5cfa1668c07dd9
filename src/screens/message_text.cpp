#include "screens/message_text.h"

#include <string>

#include "console/ansi.h"
#include "console/output.h"
#include "screens/sample_color.h"

namespace {

constexpr unsigned char kColorCode = 3;

bool IsControl(unsigned char byte) { return byte < 32 || byte == 127; }

// A digit without a color of its own shows light gray, as "0" does on the
// setup screen, whatever came before it.
void ShowColor(const TextColor& color) {
  if (color.digit >= '1' && color.digit <= '7') {
    ApplySampleColor(color.digit);
    return;
  }
  SetForeground(7);
  SetBackground(0);
}

// Control bytes appear in caret form ("^[" for ESC, "^?" for DEL), dark on
// light gray, so they stand out from the text around them.
void WritePlaceholder(unsigned char byte, const TextColor& color) {
  SetForeground(0);
  SetBackground(7);
  ConsoleWrite('^');
  ConsoleWrite(static_cast<char>(byte == 127 ? '?' : byte + 64));
  ShowColor(color);
}

}  // namespace

std::size_t WriteMessageRow(std::string_view text, int maxColumns, TextColor& color) {
  ShowColor(color);
  int used = 0;
  std::string run;  // plain bytes are written together
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == kColorCode && i + 1 < text.size()) {
      color.digit = text[++i];
      ConsoleWrite(run);
      run.clear();
      ShowColor(color);
      continue;
    }
    int width = IsControl(byte) ? 2 : 1;
    if (used + width > maxColumns) break;
    used += width;
    if (width == 1) {
      run += static_cast<char>(byte);
      continue;
    }
    ConsoleWrite(run);
    run.clear();
    WritePlaceholder(byte, color);
  }
  ConsoleWrite(run);
  SetForeground(7);
  SetBackground(0);
  return i;
}

void WriteMessageText(std::string_view text, int maxColumns, TextColor& color) {
  // Past the last column only the color codes are followed, so the next
  // line starts in the color the BBS would show.
  for (std::size_t i = WriteMessageRow(text, maxColumns, color); i < text.size(); ++i) {
    if (text[i] == kColorCode && i + 1 < text.size()) color.digit = text[++i];
  }
}
