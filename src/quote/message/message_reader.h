// Reads the input message: the sender and date lines into the header,
// then the body one line at a time without the continuation mark. The
// run's options (passed in, or the job's run context) say whether the header lines are there, which line ends
// count and whether control lines (those that begin with byte 4) are left
// out; --from and --date stand in for the header lines.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"
#include "quote/styles/job.h"

// Opens the message at path for reading, with the line ends of the run's
// options. Returns 0 or the errno, as OpenTextFile does.
int OpenMessageFile(const std::string& path, const ProgramOptions& options, TextReader& reader);
// A reader over message bytes held in memory, likewise (tests, fuzzing).
TextReader MessageReaderOnBytes(std::string_view bytes, const ProgramOptions& options);
// True when reader ends lines at a lone LF only because the message's
// first line end is one (no --line-ends and the header form).
bool ReadsLfByItsLineEnds(const TextReader& reader, const ProgramOptions& options);

// Fills job.header, fromLength and toLength from lines 1 and 2 (in the
// body form reads nothing), and takes the job's reading options.
void ReadMessageHeader(QuoteJob& job);
// The next body line, whole, into job.messageLine.
void ReadBodyLine(QuoteJob& job);
// A body line as the re-flow takes it: without the editor's continuation
// mark (byte 1) at its end.
inline std::string_view WithoutContinuationMark(std::string_view line) {
  if (!line.empty() && line.back() == '\x01') line.remove_suffix(1);
  return line;
}

// Skips what ReadMessageHeader reads.
void SkipMessageHeader(TextReader& message, const ProgramOptions& options);
// True when no body line is left (control lines being dropped do not count).
bool AtBodyEnd(TextReader& message, const ProgramOptions& options);
// Passes over the control lines ahead (lines that begin with byte 4).
void PassControlLines(TextReader& message);
// AtBodyEnd for the job's message, once ReadMessageHeader has run; the
// quote's loop asks it for every line.
inline bool AtBodyEnd(QuoteJob& job) {
  if (job.dropControlLines) PassControlLines(*job.message);
  return AtTextEnd(*job.message);
}
// Skips one body line.
void SkipBodyLine(TextReader& message, const ProgramOptions& options);
// The next body line, its first maxBytes bytes, without its continuation
// mark; at the end, empty.
void ReadBodyText(TextReader& message, const ProgramOptions& options, std::string& line, std::size_t maxBytes);

// The short date ("06-14-93") of a date line such as
// "Mon Jun 14 21:35:08 1993"; whatever the line holds gives some result.
std::string MakeDateText(std::string_view dateLine);
