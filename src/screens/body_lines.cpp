/*
 * Counts a message's body lines and reads pages of them, in forward passes over a reader. Each
 * pass skips the header first, so it needs a reader at the message's start. MessageBodyLines makes
 * one pass for the count and hands back a function that opens the file again and skips to the
 * wanted page.
 */
#include "screens/body_lines.h"

#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "quote/message/message_reader.h"

namespace {

// Stops early at the body's end, so a page past it comes out empty.
void SkipLines(TextReader& reader, const ProgramOptions& options, long count) {
  for (long i = 0; i < count && !AtBodyEnd(reader, options); ++i) {
    EndIfSignalled();
    SkipBodyLine(reader, options);
  }
}

void OpenMessage(const std::string& path, const ProgramOptions& options, TextReader& reader) {
  // A failed open is noted with its error before the program ends, so callers go on only with an
  // open reader.
  if (int error = OpenMessageFile(path, options, reader); error != 0) {
    NoteEnd(EndCause::kMessageNotOpened, error);
    EndProgram(2);
  }
}

}  // namespace

long CountBodyLines(TextReader& reader, const ProgramOptions& options) {
  SkipMessageHeader(reader, options);
  long count = 0;
  // A message of many millions of lines takes seconds to count.
  for (; !AtBodyEnd(reader, options); ++count) {
    EndIfSignalled();
    SkipBodyLine(reader, options);
  }
  return count;
}

std::vector<std::string> ReadBodyLinePage(TextReader& reader, const ProgramOptions& options, long first, int count) {
  std::vector<std::string> lines;
  if (first < 1 || count < 1) return lines;
  SkipMessageHeader(reader, options);
  SkipLines(reader, options, first - 1);
  std::string line;
  while (static_cast<int>(lines.size()) < count && !AtBodyEnd(reader, options)) {
    ReadBodyText(reader, options, line, kShownLineBytes);
    lines.push_back(line);
  }
  return lines;
}

BodyLineSource MessageBodyLines(const std::string& path, const ProgramOptions& options) {
  TextReader reader;
  OpenMessage(path, options, reader);
  BodyLineSource source;
  source.lineCount = CountBodyLines(reader, options);
  source.charset = options.charset;
  CloseTextFile(reader);
  // path and options are captured by value, since the function outlives this call and the
  // references it was given.
  source.readPage = [path, options](long first, int count) {
    TextReader page;
    OpenMessage(path, options, page);
    std::vector<std::string> lines = ReadBodyLinePage(page, options, first, count);
    CloseTextFile(page);
    return lines;
  };
  return source;
}
