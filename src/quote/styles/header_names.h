// The sender and recipient as a header draws them: as read (the reader's
// cut of 45 bytes for both holds at every width), and, where a frame
// narrower than the default cannot show them, cut on a character boundary
// to the room its header has.
#pragma once

#include <string_view>

struct QuoteJob;

struct ShownNames {
  std::string_view from, to;
  int fromLength = 0, toLength = 0;  // in the frames' measure (FrameLength)
};

// Both names within room columns together.
ShownNames NamesWithin(const QuoteJob& job, long room);
// The sender within room columns; the recipient as read.
ShownNames FromWithin(const QuoteJob& job, long room);
