#include "screens/body_lines.h"

#include "console/end_reason.h"
#include "console/exit.h"
#include "console/files.h"

namespace {

constexpr char kContinuationMark = 1;
constexpr int kHeaderLines = 2;  // sender and date

void SkipLines(TextReader& reader, long count) {
  for (long i = 0; i < count && !AtTextEnd(reader); ++i) SkipTextLine(reader);
}

void OpenMessage(const std::string& path, TextReader& reader) {
  if (int error = OpenTextFile(path, FileRole::kMessage, reader); error != 0) {
    NoteEnd(EndCause::kMessageNotOpened, error);
    EndProgram(2);
  }
}

}  // namespace

long CountBodyLines(TextReader& reader) {
  SkipLines(reader, kHeaderLines);
  long count = 0;
  for (; !AtTextEnd(reader); ++count) SkipTextLine(reader);
  return count;
}

std::vector<std::string> ReadBodyLinePage(TextReader& reader, long first, int count) {
  std::vector<std::string> lines;
  if (first < 1 || count < 1) return lines;
  SkipLines(reader, kHeaderLines);
  SkipLines(reader, first - 1);
  std::string line;
  while (static_cast<int>(lines.size()) < count && !AtTextEnd(reader)) {
    ReadTextLine(reader, line, kShownLineBytes);
    if (!line.empty() && line.back() == kContinuationMark) line.pop_back();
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
  source.readPage = [path](long first, int count) {
    TextReader page;
    OpenMessage(path, page);
    std::vector<std::string> lines = ReadBodyLinePage(page, first, count);
    CloseTextFile(page);
    return lines;
  };
  return source;
}
