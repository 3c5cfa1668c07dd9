// The carried text of a re-flow: the rest of a broken line, waiting to be
// joined to the next one. It gives up its front without a copy (a tail of
// it is what the next break carries on) and takes the next line at its end.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

struct ReflowCarry {
  std::unique_ptr<char[]> bytes;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t capacity = 0;
  bool holdsColorByte = false;  // false: the text is known to hold no ^C
};

inline std::string_view CarryView(const ReflowCarry& carry) {
  return std::string_view(carry.bytes.get() + carry.start, carry.end - carry.start);
}
inline bool CarryEmpty(const ReflowCarry& carry) { return carry.end == carry.start; }
inline void ClearCarry(ReflowCarry& carry) {
  carry.start = carry.end = 0;
  carry.holdsColorByte = false;
}

// Appends piece, moving the live text to the front or into a larger buffer
// when the end is reached.
void AppendCarry(ReflowCarry& carry, std::string_view piece);
// The carried text joined in front of line by the join rule; line itself
// when none is carried, so an ordinary line is never copied.
std::string_view JoinCarry(ReflowCarry& carry, std::string_view line);
// rest (a tail of the carried text, or any other text) becomes the carried
// text; with mayHoldColorByte false it is known to hold no ^C.
void KeepCarry(ReflowCarry& carry, std::string_view rest, bool mayHoldColorByte);
