#include "quote/message/message_reader.h"

#include <algorithm>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "options/program_options.h"
#include "platform/utf8_char.h"
#include "quote/styles/style_table.h"
#include "quote/styles/text_pieces.h"

namespace {

constexpr std::size_t kNameBytes = 40;
constexpr std::size_t kDateLineBytes = 255;
constexpr std::size_t kDateTextBytes = 8;
constexpr char kContinuationMark = 1;
constexpr char kControlLineMark = 4;  // WWIV's control lines: "^D0PID: ..."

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
  text.insert(std::min(pos - 1, text.size()), piece);
}

template <typename Text>
void CutTo(Text& text, std::size_t maxBytes) {
  if (text.size() > maxBytes) text.resize(maxBytes);
}

void TrimTrailingBlanks(std::string& text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
}

// A message written with Linux line ends would be one long line by the
// classic rule, so unless --line-ends was given its first line end decides.
void UseMessageLineEnds(TextReader& reader, const ProgramOptions& options) {
  reader.lfEndsLine = options.lineEnds == LineEnds::kAny || (!options.lineEndsGiven && NextLineEndIsLoneLf(reader));
}

bool HasHeaderLines(const ProgramOptions& options) { return options.messageForm == MessageForm::kHeader; }

void SkipControlLines(TextReader& message, const ProgramOptions& options) {
  if (options.dropControlLines) PassControlLines(message);
}

void DropContinuationMark(std::string& line) {
  if (!line.empty() && line.back() == kContinuationMark) line.pop_back();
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

// UTF-8 header text, repaired, then cut to maxColumns columns (never
// inside a character), as code page 437 text keeps maxColumns bytes.
void CutUtf8HeaderText(std::string& text, std::size_t maxColumns) {
  RepairUtf8InPlace(text);
  text.resize(FrontForColumns(text, maxColumns));
}

// Far more bytes than the columns kept can take, so a line of any length
// costs no more memory than a short one.
constexpr std::size_t kUtf8HeaderLineBytes = 4096;

void ReadUtf8HeaderLine(TextReader& message, std::string& line, std::size_t maxColumns) {
  ReadTextLine(message, line, kUtf8HeaderLineBytes);
  CutUtf8HeaderText(line, maxColumns);
}

}  // namespace

std::string MakeDateText(std::string_view dateLine) { return DateTextOf(std::string(dateLine)); }

int OpenMessageFile(const std::string& path, const ProgramOptions& options, TextReader& reader) {
  int error = OpenTextFile(path, FileRole::kMessage, reader);
  UseMessageLineEnds(reader, options);
  return error;
}

TextReader MessageReaderOnBytes(std::string_view bytes, const ProgramOptions& options) {
  TextReader reader = TextReaderOnBytes(bytes, FileRole::kMessage);
  UseMessageLineEnds(reader, options);
  return reader;
}

bool ReadsLfByItsLineEnds(const TextReader& reader, const ProgramOptions& options) {
  return reader.lfEndsLine && options.lineEnds == LineEnds::kDos;
}

void ReadMessageHeader(QuoteJob& job) {
  const ProgramOptions& options = job.run->options;
  MessageHeader& header = job.header;
  header.toName = "ALL";
  // The body form reads as a header form whose two lines are empty.
  header.fromName.clear();
  std::string dateLine;
  bool utf8 = job.charset == Charset::kUtf8;
  if (HasHeaderLines(options) && utf8) {
    ReadUtf8HeaderLine(*job.message, header.fromName, kNameBytes);
    ReadUtf8HeaderLine(*job.message, dateLine, kDateLineBytes);
  } else if (HasHeaderLines(options)) {
    ReadTextLine(*job.message, header.fromName, kNameBytes);
    ReadTextLine(*job.message, dateLine, kDateLineBytes);
  }
  if (const auto& from = options.fromName) {
    header.fromName = *from;
    if (utf8) {
      CutUtf8HeaderText(header.fromName, kNameBytes);
    } else {
      header.fromName.resize(std::min(header.fromName.size(), kNameBytes));
    }
  }
  if (options.dateText) {
    header.dateText = *options.dateText;
  } else {
    header.dateText = utf8 ? MakeDateTextUtf8(dateLine) : MakeDateText(dateLine);
  }
  TrimTrailingBlanks(header.fromName);
  // The frames are sized from columns, which are bytes in code page 437.
  job.fromLength = static_cast<int>(FrameLength(header.fromName, job.charset));
  if (const auto& to = options.toName) {
    header.toName = *to;
    std::size_t room = static_cast<std::size_t>(BothNamesColumns()) - static_cast<std::size_t>(job.fromLength);
    if (utf8) {
      CutUtf8HeaderText(header.toName, room);
    } else {
      CutTo(header.toName, room);
    }
  }
  TrimTrailingBlanks(header.toName);
  job.toLength = static_cast<int>(FrameLength(header.toName, job.charset));
  job.dropControlLines = options.dropControlLines;
}

void ReadBodyLine(QuoteJob& job) {
  job.messageLine.clear();
  if (job.dropControlLines) PassControlLines(*job.message);
  ReadTextLine(*job.message, job.messageLine);
  DropContinuationMark(job.messageLine);
}

void SkipMessageHeader(TextReader& message, const ProgramOptions& options) {
  if (!HasHeaderLines(options)) return;
  SkipTextLine(message);
  SkipTextLine(message);
}

void PassControlLines(TextReader& message) {
  while (PeekTextByte(message) == kControlLineMark) SkipTextLine(message);
}

bool AtBodyEnd(TextReader& message, const ProgramOptions& options) {
  SkipControlLines(message, options);
  return AtTextEnd(message);
}

void SkipBodyLine(TextReader& message, const ProgramOptions& options) {
  SkipControlLines(message, options);
  SkipTextLine(message);
}

void ReadBodyText(TextReader& message, const ProgramOptions& options, std::string& line, std::size_t maxBytes) {
  SkipControlLines(message, options);
  ReadTextLine(message, line, maxBytes);
  DropContinuationMark(line);
}
