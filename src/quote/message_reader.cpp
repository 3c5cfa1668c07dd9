#include "quote/message_reader.h"

#include <algorithm>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "options/program_options.h"

namespace {

constexpr std::size_t kNameBytes = 40;
constexpr std::size_t kDateLineBytes = 255;
constexpr std::size_t kDateTextBytes = 8;
constexpr char kContinuationMark = 1;

constexpr std::string_view kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Deletes count bytes from 1-based position pos; beyond the end deletes
// what is there.
template <typename Text>
void DeleteAt(Text& text, std::size_t pos, std::size_t count) {
  if (pos > text.size()) return;
  text.erase(pos - 1, count);
}

// Inserts at 1-based position pos; beyond the end appends.
template <typename Text>
void InsertAt(Text& text, std::size_t pos, const Text& piece) {
  // Built anew rather than with insert(), on which GCC 12 -O3 warns falsely.
  std::size_t at = std::min(pos - 1, text.size());
  text = text.substr(0, at).append(piece).append(text, at);
}

template <typename Text>
void CutTo(Text& text, std::size_t maxBytes) {
  if (text.size() > maxBytes) text.resize(maxBytes);
}

int TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return static_cast<int>(text.size());
}

template <typename Text>
Text Ascii(std::string_view ascii) {
  return Text(ascii.begin(), ascii.end());
}

// Positions count characters: bytes in code page 437 text, code points in
// UTF-8 text (held as UTF-32 meanwhile), so a cut never splits one.
template <typename Text>
Text DateTextOf(const Text& dateLine) {
  // The highest month whose name occurs anywhere wins; none leaves the
  // month part empty.
  Text month;
  for (int m = 1; m <= 12; ++m) {
    if (dateLine.find(Ascii<Text>(kMonthNames[m - 1])) != Text::npos) month = Ascii<Text>(std::to_string(m));
  }
  // "Mon Jun 14 21:35:08 1993" keeps "14" and "93" around a new "-".
  Text rest(dateLine);
  DeleteAt(rest, 1, 8);
  DeleteAt(rest, 3, 12);
  InsertAt(rest, 3, Ascii<Text>("-"));
  Text dateText = month + Ascii<Text>("-") + rest;
  CutTo(dateText, kDateTextBytes);
  if (dateText.find('-') == 1) {
    dateText = Ascii<Text>("0") + dateText;
    CutTo(dateText, kDateTextBytes);
  }
  return dateText;
}

std::string MakeDateTextUtf8(std::string_view dateLine) {
  std::u32string wide;
  for (std::size_t at = 0; at < dateLine.size();) {
    Utf8Step step = DecodeUtf8Step(dateLine, at);
    wide += step.c;
    at += static_cast<std::size_t>(step.length);
  }
  std::string dateText;
  for (char32_t c : DateTextOf(wide)) AppendUtf8Char(dateText, c);
  return dateText;
}

// A UTF-8 header line: read whole, repaired, then cut to maxColumns
// columns (never inside a character), as the code page 437 reader keeps
// maxColumns bytes.
void ReadUtf8HeaderLine(TextReader& message, std::string& line, std::size_t maxColumns) {
  ReadTextLine(message, line);
  RepairUtf8InPlace(line);
  line.resize(FrontForColumns(line, maxColumns));
}

}  // namespace

std::string MakeDateText(std::string_view dateLine) { return DateTextOf(std::string(dateLine)); }

void ReadMessageHeader(QuoteJob& job) {
  MessageHeader& header = job.header;
  header.toName = "ALL";
  std::string dateLine;
  if (Options().charset == Charset::kUtf8) {
    ReadUtf8HeaderLine(*job.message, header.fromName, kNameBytes);
    ReadUtf8HeaderLine(*job.message, dateLine, kDateLineBytes);
    header.dateText = MakeDateTextUtf8(dateLine);
    TrimTrailingBlanks(header.fromName);
    // The frames are sized from columns, which are bytes in code page 437.
    job.fromLength = static_cast<int>(TextColumns(header.fromName));
  } else {
    ReadTextLine(*job.message, header.fromName, kNameBytes);
    ReadTextLine(*job.message, dateLine, kDateLineBytes);
    header.dateText = MakeDateText(dateLine);
    job.fromLength = TrimTrailingBlanks(header.fromName);
  }
  job.toLength = TrimTrailingBlanks(header.toName);
}

void ReadBodyLine(QuoteJob& job) {
  ClearText(job.bodyLine);
  ReadTextLine(*job.message, job.bodyLine.bytes);
  if (!TextEmpty(job.bodyLine) && job.bodyLine.bytes.back() == kContinuationMark) DropBack(job.bodyLine);
}
