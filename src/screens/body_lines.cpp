#include "screens/body_lines.h"

#include "console/exit.h"
#include "console/files.h"

namespace {

constexpr std::size_t kMaxLineBytes = 255;
constexpr char kContinuationMark = 1;
constexpr int kHeaderLines = 2;  // sender and date

}  // namespace

std::vector<std::string> ReadBodyLines(TextReader& reader) {
  for (int i = 0; i < kHeaderLines && !AtTextEnd(reader); ++i) SkipTextLine(reader);
  std::vector<std::string> lines;
  std::string line;
  while (!AtTextEnd(reader)) {
    ReadTextLine(reader, line, kMaxLineBytes);
    if (!line.empty() && line.back() == kContinuationMark) line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::string> LoadBodyLines(const std::string& path) {
  TextReader reader;
  if (OpenTextFile(path, FileRole::kMessage, reader) != 0) EndProgram(2);
  std::vector<std::string> lines = ReadBodyLines(reader);
  CloseTextFile(reader);
  return lines;
}
