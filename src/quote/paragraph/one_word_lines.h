// No line of a broken paragraph (or of a kept line's pieces) holds one
// word alone when the line before it can give it its last word: each
// finished line is held back until the next one shows whether it needs
// that word.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quote/paragraph/fill_window.h"

struct HeldLine {
  std::string bytes;          // prefix, indent, words
  std::size_t columns = 0;    // prefix included
  std::size_t keptWords = 1;  // words it keeps whatever the next line holds
  bool held = false;
};

// Hands on the line before line, after giving line its last word when
// line holds one word, that word is no quote prefix to look at and line
// then fits the window; then holds line back. keptWords: the words line
// keeps in its turn (a list item's marker and first word: 2). gap: the
// blanks between the two lines' words as the message held them (a kept
// line's pieces); empty for the join separator.
struct LineSeam {
  std::string_view gap;
  bool cut = false;  // line goes on a word cut at the window: nothing moves
};
void PassLine(HeldLine& held, const FillWindow& window, std::string_view line, std::size_t columns,
              std::size_t keptWords, const LineSink& sink, LineSeam seam = {});
// Hands on the line held back, at a paragraph's end.
void FlushHeldLine(HeldLine& held, const LineSink& sink);
