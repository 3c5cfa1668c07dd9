#include "quote/styles/quote_sink.h"

#include <cstring>

#include "quote/styles/job.h"
#include "quote/window/copy_short.h"

namespace {

constexpr std::size_t kShortPiece = 256;

// Puts the pieces (and the line end, when asked) together in line, sized
// once, so a quote line costs one write call however many pieces it has.
void JoinPieces(std::string& line, std::initializer_list<std::string_view> pieces, std::string_view lineEnd) {
  std::size_t total = lineEnd.size();
  for (std::string_view piece : pieces) total += piece.size();
  line.resize(total);
  char* out = line.data();
  for (std::string_view piece : pieces) {
    std::memcpy(out, piece.data(), piece.size());
    out += piece.size();
  }
  std::memcpy(out, lineEnd.data(), lineEnd.size());
}

// Puts the line together straight in the writer's block, or, longer than
// the block, writes its pieces one by one (a copy of a megabyte line would
// cost its size again).
void WriteLineInPlace(ByteWriter& file, std::initializer_list<std::string_view> pieces) {
  std::size_t total = 2;
  for (std::string_view piece : pieces) total += piece.size();
  if (total > kWriteBlockBytes) {
    for (std::string_view piece : pieces) WriteBytes(file, piece);
    WriteBytes(file, "\r\n");
    return;
  }
  char* out = WriteInPlace(file, total);
  for (std::string_view piece : pieces) {
    // Most pieces are a frame's few bytes or a line of text.
    if (piece.size() <= kShortPiece) {
      CopyShort(out, piece.data(), piece.size());
    } else {
      std::memcpy(out, piece.data(), piece.size());
    }
    out += piece.size();
  }
  out[0] = '\r';
  out[1] = '\n';
}

}  // namespace

void WriteQuoteLine(QuoteJob& job, std::initializer_list<std::string_view> pieces) {
  QuoteSink& sink = *job.sink;
  bool begun = sink.lineBegun;
  sink.lineBegun = false;
  if (sink.preview != nullptr) {
    if (sink.stopped) return;
    if (begun) {
      for (std::string_view piece : pieces) sink.line.append(piece);
    } else {
      JoinPieces(sink.line, pieces, "");
    }
    sink.stopped = !(*sink.preview)(sink.line);
  } else if (sink.file != nullptr) {
    WriteLineInPlace(*sink.file, pieces);
  }
}

void WriteQuoteLineFront(QuoteJob& job, std::initializer_list<std::string_view> pieces) {
  QuoteSink& sink = *job.sink;
  if (!sink.lineBegun) sink.line.clear();
  sink.lineBegun = true;
  for (std::string_view piece : pieces) {
    if (sink.preview != nullptr) {
      if (!sink.stopped) sink.line.append(piece);
    } else if (sink.file != nullptr) {
      WriteBytes(*sink.file, piece);
    }
  }
}
