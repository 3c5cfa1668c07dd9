// The quoting engine's promise: nothing the caller wrote in the quoted
// lines is lost, duplicated or reordered, only blanks move; the frames stay
// whole and every body line shows the window's columns.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "config/config.h"
#include "fuzz_checks.h"
#include "options/program_options.h"
#include "platform/files.h"
#include "quote/output/quote_job.h"
#include "quote/output/test_run.h"
#include "quote/paragraph/paragraph_quote.h"
#include "quote/styles/initials.h"
#include "quote/styles/style_table.h"
#include "reference_prefix.h"
#include "reference_text.h"

namespace {

constexpr char kStyleKeys[] = "12345678AB";

struct QuoteInput {
  char style = '1';
  LineRange range;
  std::string_view config;
  std::string_view message;
};

// The input's byte i, or 0 past its end.
unsigned char InputByte(std::string_view input, std::size_t i) {
  return i < input.size() ? static_cast<unsigned char>(input[i]) : 0;
}

QuoteInput SplitQuoteInput(std::string_view input) {
  QuoteInput q;
  q.style = kStyleKeys[InputByte(input, 0) % 10];
  // Small numbers: ranges past the end quote empty lines, one per number.
  q.range.startLine = InputByte(input, 1) % 20 - 1;
  q.range.finishLine = InputByte(input, 2) % 24;
  std::size_t configSize = InputByte(input, 3) | InputByte(input, 4) << 8;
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
  std::size_t columns = 0;  // of text in a body line
};

StyleShape ShapeOf(char style) {
  const RunContext run = TestRun();
  const BuiltStyle& built = *BuiltStyleOf(run.styles, style);
  return {built.left, built.right, built.row->headerLines, built.footerLines, static_cast<std::size_t>(built.window)};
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
// marks removed, read by the plain rules; by the paragraph rules, without
// the lines' quote prefixes.
std::string ExpectedBodyText(std::string_view message, LineRange range, bool utf8, bool paragraphs) {
  ReferenceText text = ReferenceTextOn(message);
  ReferenceReadLine(text);  // sender
  ReferenceReadLine(text);  // date
  for (int line = 1; line < range.startLine && !ReferenceAtEnd(text); ++line) ReferenceReadLine(text);
  std::vector<std::string> lines;
  auto take = [&lines, utf8](std::string line) {
    if (!line.empty() && line.back() == '\x01') line.pop_back();
    if (utf8) line = RepairUtf8(line);
    lines.push_back(std::move(line));
  };
  if (range.finishLine == 0) {
    while (!ReferenceAtEnd(text)) take(ReferenceReadLine(text));
  } else {
    for (int line = range.startLine; line <= range.finishLine; ++line) take(ReferenceReadLine(text));
  }
  // By the paragraph rules, a run of groups without a blank after it is a
  // prefix when it begins two lines of the message.
  std::vector<std::string> repeated;
  if (paragraphs) repeated = ReferenceRepeatedRuns(lines, utf8);
  std::string expected;
  for (const std::string& line : lines) {
    expected += paragraphs ? NonBlank(ReferenceTextAfterPrefix(line, utf8, repeated)) : NonBlank(line);
  }
  return expected;
}

std::vector<std::string> PreviewLines(std::string_view message, char style, LineRange range) {
  std::vector<std::string> lines;
  QuoteSession session;
  session.run = TestRunNow();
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

// A body line keeps the style's frame around the window's columns: what is wrong
// with it, or nothing; body takes what lies inside the frame.
std::string CheckFrame(std::string_view line, const StyleShape& shape, bool utf8, std::string_view& body) {
  std::size_t frame = shape.left.size() + shape.right.size();
  if (line.size() < frame || line.substr(0, shape.left.size()) != shape.left ||
      line.substr(line.size() - shape.right.size()) != shape.right) {
    return " lost its frame: " + EscapedBytes(line);
  }
  body = line.substr(shape.left.size(), line.size() - frame);
  if (VisibleColumns(body, utf8) != shape.columns) {
    return " shows " + std::to_string(VisibleColumns(body, utf8)) + " columns: " + EscapedBytes(body);
  }
  return "";
}

std::string CheckBodyLines(const std::vector<std::string>& lines, const StyleShape& shape, bool utf8,
                           std::string& text) {
  for (std::size_t i = shape.headerLines; i + shape.footerLines < lines.size(); ++i) {
    std::string_view body;
    if (std::string failure = CheckFrame(lines[i], shape, utf8, body); !failure.empty()) {
      return "quote line " + std::to_string(i + 1) + failure;
    }
    text += NonBlank(body);
  }
  return "";
}

// The readings of one body line by the paragraph rules: the text after the
// style's prefix, after the quote prefix the line shows (or a part of it),
// or the whole line (a word that looks like a prefix beginning a line of a
// paragraph, or the rest of a line kept whole).
std::vector<std::string> ReadingsOf(std::string_view line, const std::string& ownPrefix, bool utf8) {
  std::vector<std::string> readings;
  if (!ownPrefix.empty() && line.substr(0, ownPrefix.size()) == ownPrefix) {
    readings.push_back(NonBlank(line.substr(ownPrefix.size())));
  }
  // A line of a quoted paragraph may begin with a word that reads as one
  // more group ("dee>"): the prefix may end after any ">" of its run.
  for (std::size_t end : ReferenceMarkEnds(line, utf8)) readings.push_back(NonBlank(line.substr(end)));
  readings.push_back(NonBlank(line));
  return readings;
}

// The initials style's prefix with the sender's initials, as the job makes it.
std::string OwnPrefixOf(char key, std::string_view message, bool utf8) {
  const CustomStyle& style = *CustomStyleOf(TestConfiguration(), key);
  ReferenceText header = ReferenceTextOn(message);
  std::string sender = ReferenceReadLine(header);
  if (utf8) {
    sender = RepairUtf8(sender);
    sender.resize(FrontForColumns(sender, 40));  // the sender keeps 40 columns
  } else if (sender.size() > 40) {
    sender.resize(40);
  }
  while (!sender.empty() && sender.back() == ' ') sender.pop_back();
  std::string prefix = ExpandPrefix(*style.prefix, SenderInitials(sender, utf8 ? Charset::kUtf8 : Charset::kCp437));
  if (utf8) prefix = RepairUtf8(prefix);
  return prefix;
}

// The paragraph rules (initials styles always, the others by the reflow=
// setting): a framed body line still shows the window's columns, an initials line
// never ends in a blank, and together the lines read as the message's text
// without its quote prefixes; every choice of readings that keeps to it is
// followed.
std::string CheckParagraphBody(const std::vector<std::string>& lines, const StyleShape& shape, char key,
                               std::string_view message, bool utf8, const std::string& expected, std::string& text) {
  bool initials = IsPrefixedStyle(TestConfiguration(), key);
  std::string ownPrefix = initials ? OwnPrefixOf(key, message, utf8) : "";
  std::vector<std::size_t> reached = {0};  // positions in expected that the lines so far can reach
  for (std::size_t i = shape.headerLines; i + shape.footerLines < lines.size(); ++i) {
    std::string_view line = lines[i];
    std::string where = "quote line " + std::to_string(i + 1);
    if (initials && !line.empty() && line.back() == ' ') return where + " ends in a blank: " + EscapedBytes(line);
    if (!initials) {
      if (std::string failure = CheckFrame(lines[i], shape, utf8, line); !failure.empty()) return where + failure;
    }
    std::vector<std::size_t> next;
    std::vector<std::string> readings = ReadingsOf(line, ownPrefix, utf8);
    for (std::size_t at : reached) {
      for (const std::string& reading : readings) {
        bool fits = at <= expected.size() && expected.compare(at, reading.size(), reading) == 0;
        if (fits && std::find(next.begin(), next.end(), at + reading.size()) == next.end()) {
          next.push_back(at + reading.size());
        }
      }
    }
    if (next.empty()) {
      // Report the first reading, so the divergence shows where it parts.
      text = expected.substr(0, reached.front()) + readings.front();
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
  const ProgramOptions saved = TestOptions();
  LineRange toTheEnd{q.range.startLine, 0};
  TestOptions().threads = 1;
  TextReader single = TextReaderOnBytes(q.message, FileRole::kMessage);
  std::string onePass = QuoteMessageToString(TestRun(), single, q.style, toTheEnd);
  TestOptions().threads = 4;
  TestOptions().testChunkBytes = 1 + seed % 16;
  TextReader threaded = TextReaderOnBytes(q.message, FileRole::kMessage);
  std::string onThreads = QuoteMessageToString(TestRun(), threaded, q.style, toTheEnd);
  TestOptions() = saved;
  if (onThreads != onePass) {
    return "the quote on 4 threads in chunks of " + std::to_string(1 + seed % 16) + " bytes differs from one pass" +
           Where(q);
  }
  return "";
}

std::string CheckQuoteAtWidth(std::string_view input, bool utf8);

}  // namespace

std::string CheckQuoteInput(std::string_view input) { return CheckQuoteInputAs(input, false); }

// At the default window, then at another from 30 to 120 that the input picks.
std::string CheckQuoteInputAs(std::string_view input, bool utf8) {
  const int saved = TestOptions().width;
  std::string failure = CheckQuoteAtWidth(input, utf8);
  if (failure.empty()) {
    TestOptions().width = kMinWidth + static_cast<int>(input.size() * 7 % (kMaxWidth - kMinWidth + 1));
    failure = CheckQuoteAtWidth(input, utf8);
    if (!failure.empty()) failure += " at --width=" + std::to_string(TestOptions().width);
  }
  TestOptions().width = saved;
  return failure;
}

namespace {

std::string CheckQuoteAtWidth(std::string_view input, bool utf8) {
  QuoteInput q = SplitQuoteInput(input);
  ResetTestConfiguration();
  TextReader config = TextReaderOnBytes(q.config, FileRole::kConfiguration);
  ReadConfigurationFrom(config, TestOptions().charset, TestConfiguration());

  TextReader message = TextReaderOnBytes(q.message, FileRole::kMessage);
  std::string quote = QuoteMessageToString(TestRun(), message, q.style, q.range);
  TextReader again = TextReaderOnBytes(q.message, FileRole::kMessage);
  if (QuoteMessageToString(TestRun(), again, q.style, q.range, QuoteEngine::kGeneral) != quote) {
    return "the general engine's quote differs from the quote file" + Where(q);
  }
  if (std::string failure = CheckThreadedBody(q, InputByte(input, 2)); !failure.empty()) return failure;
  std::vector<std::string> lines = PreviewLines(q.message, q.style, q.range);
  std::string previewed;
  for (const std::string& line : lines) previewed += line + "\r\n";
  if (previewed != quote) return "the preview differs from the quote file" + Where(q);

  StyleShape shape = ShapeOf(q.style);
  if (lines.size() < shape.headerLines + shape.footerLines) {
    return "only " + std::to_string(lines.size()) + " quote lines" + Where(q);
  }
  std::string quoted;
  bool paragraphs = UsesParagraphRules(TestRun(), q.style);
  std::string expected = ExpectedBodyText(q.message, q.range, utf8, paragraphs);
  std::string failure = paragraphs ? CheckParagraphBody(lines, shape, q.style, q.message, utf8, expected, quoted)
                                   : CheckBodyLines(lines, shape, utf8, quoted);
  if (!failure.empty()) return failure + Where(q);
  if (utf8 && RepairUtf8(quote) != quote) return "the quote is not valid UTF-8" + Where(q);
  if (quoted != expected)
    return "the quote's body is not the message's text" + Where(q) + ": " + Divergence(expected, quoted);
  return "";
}

}  // namespace
