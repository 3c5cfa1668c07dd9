#include "screens/message_text.h"

#include <string>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "options/program_options.h"
#include "platform/ansi.h"
#include "platform/caret_form.h"
#include "platform/control_bytes.h"
#include "platform/output.h"
#include "screens/sample_color.h"
#include "screens/unicode_text.h"

namespace {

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

// The digit whose color ShowColor puts on the screen: every digit without
// a color of its own shows as "0" does.
char ShownDigit(char digit) { return digit >= '1' && digit <= '7' ? digit : '0'; }

// Control bytes appear in caret form ("^[" for ESC, "^?" for DEL), dark on
// light gray, so they stand out from the text around them.
void WritePlaceholder(unsigned char byte, const TextColor& color) {
  SetForeground(0);
  SetBackground(7);
  ConsoleWrite('^');
  ConsoleWrite(CaretLetter(byte));
  ShowColor(color);
}

// UTF-8 text (valid, already repaired): the same rules, with each
// character taking its columns; returns the bytes written.
std::size_t WriteUtf8Row(std::string_view text, int maxColumns, TextColor& color, ColorCodes codes) {
  ShowColor(color);
  char shown = ShownDigit(color.digit);
  std::size_t used = 0;
  std::string run;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    TextCell cell = ShownCellAt(text, i);
    if (byte == kColorByte && i + 1 < text.size()) {
      // The code's character is whole: a digit, or something that is none.
      TextCell code = CellAt(text, i + 1);
      color.digit = code.length == 1 ? text[i + 1] : '?';
      i += 1 + code.length;
      if (codes == ColorCodes::kChangesOnly) continue;
      WriteShownText(run);
      run.clear();
      ShowColor(color);
      shown = ShownDigit(color.digit);
      continue;
    }
    std::size_t width = IsControlByte(byte) ? 2 : cell.columns;
    if (used + width > static_cast<std::size_t>(maxColumns)) break;
    used += width;
    if (IsControlByte(byte)) {
      WriteShownText(run);
      run.clear();
      WritePlaceholder(byte, color);
      shown = ShownDigit(color.digit);
    } else {
      if (ShownDigit(color.digit) != shown) {
        WriteShownText(run);
        run.clear();
        ShowColor(color);
        shown = ShownDigit(color.digit);
      }
      AppendShownCluster(run, text, i, cell);
    }
    i += cell.length;
  }
  WriteShownText(run);
  SetForeground(7);
  SetBackground(0);
  return i;
}

void WriteUtf8MessageText(std::string_view raw, int maxColumns, TextColor& color, ColorCodes codes) {
  std::string text = RepairUtf8(raw);
  for (std::size_t i = WriteUtf8Row(text, maxColumns, color, codes); i < text.size();) {
    TextCell cell = CellAt(text, i);
    if (text[i] == kColorByte && i + 1 < text.size()) {
      TextCell code = CellAt(text, i + 1);
      color.digit = code.length == 1 ? text[i + 1] : '?';
      i += 1 + code.length;
      continue;
    }
    i += cell.length;
  }
}

}  // namespace

std::size_t WriteMessageRow(std::string_view text, Charset charset, int maxColumns, TextColor& color,
                            ColorCodes codes) {
  if (charset == Charset::kUtf8) return WriteUtf8Row(text, maxColumns, color, codes);
  ShowColor(color);
  char shown = ShownDigit(color.digit);
  int used = 0;
  std::string run;  // plain bytes are written together
  std::size_t i = 0;
  for (; i < text.size(); ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == kColorByte && i + 1 < text.size()) {
      color.digit = text[++i];
      if (codes == ColorCodes::kChangesOnly) continue;
      ConsoleWrite(run);
      run.clear();
      ShowColor(color);
      shown = ShownDigit(color.digit);
      continue;
    }
    int width = IsControlByte(byte) ? 2 : 1;
    if (used + width > maxColumns) break;
    used += width;
    if (width == 1 && ShownDigit(color.digit) != shown) {
      ConsoleWrite(run);
      run.clear();
      ShowColor(color);
      shown = ShownDigit(color.digit);
    }
    if (width == 1) {
      run += static_cast<char>(byte);
      continue;
    }
    ConsoleWrite(run);
    run.clear();
    WritePlaceholder(byte, color);
    shown = ShownDigit(color.digit);
  }
  ConsoleWrite(run);
  SetForeground(7);
  SetBackground(0);
  return i;
}

std::size_t ShownMessageColumns(std::string_view raw, Charset charset) {
  bool utf8 = charset == Charset::kUtf8;
  std::string repaired;
  std::string_view text = utf8 ? std::string_view(repaired = RepairUtf8(raw)) : raw;
  std::size_t columns = 0;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (byte == kColorByte && i + 1 < text.size()) {
      i += 1 + (utf8 ? CellAt(text, i + 1).length : 1);
      continue;
    }
    TextCell cell = utf8 ? ShownCellAt(text, i) : TextCell{1, 1};
    columns += IsControlByte(byte) ? 2 : cell.columns;
    i += cell.length;
  }
  return columns;
}

void WriteMessageText(std::string_view text, Charset charset, int maxColumns, TextColor& color, ColorCodes codes) {
  if (charset == Charset::kUtf8) {
    WriteUtf8MessageText(text, maxColumns, color, codes);
    return;
  }
  // Past the last column only the color codes are followed, so the next
  // line starts in the color the BBS would show.
  for (std::size_t i = WriteMessageRow(text, charset, maxColumns, color, codes); i < text.size(); ++i) {
    if (text[i] == kColorByte && i + 1 < text.size()) color.digit = text[++i];
  }
}
