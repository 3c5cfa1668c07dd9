// The state of one quote job, shared by the message reader, the re-flow
// and the style writers while the job runs, and the sink its lines go to.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "quote/quote_job.h"
#include "quote/text_buffer.h"

struct MessageHeader {
  std::string fromName;  // sender, at most 40 bytes, trailing blanks removed
  std::string toName;    // always "ALL"
  std::string dateText;  // mm-dd-yy, at most 8 bytes
};

// Where finished quote lines go: the quote file, or the preview screen.
struct QuoteSink {
  ByteWriter* file = nullptr;
  const PreviewLineFn* preview = nullptr;
  std::string line;  // the quote line being put together
};

enum StylePhase { kHeaderPhase = 1, kBodyPhase = 2, kFooterPhase = 3 };

struct QuoteJob {
  MessageHeader header;
  int fromLength = 0;
  int toLength = 0;
  int fillWidth = 0;
  std::size_t colorAllowance = 0;  // two bytes per color code in the window
  // The line just read, then the finished line a style writes.
  TextBuffer bodyLine;
  TextBuffer carryText;
  TextBuffer overflowText;
  TextBuffer heldLine;
  char chosenStyle = 0;
  // Initials styles: the prefix with the initials in place, and the
  // columns left for text after it (zero or less: no room, a word a line).
  std::string quotePrefix;
  long quoteWindow = 0;
  bool dropControlLines = false;  // the run's option, kept at hand for every line
  TextReader* message = nullptr;
  QuoteSink* sink = nullptr;
};

// Writes one quote line made of pieces, then its line end.
void WriteQuoteLine(QuoteJob& job, std::initializer_list<std::string_view> pieces);
