// The state of one quote job, shared by the message reader, the re-flow
// and the style writers while the job runs; the job itself is run by
// quote_job.h.
#pragma once

#include <cstddef>
#include <string>

#include "options/program_options.h"
#include "platform/files.h"
#include "quote/styles/quote_sink.h"
#include "quote/styles/run_context.h"
#include "quote/window/message_header.h"
#include "quote/window/reflow_carry.h"
#include "quote/window/reflow_window.h"
#include "quote/window/text_buffer.h"

struct QuoteJob {
  MessageHeader header;
  int fromLength = 0;
  int toLength = 0;
  // The charset of message, configuration and quote, decided when the job
  // is made, and the window its text is re-flowed into.
  Charset charset = Charset::kCp437;
  ReflowWindow window;
  // The message line just read, the text the re-flow carries on from it,
  // and the finished line a style writes.
  std::string messageLine;
  ReflowCarry carry;
  TextBuffer bodyLine;
  char chosenStyle = 0;
  // Initials styles: the prefix with the initials in place.
  std::string quotePrefix;
  bool dropControlLines = false;  // the run's option, kept at hand for every line
  const RunContext* run = nullptr;
  TextReader* message = nullptr;
  QuoteSink* sink = nullptr;
};
