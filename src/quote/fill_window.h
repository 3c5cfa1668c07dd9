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
};

struct FillWindow {
  std::string prefix;           // written before every line
  std::size_t prefixColumns = 0;
  std::size_t columns = 0;      // for the text after the prefix
  bool breakWideWords = false;  // framed styles: nothing may pass the frame
  bool utf8 = false;
};
