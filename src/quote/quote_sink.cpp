#include "quote/quote_state.h"

void WriteQuoteLine(QuoteJob& job, std::initializer_list<std::string_view> pieces) {
  QuoteSink& sink = *job.sink;
  if (sink.preview != nullptr) {
    sink.line.clear();
    for (std::string_view piece : pieces) sink.line.append(piece);
    (*sink.preview)(sink.line);
    return;
  }
  if (sink.file == nullptr) return;
  for (std::string_view piece : pieces) WriteBytes(*sink.file, piece);
  WriteBytes(*sink.file, "\r\n");
}
