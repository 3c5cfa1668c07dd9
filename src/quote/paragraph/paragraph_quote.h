// The quote's body by the paragraph rules (paragraph_layout.h): in a
// framed style each line padded to the window's columns and put between
// the style's frame pieces, in an initials style each line written after
// its prefix; in one pass, or on threads (body_chunks.h).
#pragma once

#include "quote/chunks/body_chunks.h"
#include "quote/message/quote_session.h"
#include "quote/styles/job.h"

// True when the job's body is re-flowed by paragraphs: always in an
// initials style, else when --reflow or CITEMAKR.CFG's reflow= says so.
bool UsesParagraphRules(const RunContext& run, char chosenStyle);
// The body lines of range (all of them when it has no finish line), from
// the message's current line, in one pass. prefixed: an initials style,
// whose StartPrefixedQuote has run.
void QuoteBodyByParagraphs(QuoteJob& job, LineRange range, bool prefixed);
// The whole body from the message's current line on threads, each chunk
// laid out from after a blank line with the lines that decide its last
// ones (ChooseBodyEngine, body_engine.h, says when).
void QuoteBodyByParagraphsInChunks(QuoteJob& job, bool prefixed, const BodyChunking& chunking);
