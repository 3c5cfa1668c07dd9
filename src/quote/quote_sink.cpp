#include "quote/quote_state.h"

void WriteQuoteLine(QuoteJob& job, std::initializer_list<std::string_view> pieces) {
  QuoteSink& sink = *job.sink;
  if (sink.preview == nullptr && sink.file == nullptr) return;
  // The pieces are put together first, so a line costs one write call.
  sink.line.clear();
  for (std::string_view piece : pieces) sink.line.append(piece);
  if (sink.preview != nullptr) {
    (*sink.preview)(sink.line);
    return;
  }
  sink.line.append("\r\n");
  WriteBytes(*sink.file, sink.line);
}
