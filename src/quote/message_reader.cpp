#include "quote/message_reader.h"

#include <algorithm>

namespace {

constexpr std::size_t kNameBytes = 40;
constexpr std::size_t kDateLineBytes = 255;
constexpr std::size_t kDateTextBytes = 8;
constexpr char kContinuationMark = 1;

constexpr std::string_view kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Deletes count bytes from 1-based position pos; beyond the end deletes
// what is there.
void DeleteAt(std::string& text, std::size_t pos, std::size_t count) {
  if (pos > text.size()) return;
  text.erase(pos - 1, count);
}

// Inserts at 1-based position pos; beyond the end appends.
void InsertAt(std::string& text, std::size_t pos, std::string_view piece) {
  // Built anew rather than with insert(), on which GCC 12 -O3 warns falsely.
  std::size_t at = std::min(pos - 1, text.size());
  text = text.substr(0, at).append(piece).append(text, at);
}

void CutTo(std::string& text, std::size_t maxBytes) {
  if (text.size() > maxBytes) text.resize(maxBytes);
}

int TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return static_cast<int>(text.size());
}

}  // namespace

std::string MakeDateText(std::string_view dateLine) {
  // The highest month whose name occurs anywhere wins; none leaves the
  // month part empty.
  std::string month;
  for (int m = 1; m <= 12; ++m) {
    if (dateLine.find(kMonthNames[m - 1]) != std::string_view::npos) month = std::to_string(m);
  }
  // "Mon Jun 14 21:35:08 1993" keeps "14" and "93" around a new "-".
  std::string rest(dateLine);
  DeleteAt(rest, 1, 8);
  DeleteAt(rest, 3, 12);
  InsertAt(rest, 3, "-");
  std::string dateText = month + "-" + rest;
  CutTo(dateText, kDateTextBytes);
  if (dateText.find('-') == 1) {
    dateText = "0" + dateText;
    CutTo(dateText, kDateTextBytes);
  }
  return dateText;
}

void ReadMessageHeader(QuoteJob& job) {
  MessageHeader& header = job.header;
  header.toName = "ALL";
  ReadTextLine(*job.message, header.fromName, kNameBytes);
  std::string dateLine;
  ReadTextLine(*job.message, dateLine, kDateLineBytes);
  header.dateText = MakeDateText(dateLine);
  job.fromLength = TrimTrailingBlanks(header.fromName);
  job.toLength = TrimTrailingBlanks(header.toName);
}

void ReadBodyLine(QuoteJob& job) {
  ClearText(job.bodyLine);
  ReadTextLine(*job.message, job.bodyLine.bytes);
  if (!TextEmpty(job.bodyLine) && job.bodyLine.bytes.back() == kContinuationMark) DropBack(job.bodyLine);
}

