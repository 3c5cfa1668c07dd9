// The start of an initials style's body (a custom style with a quote
// prefix): the prefix with the sender's initials in place. Its lines are
// laid out by the paragraph rules (paragraph_quote.h) within the style's
// width, without padding or filler lines.
#pragma once

#include "config/config.h"
#include "quote/styles/job.h"

// After the message header: when job.chosenStyle is an initials style,
// sets job.quotePrefix and the job's window (the style's width, its
// prefix included) and returns true.
bool StartPrefixedQuote(QuoteJob& job);
// The fewest columns of text an initials style's lines can leave after its
// prefix (zero or less: none), whatever the sender's initials, in charset.
long LeastPrefixedTextColumns(const CustomStyle& style, Charset charset);
