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

// UTF-8 text (valid, already repaired): the same rules, with each
// character taking its columns; returns the bytes written.
std::size_t WriteUtf8Row(std::string_view text, int maxColumns, TextColor& color) {
  ShowColor(color);
  std::size_t used = 0;
  std::string run;
  std::size_t i = 0;
  while (i < text.size()) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    TextCell cell = CellAt(text, i);
    if (byte == kColorCode && i + 1 < text.size()) {
      // The code's character is whole: a digit, or something that is none.
      TextCell code = CellAt(text, i + 1);
      color.digit = code.length == 1 ? text[i + 1] : '?';
      i += 1 + code.length;
      WriteShownText(run);
      run.clear();
      ShowColor(color);
      continue;
    }
    std::size_t width = IsControl(byte) ? 2 : cell.columns;
    if (used + width > static_cast<std::size_t>(maxColumns)) break;
    used += width;
    if (IsControl(byte)) {
      WriteShownText(run);
      run.clear();
      WritePlaceholder(byte, color);
    } else {
      AppendShownCharacter(run, text.substr(i, cell.length), DecodeUtf8Step(text, i).c, cell.columns);
    }
    i += cell.length;
  }
  WriteShownText(run);
  SetForeground(7);
  SetBackground(0);
  return i;
}

void WriteUtf8MessageText(std::string_view raw, int maxColumns, TextColor& color) {
  std::string text = RepairUtf8(raw);
  for (std::size_t i = WriteUtf8Row(text, maxColumns, color); i < text.size();) {
    TextCell cell = CellAt(text, i);
    if (text[i] == kColorCode && i + 1 < text.size()) {
      TextCell code = CellAt(text, i + 1);
      color.digit = code.length == 1 ? text[i + 1] : '?';
      i += 1 + code.length;
      continue;
    }
    i += cell.length;
  }
}

}  // namespace

std::size_t WriteMessageRow(std::string_view text, int maxColumns, TextColor& color) {
  if (Options().charset == Charset::kUtf8) return WriteUtf8Row(text, maxColumns, color);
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
  if (Options().charset == Charset::kUtf8) {
    WriteUtf8MessageText(text, maxColumns, color);
    return;
  }
  // Past the last column only the color codes are followed, so the next
  // line starts in the color the BBS would show.
  for (std::size_t i = WriteMessageRow(text, maxColumns, color); i < text.size(); ++i) {
    if (text[i] == kColorCode && i + 1 < text.size()) color.digit = text[++i];
  }
}
