// The classic quote's body in one pass: each message line is taken in
// place from the message's read block, re-flowed by the rules of
// reflow.h, and each finished line is put together (frame, text, padding,
// CR LF) straight in the quote file's write block.
#pragma once

#include <string>

#include "platform/files.h"
#include "quote/body_frames.h"
#include "quote/quote_session.h"  // LineRange

// The body lines of range from message (at the first line of the range)
// in frame, then what is still carried, as QuoteMessageLine, WriteCarriedText
// and FlushCarry write them; with utf8, as their UTF-8 forms do (columns
// counted, invalid bytes repaired).
void QuoteBodyInPlace(TextReader& message, LineRange range, const BodyFrame& frame, bool utf8, ByteWriter& quote);

// What the engine carries from one message line to the next: the text a
// break left over and whether it may hold a colour code. Nothing, as a
// rule, after a blank line.
struct InPlaceCarry {
  std::string text;
  bool holdsColorByte = false;
};

// The lines of message from where it stands to its end, as QuoteBodyInPlace
// quotes a whole body, but from carry (what the line before them left) and
// leaving in carry what the last of them leaves, unwritten. Looks at the
// signal flag every few hundred lines only when checkSignals (never on a
// worker thread).
void QuoteLinesInPlace(TextReader& message, const BodyFrame& frame, bool utf8, InPlaceCarry& carry,
                       ByteWriter& quote, bool checkSignals);
// What is still carried after a whole body's last line, as QuoteBodyInPlace
// writes it.
void WriteCarryInPlace(const InPlaceCarry& carry, const BodyFrame& frame, bool utf8, ByteWriter& quote);
