/*
 * Streams through a message to count its body lines or to collect one page of them. CountBodyLines
 * and ReadBodyLinePage both start by skipping the header, so each needs a reader that stands at
 * the message's start. MessageBodyLines counts on one reader and closes it; its readPage then
 * opens another for each call, so a late page costs a pass over the lines before it.
 */
#include "screens/body_lines.h"

#include "platform/end_reason.h"
#include "platform/exit.h"
#include "platform/files.h"
#include "platform/signals.h"
#include "quote/message_reader.h"

namespace {

void SkipLines(TextReader& reader, long count) {
  for (long i = 0; i < count && !AtBodyEnd(reader); ++i) {
    EndIfSignalled();
    SkipBodyLine(reader);
  }
}

void OpenMessage(const std::string& path, TextReader& reader) {
  if (int error = OpenMessageFile(path, reader); error != 0) {
    NoteEnd(EndCause::kMessageNotOpened, error);
    EndProgram(2);
  }
}

}  // namespace

long CountBodyLines(TextReader& reader) {
  SkipMessageHeader(reader);
  long count = 0;
  // A message of many millions of lines takes seconds to count.
  for (; !AtBodyEnd(reader); ++count) {
    EndIfSignalled();
    SkipBodyLine(reader);
  }
  return count;
}

std::vector<std::string> ReadBodyLinePage(TextReader& reader, long first, int count) {
  std::vector<std::string> lines;
  if (first < 1 || count < 1) return lines;
  SkipMessageHeader(reader);
  // With first = 35, 34 lines are skipped; if the body ends sooner, the loop below adds nothing.
  SkipLines(reader, first - 1);
  std::string line;
  while (static_cast<int>(lines.size()) < count && !AtBodyEnd(reader)) {
    ReadBodyText(reader, line, kShownLineBytes);
    lines.push_back(line);
  }
  return lines;
}

BodyLineSource MessageBodyLines(const std::string& path) {
  TextReader reader;
  OpenMessage(path, reader);
  BodyLineSource source;
  source.lineCount = CountBodyLines(reader);
  CloseTextFile(reader);
  // Captures path by value, because the source outlives this call.
  source.readPage = [path](long first, int count) {
    TextReader page;
    OpenMessage(path, page);
    std::vector<std::string> lines = ReadBodyLinePage(page, first, count);
    CloseTextFile(page);
    return lines;
  };
  return source;
}
