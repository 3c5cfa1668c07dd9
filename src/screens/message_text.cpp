#include "screens/message_text.h"

#include <string>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "console/ansi.h"
#include "console/output.h"
#include "options/program_options.h"
#include "screens/sample_color.h"
#include "screens/unicode_text.h"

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

// UTF-8 text: the same rules, with each character taking its columns.
void WriteUtf8MessageText(std::string_view raw, int maxColumns, TextColor& color) {
  std::string text = RepairUtf8(raw);
  ShowColor(color);
  std::size_t used = 0;
  bool cut = false;
  std::string run;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    TextCell cell = CellAt(text, i);
    if (byte == kColorCode && i + 1 < text.size()) {
      // The code's character is whole: a digit, or something that is none.
      TextCell code = CellAt(text, i + 1);
      color.digit = code.length == 1 ? text[i + 1] : '?';
      i += 1 + code.length;
      if (cut) continue;
      WriteShownText(run);
      run.clear();
      ShowColor(color);
      continue;
    }
    std::size_t width = IsControl(byte) ? 2 : cell.columns;
    if (cut || used + width > static_cast<std::size_t>(maxColumns)) {
      cut = true;
      i += cell.length;
      continue;
    }
    used += width;
    if (IsControl(byte)) {
      WriteShownText(run);
      run.clear();
      WritePlaceholder(byte, color);
    } else {
      AppendShownCharacter(run, std::string_view(text).substr(i, cell.length), DecodeUtf8Step(text, i).c,
                           cell.columns);
    }
    i += cell.length;
  }
  WriteShownText(run);
  SetForeground(7);
  SetBackground(0);
}

}  // namespace

void WriteMessageText(std::string_view text, int maxColumns, TextColor& color) {
  if (Options().charset == Charset::kUtf8) {
    WriteUtf8MessageText(text, maxColumns, color);
    return;
  }
  ShowColor(color);
  int used = 0;
  bool cut = false;  // past the last column: only follow the color codes
  std::string run;   // plain bytes are written together
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == kColorCode && i + 1 < text.size()) {
      color.digit = text[++i];
      if (cut) continue;
      ConsoleWrite(run);
      run.clear();
      ShowColor(color);
      continue;
    }
    int width = IsControl(byte) ? 2 : 1;
    if (cut || used + width > maxColumns) {
      cut = true;
      continue;
    }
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
}
