// A growable byte string that gives up its front cheaply.
//
// The re-flow takes lines off the front of the carried text again and
// again; holding the text as a buffer plus a start offset makes that
// O(1), so a megabyte line is broken into lines in linear time. The
// operations are small and run several times per message line, so they
// live here, where the re-flow can inline them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

struct TextBuffer {
  std::string bytes;
  std::size_t start = 0;  // bytes before start are already consumed
};

// Forgets a consumed front that outweighs the live text, so the buffer
// stays within twice the text and the copying amortises.
void CompactText(TextBuffer& text);

inline std::string_view TextView(const TextBuffer& text) {
  return std::string_view(text.bytes.data() + text.start, text.bytes.size() - text.start);
}
inline std::size_t TextSize(const TextBuffer& text) { return text.bytes.size() - text.start; }
inline bool TextEmpty(const TextBuffer& text) { return TextSize(text) == 0; }
// Byte at 1-based position pos (the way the re-flow counts).
inline char TextAt(const TextBuffer& text, std::size_t pos) { return text.bytes[text.start + pos - 1]; }

inline void ClearText(TextBuffer& text) {
  text.bytes.clear();
  text.start = 0;
}

inline void AssignText(TextBuffer& text, std::string_view bytes) {
  text.bytes.assign(bytes);
  text.start = 0;
}

inline void AppendText(TextBuffer& text, std::string_view bytes) {
  if (text.start != 0) CompactText(text);
  text.bytes.append(bytes);
}

inline void AppendBlanks(TextBuffer& text, std::size_t count) {
  if (text.start != 0) CompactText(text);
  text.bytes.append(count, ' ');
}

// Drops the first count bytes.
inline void DropFront(TextBuffer& text, std::size_t count) {
  text.start += count;
  if (text.start >= text.bytes.size()) ClearText(text);
}

// to := from; from := empty. Swapping keeps both buffers' storage in use.
inline void MoveText(TextBuffer& to, TextBuffer& from) {
  std::swap(to, from);
  ClearText(from);
}

// Removes the last byte (the text must not be empty).
inline void DropBack(TextBuffer& text) {
  text.bytes.pop_back();
  if (text.start >= text.bytes.size()) ClearText(text);
}
