// The quote job: from the open message to the quote file and its
// fingerprint, in the style the caller chose.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/files.h"

// Body lines to quote; body line 1 is the line after the date line.
// finishLine 0 means to the end of the message.
struct LineRange {
  int startLine = 1;
  int finishLine = 0;
};

// What the driver owns for a quote-mode run and hands to the screens and
// the job.
struct QuoteSession {
  std::string messagePath;
  std::string quotePath;
  TextReader messageFile;  // open, at its first line, when the job starts
  char chosenStyle = 0;    // "1"-"8", "A", "B", or ESC when aborted
  LineRange lineRange;
  bool previewMode = false;
};

// Receives each finished quote line (without its CR LF) in preview mode.
using PreviewLineFn = std::function<void(std::string_view line)>;

// Writes the quote of session.messageFile in session.chosenStyle. Without
// preview: creates the quote file (exit code 2 when it cannot), closes both
// files and stores the fingerprint in QUOTES.CRC. With preview: no file is
// created and nothing is closed; every line goes to previewLine.
void RunQuoteJob(QuoteSession& session, const PreviewLineFn& previewLine = {});

// The engine that quotes the body. kAny takes the in-place one wherever
// it serves (the classic quote, into a file or memory) and the general
// one elsewhere; the others are for tests that hold the two side by side.
enum class QuoteEngine { kAny, kGeneral, kInPlace };

// Quotes the message in message (at its first line) in chosenStyle, and
// returns the bytes the quote file would hold under the run's options. Creates, closes and
// records nothing; for tests and fuzzing. The templates must be built.
std::string QuoteMessageToString(TextReader& message, char chosenStyle, LineRange range = {},
                                 QuoteEngine engine = QuoteEngine::kAny);

// Closes session.messageFile and opens it again at its first line; ends
// the program with exit code 2 when it cannot be opened.
void ReopenMessage(QuoteSession& session);
