// Reads the input message: the sender and date lines into the header,
// then the body one line at a time without the continuation mark.
#pragma once

#include <string>
#include <string_view>

#include "quote/quote_state.h"

// Fills job.header, fromLength and toLength from lines 1 and 2.
void ReadMessageHeader(QuoteJob& job);
// The next body line, whole, into job.bodyLine.
void ReadBodyLine(QuoteJob& job);
// A body line as the re-flow takes it: without the editor's continuation
// mark (byte 1) at its end.
inline std::string_view WithoutContinuationMark(std::string_view line) {
  if (!line.empty() && line.back() == '\x01') line.remove_suffix(1);
  return line;
}

// The short date ("06-14-93") of a date line such as
// "Mon Jun 14 21:35:08 1993"; whatever the line holds gives some result.
std::string MakeDateText(std::string_view dateLine);
