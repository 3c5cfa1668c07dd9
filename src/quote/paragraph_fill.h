// Lays the words of a paragraph into the lines of a window: words joined
// with one blank (two after a sentence end), each line broken at the last
// blank at or before the window's last column, continuation lines indented,
// words wider than the window broken (framed styles) or kept whole; and a
// line kept as it stands, broken into pieces where a frame needs it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Where finished lines go: prefix and text, without padding or line end,
// and the columns they show (so a frame pads them without measuring again).
struct LineSink {
  void (*write)(void* context, std::string_view line, std::size_t columns);
  void* context;
  // The front of a line too long to hold, before the rest of it; write then
  // ends it, with the rest and the whole line's columns. Without it the
  // line is put together and written whole.
  void (*writeFront)(void* context, std::string_view front) = nullptr;
};

// Text that comes a block at a time (a kept line's tabs expanded as it is
// written): fill appends the next whole characters to block and returns
// the columns they take in place; it appends nothing at the end.
struct TextSource {
  std::size_t (*fill)(void* context, std::string& block);
  void* context;
};

struct FillWindow {
  std::string prefix;           // written before every line
  std::size_t prefixColumns = 0;
  std::size_t columns = 0;      // for the text after the prefix
  bool breakWideWords = false;  // framed styles: nothing may pass the frame
  bool utf8 = false;
};

// The line being filled, and what it needs to go on.
struct FilledLine {
  std::string bytes;         // prefix, indent, words
  std::size_t columns = 0;   // after the prefix, indent included
  std::size_t words = 0;
  std::size_t lastWordAt = 0;
  std::size_t lastWordColumns = 0;
  char lastByte = 0;         // of the last word, for the separator
  bool full = false;         // exactly the window: its last word moves down if text follows
  bool alone = false;        // holds a word on a line of its own
  std::size_t continuationIndent = 0;
  std::string pendingCodes;  // color codes that go with the next word
};

// Begins a paragraph whose first line has indent columns.
void StartFilledLine(FilledLine& line, const FillWindow& window, std::size_t indent, std::size_t continuationIndent);
// What the filling may take for granted about a message line's text.
struct TextShape {
  bool bytesAreColumns = false;  // no color code, and ASCII in UTF-8
  bool codeEndsAWord = true;     // a word ends in a color code, or is one
};
// Adds the words of text (from its first non-blank), keeping the blanks
// between them (at most two) where no break falls.
void AddWords(FilledLine& line, const FillWindow& window, std::string_view text, TextShape shape,
              const LineSink& sink);
// Ends the paragraph: writes its last line.
void FinishFilledLine(FilledLine& line, const FillWindow& window, const LineSink& sink);

// prefix + text as it stands; in a framed style (breakWideWords) text
// wider than the window is written in pieces, each broken at the last
// blank at or before the window's last column or, without one, at it.
void WriteKeptText(const FillWindow& window, std::string_view text, const LineSink& sink);
// The same with the text as it comes, held a block at a time.
void WriteKeptText(const FillWindow& window, TextSource source, const LineSink& sink);
// prefix and the text as it comes, as one line.
void WriteLineAsItComes(std::string_view prefix, std::size_t prefixColumns, TextSource source, const LineSink& sink);
