// Lays the words of a paragraph into the lines of a window: words joined
// with one blank (two after a sentence end), each line broken at the last
// blank at or before the window's last column but never before a word
// that looks like a quote prefix, continuation lines indented (less when
// a word needs it), words wider than the window broken (framed styles) or
// kept whole, and no line of one word where the line before can give it
// one (one_word_lines.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "quote/paragraph/fill_window.h"
#include "quote/paragraph/one_word_lines.h"

// The line being filled, and what it needs to go on.
struct FilledLine {
  std::string bytes;        // prefix, indent, words
  std::size_t columns = 0;  // after the prefix, indent included
  std::size_t words = 0;
  std::size_t lastWordAt = 0;
  std::size_t lastWordColumns = 0;
  char lastByte = 0;   // of the last word, for the separator
  bool alone = false;  // holds a word on a line of its own
  std::size_t continuationIndent = 0;
  std::string pendingCodes;    // color codes that go with the next word
  bool itemFirstLine = false;  // a list item's first line: its first word is the marker
  bool startsInWord = false;   // begins where a word was cut or broke with no blank
  HeldLine held;               // the line before, until this one shows whether it needs a word
};

// Begins a paragraph whose first line has indent columns; listItem: its
// first word is a list item's marker.
void StartFilledLine(FilledLine& line, const FillWindow& window, std::size_t indent, std::size_t continuationIndent,
                     bool listItem = false);
// What the filling may take for granted about a message line's text.
struct TextShape {
  bool bytesAreColumns = false;  // no color code, and ASCII in UTF-8
  bool codeEndsAWord = true;     // a word ends in a color code, or is one
};
// Adds the words of text (from its first non-blank), keeping the blanks
// between them (at most two) where no break falls.
void AddWords(FilledLine& line, const FillWindow& window, std::string_view text, TextShape shape, const LineSink& sink);
// Ends the paragraph: writes its last line.
void FinishFilledLine(FilledLine& line, const FillWindow& window, const LineSink& sink);
