// The quoting engine's promise: nothing the caller wrote in the quoted
// lines is lost, duplicated or reordered, only blanks move; the frames stay
// whole and every body line shows 64 columns.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "config/config.h"
#include "options/program_options.h"
#include "platform/files.h"
#include "fuzz_checks.h"
#include "quote/initials.h"
#include "quote/prefixed_lines.h"
#include "quote/quote_job.h"
#include "quote/templates.h"
#include "reference_text.h"

namespace {

constexpr char kStyleKeys[] = "12345678AB";
constexpr std::size_t kColumns = 64;

struct QuoteInput {
  char style = '1';
  LineRange range;
  std::string_view config;
  std::string_view message;
};

unsigned char ByteAt(std::string_view input, std::size_t i) {
  return i < input.size() ? static_cast<unsigned char>(input[i]) : 0;
}

QuoteInput SplitQuoteInput(std::string_view input) {
  QuoteInput q;
  q.style = kStyleKeys[ByteAt(input, 0) % 10];
  // Small numbers: ranges past the end quote empty lines, one per number.
  q.range.startLine = ByteAt(input, 1) % 20 - 1;
  q.range.finishLine = ByteAt(input, 2) % 24;
  std::size_t configSize = ByteAt(input, 3) | ByteAt(input, 4) << 8;
  std::string_view rest = input.size() > 5 ? input.substr(5) : std::string_view();
  if (configSize > rest.size()) configSize = rest.size();
  q.config = rest.substr(0, configSize);
  q.message = rest.substr(configSize);
  return q;
}

// The fixed pieces around a body line, and how many header and footer
// lines the style writes.
struct StyleShape {
  std::string left, right;
  std::size_t headerLines = 1, footerLines = 2;
};

StyleShape ShapeOf(char style) {
  const StyleTemplates& t = styleTemplates;
  switch (style) {
    case '1': return {t.paperLeft, t.paperRight, 3, 2};
    case '2': return {t.boxLeft, t.boxRight, 1, 2};
    case '3': return {t.boxLeft, t.boxRight, 4, 2};
    case '4': return {t.checkerLeft + " ", " " + t.checkerRight, 1, 2};
    case '5': return {t.windowLeft, t.windowRight, 1, 2};
    case '7':
    case '8': return {t.boxLeft, t.boxRight, 3, 2};
    default: return {"", "", 1, 1};  // Lines and the custom styles: bare body lines
  }
}

std::string NonBlank(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

// Columns on the caller's screen: a color code (^C and "0"-"7") takes none;
// in UTF-8 each character takes its width.
std::size_t VisibleColumns(std::string_view line, bool utf8) {
  std::size_t columns = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x03' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '7') {
      ++i;
    } else if (utf8) {
      TextCell cell = CellAt(line, i);
      columns += cell.columns;
      i += cell.length - 1;
    } else {
      ++columns;
    }
  }
  return columns;
}

// The non-blank bytes of the body lines the range selects, continuation
// marks removed, read by the plain rules.
std::string ExpectedBodyText(std::string_view message, LineRange range, bool utf8) {
  ReferenceText text = ReferenceTextOn(message);
  ReferenceReadLine(text);  // sender
  ReferenceReadLine(text);  // date
  for (int line = 1; line < range.startLine && !ReferenceAtEnd(text); ++line) ReferenceReadLine(text);
  std::string expected;
  auto take = [&expected, utf8](std::string line) {
    if (!line.empty() && line.back() == '\x01') line.pop_back();
    expected += NonBlank(utf8 ? RepairUtf8(line) : line);
  };
  if (range.finishLine == 0) {
    while (!ReferenceAtEnd(text)) take(ReferenceReadLine(text));
  } else {
    for (int line = range.startLine; line <= range.finishLine; ++line) take(ReferenceReadLine(text));
  }
  return expected;
}

std::vector<std::string> PreviewLines(std::string_view message, char style, LineRange range) {
  std::vector<std::string> lines;
  QuoteSession session;
  session.messageFile = TextReaderOnBytes(message, FileRole::kMessage);
  session.chosenStyle = style;
  session.lineRange = range;
  session.previewMode = true;
  RunQuoteJob(session, [&lines](std::string_view line) {
    lines.emplace_back(line);
    return true;
  });
  return lines;
}

std::string Where(const QuoteInput& q) {
  return std::string(" (style ") + q.style + ", lines " + std::to_string(q.range.startLine) + " to " +
         std::to_string(q.range.finishLine) + ")";
}

// Describes where two byte strings first part.
std::string Divergence(const std::string& expected, const std::string& actual) {
  std::size_t i = 0;
  while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
  std::size_t from = i > 20 ? i - 20 : 0;
  return "first difference at non-blank byte " + std::to_string(i) + " of " + std::to_string(expected.size()) +
         " expected, " + std::to_string(actual.size()) + " quoted; expected ..." +
         EscapedBytes(std::string_view(expected).substr(from, 60)) + " quoted ..." +
         EscapedBytes(std::string_view(actual).substr(from, 60));
}

std::string CheckBodyLines(const std::vector<std::string>& lines, const StyleShape& shape, bool utf8,
                           std::string& text) {
  for (std::size_t i = shape.headerLines; i + shape.footerLines < lines.size(); ++i) {
    std::string_view line = lines[i];
    std::size_t frame = shape.left.size() + shape.right.size();
    if (line.size() < frame || line.substr(0, shape.left.size()) != shape.left ||
        line.substr(line.size() - shape.right.size()) != shape.right) {
      return "quote line " + std::to_string(i + 1) + " lost its frame: " + EscapedBytes(line);
    }
    std::string_view body = line.substr(shape.left.size(), line.size() - frame);
    if (VisibleColumns(body, utf8) != kColumns) {
      return "quote line " + std::to_string(i + 1) + " shows " + std::to_string(VisibleColumns(body, utf8)) +
             " columns: " + EscapedBytes(body);
    }
    text += NonBlank(body);
  }
  return "";
}

// The readings of one body line of an initials style: the text after
// the prefix, and the line without the ">" it gained when it is a quoted
// line. A prefix that looks like a quote mark allows both.
struct LineReadings {
  std::vector<std::string> texts;  // the non-blank bytes of each reading
  bool tooWide = false;            // the prefixed reading is wider than the width
};

LineReadings ReadingsOf(const std::string& line, const std::string& prefix, long window, int width, bool utf8) {
  LineReadings readings;
  if (line.compare(0, prefix.size(), prefix) == 0) {
    if (window > 0 && VisibleColumns(line, utf8) > static_cast<std::size_t>(width)) {
      readings.tooWide = true;
    } else {
      readings.texts.push_back(NonBlank(std::string_view(line).substr(prefix.size())));
    }
  }
  std::size_t markEnd = QuoteMarkEnd(line);
  if (markEnd >= 2 && line[markEnd - 2] == '>') {
    readings.texts.push_back(NonBlank(line.substr(0, markEnd - 1) + line.substr(markEnd)));
  }
  return readings;
}

// An initials style: each body line is empty, the prefix and text within
// the width (when the prefix leaves room), or a quoted line that gained
// one ">"; never a trailing blank. Together the lines must read as the
// message's text: every choice of readings that keeps to it is followed.
std::string CheckPrefixedBody(const std::vector<std::string>& lines, char key, std::string_view message, bool utf8,
                              const std::string& expected, std::string& text) {
  const CustomStyle& style = *CustomStyleOf(key);
  ReferenceText header = ReferenceTextOn(message);
  std::string sender = ReferenceReadLine(header);
  if (utf8) {
    sender = RepairUtf8(sender);
    sender.resize(FrontForColumns(sender, 40));  // the sender keeps 40 columns
  } else if (sender.size() > 40) {
    sender.resize(40);
  }
  while (!sender.empty() && sender.back() == ' ') sender.pop_back();
  std::string prefix = ExpandPrefix(*style.prefix, SenderInitials(sender));
  if (utf8) prefix = RepairUtf8(prefix);
  long window = style.width - static_cast<long>(VisibleColumns(prefix, utf8));
  std::vector<std::size_t> reached = {0};  // positions in expected that the lines so far can reach
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
    const std::string& line = lines[i];
    std::string where = "quote line " + std::to_string(i + 1);
    if (line.empty()) continue;
    if (line.back() == ' ') return where + " ends in a blank: " + EscapedBytes(line);
    LineReadings readings = ReadingsOf(line, prefix, window, style.width, utf8);
    if (readings.texts.empty()) {
      return where + (readings.tooWide ? " is wider than " + std::to_string(style.width) + ": "
                                       : " is neither prefixed nor re-quoted: ") + EscapedBytes(line);
    }
    std::vector<std::size_t> next;
    for (std::size_t at : reached) {
      for (const std::string& reading : readings.texts) {
        bool fits = at <= expected.size() && expected.compare(at, reading.size(), reading) == 0;
        if (fits && std::find(next.begin(), next.end(), at + reading.size()) == next.end()) {
          next.push_back(at + reading.size());
        }
      }
    }
    if (next.empty()) {
      // Report the first reading, so the divergence shows where it parts.
      text = expected.substr(0, reached.front()) + readings.texts.front();
      return "";
    }
    reached = next;
  }
  bool whole = std::find(reached.begin(), reached.end(), expected.size()) != reached.end();
  text = whole ? expected : expected.substr(0, reached.front());
  return "";
}

// The body to its end on threads, in chunks of a few bytes (so that even
// a fuzz input is cut many times), against the single pass.
std::string CheckThreadedBody(const QuoteInput& q, unsigned char seed) {
  const ProgramOptions saved = Options();
  LineRange toTheEnd{q.range.startLine, 0};
  MutableOptions().threads = 1;
  TextReader single = TextReaderOnBytes(q.message, FileRole::kMessage);
  std::string onePass = QuoteMessageToString(single, q.style, toTheEnd);
  MutableOptions().threads = 4;
  MutableOptions().testChunkBytes = 1 + seed % 16;
  TextReader threaded = TextReaderOnBytes(q.message, FileRole::kMessage);
  std::string onThreads = QuoteMessageToString(threaded, q.style, toTheEnd);
  MutableOptions() = saved;
  if (onThreads != onePass) {
    return "the quote on 4 threads in chunks of " + std::to_string(1 + seed % 16) + " bytes differs from one pass" +
           Where(q);
  }
  return "";
}

}  // namespace

std::string CheckQuoteInput(std::string_view input) { return CheckQuoteInputAs(input, false); }

std::string CheckQuoteInputAs(std::string_view input, bool utf8) {
  QuoteInput q = SplitQuoteInput(input);
  ResetConfiguration();
  TextReader config = TextReaderOnBytes(q.config, FileRole::kConfiguration);
  ReadConfigurationFrom(config);
  BuildStyleTemplates();

  TextReader message = TextReaderOnBytes(q.message, FileRole::kMessage);
  std::string quote = QuoteMessageToString(message, q.style, q.range);
  TextReader again = TextReaderOnBytes(q.message, FileRole::kMessage);
  if (QuoteMessageToString(again, q.style, q.range, QuoteEngine::kGeneral) != quote) {
    return "the general engine's quote differs from the quote file" + Where(q);
  }
  if (std::string failure = CheckThreadedBody(q, ByteAt(input, 2)); !failure.empty()) return failure;
  std::vector<std::string> lines = PreviewLines(q.message, q.style, q.range);
  std::string previewed;
  for (const std::string& line : lines) previewed += line + "\r\n";
  if (previewed != quote) return "the preview differs from the quote file" + Where(q);

  StyleShape shape = ShapeOf(q.style);
  if (lines.size() < shape.headerLines + shape.footerLines) {
    return "only " + std::to_string(lines.size()) + " quote lines" + Where(q);
  }
  std::string quoted;
  std::string expected = ExpectedBodyText(q.message, q.range, utf8);
  std::string failure = IsPrefixedStyle(q.style)
                            ? CheckPrefixedBody(lines, q.style, q.message, utf8, expected, quoted)
                            : CheckBodyLines(lines, shape, utf8, quoted);
  if (!failure.empty()) return failure + Where(q);
  if (utf8 && RepairUtf8(quote) != quote) return "the quote is not valid UTF-8" + Where(q);
  if (quoted != expected) return "the quote's body is not the message's text" + Where(q) + ": " + Divergence(expected, quoted);
  return "";
}
