#include <cstring>

#include "quote/quote_state.h"

namespace {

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

}  // namespace

void WriteQuoteLine(QuoteJob& job, std::initializer_list<std::string_view> pieces) {
  QuoteSink& sink = *job.sink;
  if (sink.preview != nullptr) {
    JoinPieces(sink.line, pieces, "");
    (*sink.preview)(sink.line);
  } else if (sink.file != nullptr) {
    JoinPieces(sink.line, pieces, "\r\n");
    WriteBytes(*sink.file, sink.line);
  }
}
