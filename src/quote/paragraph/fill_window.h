// The room a paragraph's lines are filled into, and where they go: the
// records the paragraph fill, its kept lines and its one-word rule share.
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
  std::string prefix;  // written before every line
  std::size_t prefixColumns = 0;
  std::size_t columns = 0;      // for the text after the prefix
  bool breakWideWords = false;  // framed styles: nothing may pass the frame
  bool utf8 = false;
};
