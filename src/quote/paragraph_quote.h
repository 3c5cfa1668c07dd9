// The quote's body by the paragraph rules (paragraph_layout.h): in a
// framed style each line padded to the frame's 64 columns and handed to
// the style, in an initials style each line written after its prefix. A
// large whole body goes on threads (body_chunks.h), each chunk laid out
// from after a blank line with the lines that decide its last ones.
#pragma once

#include "quote/job.h"
#include "quote/quote_session.h"

// True when the job's body is re-flowed by paragraphs: always in an
// initials style, else when --reflow or CITEMAKR.CFG's reflow= says so.
bool UsesParagraphRules(const RunContext& run, char chosenStyle);
// The body lines of range (all of them when it has no finish line), from
// the message's current line. prefixed: an initials style, whose
// StartPrefixedQuote has run.
void QuoteBodyByParagraphs(QuoteJob& job, LineRange range, bool prefixed);
