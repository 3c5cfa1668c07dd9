/*
 * Fills a fixed number of screen columns with untrusted-length text, turning control bytes into
 * colored caret forms. Both writers gather plain text in a string and flush it before a
 * placeholder, which writes directly and switches colors. The byte version counts one column per
 * byte, the UTF-8 version takes columns from ShownCellAt. Blanks then fill what is left.
 */
#include "screens/slot_text.h"

#include <string>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "platform/caret_form.h"
#include "platform/output.h"
#include "screens/unicode_text.h"

namespace {

// A control byte's placeholder, cut to the columns left; returns those used.
int WritePlaceholder(unsigned char byte, int room, const SlotColors& colors) {
  // With one column left just "^" fits, so ESC at the edge shows as "^" and not "^[".
  colors.placeholder();
  ConsoleWrite('^');
  if (room > 1) ConsoleWrite(CaretLetter(byte));
  colors.text();
  return room > 1 ? 2 : 1;
}

}  // namespace

void WriteSlotText(std::string_view text, int width, const SlotColors& colors) {
  std::string run;  // plain bytes are written together
  int used = 0;
  for (std::size_t i = 0; i < text.size() && used < width; ++i) {
    unsigned char byte = static_cast<unsigned char>(text[i]);
    if (!IsControlByte(byte)) {
      run += static_cast<char>(byte);
      ++used;
      continue;
    }
    ConsoleWrite(run);
    run.clear();
    used += WritePlaceholder(byte, width - used, colors);
  }
  // A placeholder uses at most the room given, so used cannot pass width here.
  run.append(static_cast<std::size_t>(width - used), ' ');
  ConsoleWrite(run);
}

void WriteUtf8SlotText(std::string_view utf8, int width, const SlotColors& colors) {
  std::string text = RepairUtf8(utf8);
  std::string shown;
  std::size_t used = 0;
  const std::size_t columns = static_cast<std::size_t>(width);
  for (std::size_t at = 0; at < text.size() && used < columns;) {
    unsigned char byte = static_cast<unsigned char>(text[at]);
    if (IsControlByte(byte)) {
      WriteShownText(shown);
      shown.clear();
      used += static_cast<std::size_t>(WritePlaceholder(byte, static_cast<int>(columns - used), colors));
      ++at;
      continue;
    }
    TextCell cell = ShownCellAt(text, at);
    // A two-column character with one column left ends the text; a blank takes that column.
    if (used + cell.columns > columns) break;
    AppendShownCluster(shown, text, at, cell);
    used += cell.columns;
    at += cell.length;
  }
  shown.append(columns - used, ' ');
  WriteShownText(shown);
}
