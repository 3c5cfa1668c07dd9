// The general engine of the classic rules, for every option and sink
// (body_engine.h says when it runs): message lines re-flowed into the
// job's window by the one loop (reflow_loop.h) and its rules
// (reflow_rules.h), each finished line handed to the chosen style's body
// phase. UTF-8 lines are repaired as they are read.
//
// No text is ever cut: lines and carried text may be any length, and
// whatever is still carried at the end is written, line by line.
// reflow_in_place.h is the fast path of the framed styles' quote file.
#pragma once

#include "quote/styles/job.h"

// Reads one message line and writes the lines it finishes.
void QuoteMessageLine(QuoteJob& job);
// After the last message line: the carried text, as two lines at least (the second of blanks when the first took it
// all).
void FlushCarry(QuoteJob& job);
// Writes the carried text line by line until none is left (after a range).
void WriteCarriedText(QuoteJob& job);
