// The body lines of the input message for Select Lines: counted in one
// pass, then read a page at a time, so that a message of any size is shown
// in the memory of one screenful.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "options/program_options.h"
#include "platform/files.h"

// The most bytes kept of a shown line: far more than a row shows, so its
// color codes still take effect.
constexpr std::size_t kShownLineBytes = 255;

// Where a list of body lines comes from: how many there are, and up to
// `count` of them from line `first` (counted from 1) on demand.
struct BodyLineSource {
  long lineCount = 0;
  Charset charset = Charset::kCp437;  // the message's
  std::function<std::vector<std::string>(long first, int count)> readPage;
};

// Counts the body lines of the message at the reader's start as the quote
// job reads them (body line 1 is the line after the date line, or the
// first line in the body form; byte 26 ends the message; dropped control
// lines do not count). Leaves the reader at the end.
long CountBodyLines(TextReader& reader, const ProgramOptions& options);

// From the message's start, skips to body line `first` and returns at most
// `count` lines from there, each cut to kShownLineBytes and without a
// trailing continuation mark. Fewer, or none, past the end.
std::vector<std::string> ReadBodyLinePage(TextReader& reader, const ProgramOptions& options, long first, int count);

// The body lines of the message at path, read with options: counts them
// now and opens the message afresh for every page. Ends the program with
// exit code 2 when the message cannot be opened.
BodyLineSource MessageBodyLines(const std::string& path, const ProgramOptions& options);
