// What a re-flow carries on, in its two forms. ReflowCarry is the classic
// engines' working buffer: the rest of a broken line, waiting to be joined
// to the next one; it gives up its front without a copy (a tail of it is
// what the next break carries on) and takes the next line at its end.
// ChunkCarry is what one run of lines hands the next (a chunk of the body
// on threads, either rule set): a plain value to copy between threads.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/line_scan.h"
#include "quote/window/reflow_rules.h"

struct ReflowCarry {
  std::unique_ptr<char[]> bytes;
  std::size_t start = 0;
  std::size_t end = 0;
  std::size_t capacity = 0;
  bool holdsColorByte = false;  // false: the text is known to hold no ^C
};

// What the lines before a run of lines leave to it; nothing, as a rule,
// after a blank line.
struct ChunkCarry {
  std::string text;             // the classic rules: the text a break left over,
  bool holdsColorByte = false;  // and whether it may hold a colour code
  bool inSignature = false;     // the paragraph rules: a signature runs on,
  std::string signatureKey;
  bool afterOrigin = false;  // the origin line has passed (PATH lines are control lines),
  bool inHunk = false;       // a patch's hunk runs on
  std::string hunkKey;
};
inline bool CarriesNothing(const ChunkCarry& carry) {
  return carry.text.empty() && !carry.inSignature && !carry.afterOrigin && !carry.inHunk;
}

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
inline std::string_view JoinCarry(ReflowCarry& carry, std::string_view line) {
  if (CarryEmpty(carry)) return line;
  AppendCarry(carry, JoinSeparator(CarryView(carry).back()));
  AppendCarry(carry, line);
  return CarryView(carry);
}

// rest (a tail of the carried text, or any other text) becomes the carried
// text; with mayHoldColorByte false it is known to hold no ^C.
inline void KeepCarry(ReflowCarry& carry, std::string_view rest, bool mayHoldColorByte) {
  if (rest.empty()) {
    ClearCarry(carry);
    return;
  }
  const char* carried = carry.bytes.get();
  std::less_equal<const char*> atOrBefore;
  if (carried != nullptr && atOrBefore(carried + carry.start, rest.data()) &&
      atOrBefore(rest.data(), carried + carry.end)) {
    carry.start = static_cast<std::size_t>(rest.data() - carried);  // a tail of the carry itself
  } else {
    carry.start = carry.end = 0;
    AppendCarry(carry, rest);
  }
  std::string_view text = CarryView(carry);
  carry.holdsColorByte = mayHoldColorByte && FindColorByte(text.data(), text.size()) != text.size();
}
