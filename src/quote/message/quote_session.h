// What the driver owns for a quote-mode run: the two files, the chosen
// style, the range of lines and Preview Mode.
#pragma once

#include <string>

#include "platform/files.h"
#include "quote/styles/run_context.h"

// Body lines to quote; body line 1 is the line after the date line.
// finishLine 0 means to the end of the message.
struct LineRange {
  int startLine = 1;
  int finishLine = 0;
};

// What the driver owns for a quote-mode run and hands to the screens and
// the job.
struct QuoteSession {
  const RunContext* run = nullptr;  // the run's context, made before the session

  std::string messagePath;
  std::string quotePath;
  TextReader messageFile;  // open, at its first line, when the job starts
  char chosenStyle = 0;    // "1"-"8", "A", "B", or ESC when aborted
  LineRange lineRange;
  bool previewMode = false;
};
