// The lines of a message the quote leaves out: those quoted N or more
// levels deep (--quote-depth), each run of them standing as one "[...]"
// line, and the sender's own signature and closing tagline
// (--signature=drop), read by the paragraph rules' line kinds.
#pragma once

#include <string>
#include <vector>

#include "platform/files.h"
#include "quote/message/quote_session.h"
#include "quote/styles/job.h"

struct BodyTrim {
  int quoteDepth = 0;  // 0: every level stays
  bool dropSignature = false;
  bool utf8 = false;
};

// The run's trim (run_context.h).
BodyTrim BodyTrimOf(const RunContext& run);
inline bool TrimsBody(const BodyTrim& trim) { return trim.quoteDepth > 0 || trim.dropSignature; }

// The lines (as read, without line ends) that stay, in their order, with
// the "[...]" lines in place of the deep ones.
std::vector<std::string> TrimmedLines(const std::vector<std::string>& lines, const BodyTrim& trim);
// Reads the body lines of range from the job's message (at the range's
// first line; control lines passed when the job drops them) and returns a
// reader over those that stay, with range set to all of them. The whole
// range is held in memory: what to leave out depends on its end.
TextReader TrimmedBodyReader(QuoteJob& job, LineRange& range, const BodyTrim& trim);
