// The classic quote's body in one pass: each message line is taken in
// place from the message's read block, re-flowed by the rules of
// reflow.h, and each finished line is put together (frame, text, padding,
// CR LF) straight in the quote file's write block.
#pragma once

#include "platform/files.h"
#include "quote/body_frames.h"
#include "quote/quote_session.h"  // LineRange

// The body lines of range from message (at the first line of the range)
// in frame, then what is still carried, as QuoteMessageLine, WriteCarriedText
// and FlushCarry write them; with utf8, as their UTF-8 forms do (columns
// counted, invalid bytes repaired).
void QuoteBodyInPlace(TextReader& message, LineRange range, const BodyFrame& frame, bool utf8, ByteWriter& quote);
