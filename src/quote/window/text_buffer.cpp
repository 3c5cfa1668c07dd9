/*
 * Drops the consumed front in bulk: with 10 live bytes, only once 10 or more are consumed.
 */
#include "quote/window/text_buffer.h"

void CompactText(TextBuffer& text) {
  if (text.start >= TextSize(text)) {
    text.bytes.erase(0, text.start);
    text.start = 0;
  }
}
