// The quote job: from the open message to the quote file and its
// fingerprint, in the style the caller chose (its state is job.h).
#pragma once

#include <string>

#include "platform/files.h"
#include "quote/message/quote_session.h"
#include "quote/styles/quote_sink.h"
#include "quote/styles/run_context.h"

// Writes the quote of session.messageFile in session.chosenStyle. Without
// preview: creates the quote file (exit code 2 when it cannot), closes both
// files and stores the fingerprint in QUOTES.CRC. With preview: no file is
// created and nothing is closed; every line goes to previewLine.
void RunQuoteJob(QuoteSession& session, const PreviewLineFn& previewLine = {});

// The engine a caller asks for: kAny, a run's, lets ChooseBodyEngine
// (body_engine.h) take the one that serves; kGeneral and kInPlace (the
// single pass, wherever it can write) are for tests that hold the classic
// engines side by side. The paragraph rules take no other.
enum class QuoteEngine { kAny, kGeneral, kInPlace };

// Quotes the message in message (at its first line) in chosenStyle, and
// returns the bytes the quote file would hold in the run run. Creates,
// closes and records nothing; for tests and fuzzing.
std::string QuoteMessageToString(const RunContext& run, TextReader& message, char chosenStyle, LineRange range = {},
                                 QuoteEngine engine = QuoteEngine::kAny);

// Closes session.messageFile and opens it again at its first line; ends
// the program with exit code 2 when it cannot be opened.
void ReopenMessage(QuoteSession& session);
