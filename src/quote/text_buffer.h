// A growable byte string that gives up its front cheaply.
//
// The re-flow takes lines off the front of the carried text again and
// again; holding the text as a buffer plus a start offset makes that
// O(1), so a megabyte line is broken into lines in linear time.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct TextBuffer {
  std::string bytes;
  std::size_t start = 0;  // bytes before start are already consumed
};

inline std::string_view TextView(const TextBuffer& text) {
  return std::string_view(text.bytes).substr(text.start);
}
inline std::size_t TextSize(const TextBuffer& text) { return text.bytes.size() - text.start; }
inline bool TextEmpty(const TextBuffer& text) { return TextSize(text) == 0; }
// Byte at 1-based position pos (the way the re-flow counts).
inline char TextAt(const TextBuffer& text, std::size_t pos) { return text.bytes[text.start + pos - 1]; }

void ClearText(TextBuffer& text);
void AssignText(TextBuffer& text, std::string_view bytes);
void AppendText(TextBuffer& text, std::string_view bytes);
void AppendBlanks(TextBuffer& text, std::size_t count);
// Drops the first count bytes.
void DropFront(TextBuffer& text, std::size_t count);
// Removes the last byte (the text must not be empty).
void DropBack(TextBuffer& text);
