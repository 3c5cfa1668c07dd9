// The framed styles' body in one pass, the fast path of the general engine
// (reflow.h): each message line is taken in place from the message's read
// block, re-flowed by the same loop and rules (reflow_loop.h), and each
// finished line is put together (frame, text, padding, CR LF) straight in
// the quote file's write block.
#pragma once

#include <string>

#include "platform/files.h"
#include "quote/message/quote_session.h"  // LineRange
#include "quote/styles/body_frames.h"
#include "quote/window/reflow_carry.h"
#include "quote/window/reflow_window.h"

// The body lines of range from message (at the first line of the range)
// in frame, then what is still carried, as QuoteMessageLine, WriteCarriedText
// and FlushCarry write them (UTF-8 lines repaired).
void QuoteBodyInPlace(TextReader& message, LineRange range, const BodyFrame& frame, const ReflowWindow& window,
                      ByteWriter& quote);

// The lines of message from where it stands to its end, as QuoteBodyInPlace
// quotes a whole body, but from carry (what the line before them left) and
// leaving in carry what the last of them leaves, unwritten. Looks at the
// signal flag every few hundred lines only when checkSignals (never on a
// worker thread).
void QuoteLinesInPlace(TextReader& message, const BodyFrame& frame, const ReflowWindow& window, ChunkCarry& carry,
                       ByteWriter& quote, bool checkSignals);
// What is still carried after a whole body's last line, as QuoteBodyInPlace
// writes it.
void WriteCarryInPlace(const ChunkCarry& carry, const BodyFrame& frame, const ReflowWindow& window, ByteWriter& quote);
