// The body of an initials style (a custom style with a quote prefix):
// text re-flowed by the framed styles' rules within the width left after
// the prefix, blank lines kept as paragraph gaps, already quoted lines
// quoted once more (" AB>> text") and never joined or broken, and no
// filler lines.
#pragma once

#include "config/config.h"
#include "quote/job.h"
#include "quote/reflow.h"  // kCarryBound, the same bound on carried text as every re-flow's

// After the message header: when job.chosenStyle is an initials style,
// sets job.quotePrefix and the job's window and returns true.
bool StartPrefixedQuote(QuoteJob& job);
// The fewest columns of text an initials style's lines can leave after its
// prefix (zero or less: none), whatever the sender's initials, in the run's
// charset.
long LeastPrefixedTextColumns(const CustomStyle& style);
// Reads one message line and writes what it finishes.
void QuotePrefixedLine(QuoteJob& job);
// Writes the carried text, line by line, until none is left.
void WritePrefixedCarry(QuoteJob& job);
