// --reflow and the reflow= setting through the real binary: which rules a
// run takes, and that Preview shows the quote the file will hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/run_program.h"
#include "support/terminal_model.h"

namespace {

// A reply to a reply: its quoted lines, a blank line after a long one.
const std::string kReply =
    "JOHN DOE\r\nMon Jun 14 21:35:08 1993\r\n"
    "JD> I tried the new settings last night and they worked fine, but the\r\n"
    "JD> modem on node two still drops the line.\r\n"
    "JD>> Did you raise the S7 timeout as the manual says it should be raised?\r\n"
    "\r\n"
    "Yes, and it made no difference.\r\n";

// The last of these seven lines ends in CR LF, so a reflow= line appended to them stands on a line
// of its own.
const std::string kConfigLines = "4701\r\nUNDEFINED\r\n\r\n\r\nUNDEFINED\r\n\r\n\r\n";

// Each call has a new directory, so two quotes can differ only through the options and the
// configuration; an empty config writes no CITEMAKR.CFG at all. ASSERT cannot be used here because
// the function returns a value.
std::string QuoteWith(const std::vector<std::string>& options, const std::string& config) {
  TempDir dir;
  if (!config.empty()) WriteFileBytes(dir.At("CITEMAKR.CFG"), config);
  WriteFileBytes(dir.At("MSGIN"), kReply);
  std::vector<std::string> args = options;
  args.insert(args.end(), {"MSGIN", "MSGOUT"});
  RunResult r = RunIn(dir, args, "y2");
  EXPECT_EQ(r.exitCode, 0);
  return ReadFileBytes(dir.At("MSGOUT"));
}

TEST(ReflowRunTest, TheOptionComesBeforeTheSetting) {
  std::string classic = QuoteWith({}, "");
  std::string paragraphs = QuoteWith({"--reflow=paragraphs"}, "");
  // If both rule sets gave the same quote, the equalities below would hold whichever rules a run
  // took.
  ASSERT_NE(classic, paragraphs);
  // kReply breaks its line between "but the" and "modem"; finding both behind one JD> shows that
  // the lines were joined and filled again.
  EXPECT_NE(paragraphs.find("JD> but the modem"), std::string::npos) << cp437::ToUtf8(paragraphs);
  EXPECT_EQ(QuoteWith({}, kConfigLines + "reflow=paragraphs\r\n"), paragraphs);
  EXPECT_EQ(QuoteWith({"--reflow=classic"}, kConfigLines + "reflow=paragraphs\r\n"), classic);
  EXPECT_EQ(QuoteWith({"--reflow=classic"}, ""), classic);
  EXPECT_EQ(QuoteWith({}, kConfigLines + "reflow=classic\r\n"), classic);
}

// What a quote line shows: its text without colour codes, in UTF-8,
// without trailing blanks.
std::string Shown(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    // Only one digit belongs to a code, so \x03 followed by "2Hi" shows as "Hi". A \x03 with no
    // digit after it stays in the text.
    if (line[i] == '\x03' && i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9') {
      ++i;
    } else {
      text += line[i];
    }
  }
  text = cp437::ToUtf8(text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(ReflowRunTest, PreviewShowsTheQuoteTheFileHolds) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGIN"), kReply);
  RunResult r = RunIn(dir, {"--reflow=paragraphs", "MSGIN", "MSGOUT"},
                      "yP2k\x1b"
                      "2");
  ASSERT_EQ(r.exitCode, 0);
  std::string quote = ReadFileBytes(dir.At("MSGOUT"));
  // What the run draws after this text would change the screen, so rendering stops here.
  std::size_t end = r.output.find("End of the preview");
  ASSERT_NE(end, std::string::npos);
  TerminalModel term = RenderTerminal(r.output.substr(0, end));
  std::vector<std::string> lines;
  for (std::size_t from = 0, at; (at = quote.find("\r\n", from)) != std::string::npos; from = at + 2) {
    lines.push_back(quote.substr(from, at - from));
  }
  // A quote without lines would let the loop below pass with nothing compared.
  ASSERT_GE(lines.size(), 5u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string row = RowText(term, static_cast<int>(2 + i));
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, Shown(lines[i])) << "line " << i << "\n" << ScreenText(term);
  }
}

}  // namespace
