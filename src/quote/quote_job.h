// The quote job: from the open message to the quote file and its
// fingerprint, in the style the caller chose, and the state it keeps
// while it runs.
#pragma once

#include <cstddef>
#include <string>

#include "platform/files.h"
#include "quote/message_header.h"
#include "quote/quote_session.h"
#include "quote/quote_sink.h"
#include "quote/text_buffer.h"

// The state of one quote job, shared by the message reader, the re-flow
// and the style writers while the job runs.
struct QuoteJob {
  MessageHeader header;
  int fromLength = 0;
  int toLength = 0;
  int fillWidth = 0;
  std::size_t colorAllowance = 0;  // two bytes per color code in the window
  // The line just read, then the finished line a style writes.
  TextBuffer bodyLine;
  TextBuffer carryText;
  TextBuffer overflowText;
  TextBuffer heldLine;
  char chosenStyle = 0;
  // Initials styles: the prefix with the initials in place.
  std::string quotePrefix;
  bool dropControlLines = false;  // the run's option, kept at hand for every line
  TextReader* message = nullptr;
  QuoteSink* sink = nullptr;
};

// Writes the quote of session.messageFile in session.chosenStyle. Without
// preview: creates the quote file (exit code 2 when it cannot), closes both
// files and stores the fingerprint in QUOTES.CRC. With preview: no file is
// created and nothing is closed; every line goes to previewLine.
void RunQuoteJob(QuoteSession& session, const PreviewLineFn& previewLine = {});

// The engine that quotes the body. kAny takes the in-place one wherever
// it serves (classic line ends, control lines kept, into a file or
// memory) and the general one elsewhere; the others are for tests that
// hold the two side by side.
enum class QuoteEngine { kAny, kGeneral, kInPlace };

// Quotes the message in message (at its first line) in chosenStyle, and
// returns the bytes the quote file would hold under the run's options. Creates, closes and
// records nothing; for tests and fuzzing. The templates must be built.
std::string QuoteMessageToString(TextReader& message, char chosenStyle, LineRange range = {},
                                 QuoteEngine engine = QuoteEngine::kAny);

// Closes session.messageFile and opens it again at its first line; ends
// the program with exit code 2 when it cannot be opened.
void ReopenMessage(QuoteSession& session);
