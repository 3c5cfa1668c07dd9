#include "quote/text_buffer.h"

namespace {

// Before appending, forget a consumed front that outweighs the live text,
// so the buffer stays within twice the text and the copying amortises.
void CompactText(TextBuffer& text) {
  if (text.start == 0) return;
  if (text.start >= TextSize(text)) {
    text.bytes.erase(0, text.start);
    text.start = 0;
  }
}

}  // namespace

void ClearText(TextBuffer& text) {
  text.bytes.clear();
  text.start = 0;
}

void AssignText(TextBuffer& text, std::string_view bytes) {
  text.bytes.assign(bytes);
  text.start = 0;
}

void AppendText(TextBuffer& text, std::string_view bytes) {
  CompactText(text);
  text.bytes.append(bytes);
}

void AppendBlanks(TextBuffer& text, std::size_t count) {
  CompactText(text);
  text.bytes.append(count, ' ');
}

void DropFront(TextBuffer& text, std::size_t count) {
  text.start += count;
  if (text.start >= text.bytes.size()) ClearText(text);
}

void DropBack(TextBuffer& text) {
  text.bytes.pop_back();
  if (text.start >= text.bytes.size()) ClearText(text);
}
