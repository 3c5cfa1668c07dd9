// The initials styles (a custom style with a quote prefix): text re-flowed
// by the framed styles' rules within the width left after the prefix,
// unpadded, blank lines kept as paragraph gaps, already quoted lines
// quoted once more (" AB>> text") and never joined or broken, and no
// filler lines. The general engine (reflow.h) runs them on the window
// set here; prefixed_lines.h writes their lines.
#pragma once

#include "config/config.h"
#include "quote/job.h"

// After the message header: when job.chosenStyle is an initials style,
// sets job.quotePrefix and the job's window and returns true.
bool StartPrefixedQuote(QuoteJob& job);
// The fewest columns of text an initials style's lines can leave after its
// prefix (zero or less: none), whatever the sender's initials, in the run's
// charset.
long LeastPrefixedTextColumns(const CustomStyle& style);
