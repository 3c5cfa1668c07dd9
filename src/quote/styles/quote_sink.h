// Where finished quote lines go (the quote file or the preview screen) and
// the one call that writes a line there.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/files.h"

struct QuoteJob;

// Receives each finished quote line (without its CR LF) in preview mode;
// returns false once it wants no more (the caller stopped the preview).
using PreviewLineFn = std::function<bool(std::string_view line)>;

// Where finished quote lines go: the quote file, or the preview screen.
struct QuoteSink {
  ByteWriter* file = nullptr;
  const PreviewLineFn* preview = nullptr;
  std::string line;        // the quote line being put together
  bool stopped = false;    // the preview wants no more lines: the job reads no further
  bool lineBegun = false;  // a front of the line is written, its end to come
};

// Writes one quote line made of pieces, then its line end.
void WriteQuoteLine(QuoteJob& job, std::initializer_list<std::string_view> pieces);
// Writes the front of a quote line too long to hold whole; the next
// WriteQuoteLine ends it. (The preview still takes the line whole.)
void WriteQuoteLineFront(QuoteJob& job, std::initializer_list<std::string_view> pieces);
