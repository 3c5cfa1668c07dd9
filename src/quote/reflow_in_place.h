// The framed styles' body in one pass, the fast path of the general engine
// (reflow.h): each message line is taken in place from the message's read
// block, re-flowed by the same loop and rules (reflow_loop.h), and each
// finished line is put together (frame, text, padding, CR LF) straight in
// the quote file's write block.
#pragma once

#include "platform/files.h"
#include "quote/body_frames.h"
#include "quote/quote_session.h"  // LineRange
#include "quote/reflow_window.h"

// The body lines of range from message (at the first line of the range)
// in frame, then what is still carried, as QuoteMessageLine, WriteCarriedText
// and FlushCarry write them in a padded window (UTF-8 lines repaired).
void QuoteBodyInPlace(TextReader& message, LineRange range, const BodyFrame& frame, const ReflowWindow& window,
                      ByteWriter& quote);
