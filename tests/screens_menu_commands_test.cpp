// Select Lines and Preview Mode through the real binary: what they do to
// the quote, to the files and to the terminal.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/run_program.h"
#include "support/terminal_model.h"

namespace {

// Types keys into the program over a fixture message and judges Select Lines and Preview Mode by
// the exit code, the files left behind and the bytes sent to the screen. QuoteWithKeys copies the
// fixture into a new directory, runs the program there and returns a QuoteRun, through which a
// test reads the files. Several tests make two such runs, one with the command under test and one
// plain, and expect equal results. kEsc is joined on as a string of its own because a hex escape
// would swallow a digit written straight after it.
constexpr char kEsc[] = "\x1b";

// The directory is made when the object is constructed, so two runs never share files. The struct
// holds only its path and does not remove it.
struct QuoteRun {
  std::string dir = MakeTempDir();
  RunResult result;
  std::string At(const std::string& name) const { return dir + "/" + name; }
};

// Quotes a fixture from tests/data/screens with the keys typed after the
// quote question.
QuoteRun QuoteWithKeys(const std::string& fixture, const std::string& keys) {
  QuoteRun run;
  WriteFileBytes(run.At("MSG.TXT"), ReadFileBytes(TestDataPath("screens/" + fixture)));
  RunOptions options;
  options.args = {"MSG.TXT", "QUOTE.TXT"};
  // The "y" answers the quote question, so callers' keys start at the menu: "1" is sent as "y1".
  options.keys = "y" + keys;
  options.workDir = run.dir;
  run.result = RunCiteMaker(options);
  return run;
}

std::string Readable(const std::string& bytes) { return cp437::ToUtf8(bytes); }

// The reference for each range is a plain quote of a message that holds just those lines, so the
// test needs no stored quote.
TEST(ScreensSelectLinesTest, RangeNarrowsTheQuote) {
  struct Case {
    const char* name;
    std::string keys;
    const char* sameAs;  // a message holding just the chosen lines
  };
  // A last line of 0 means the end of the message. With "S9\r2\r1\r3\r", 9 is refused because the
  // message is shorter, 2 is taken, 1 is refused as it comes before 2, and 3 is taken. The LF of a
  // CR LF must not count as a second Enter, and an empty Enter keeps the earlier value.
  const Case cases[] = {
      {"lines 2 to 3", "S2\r3\r1", "message_lines_2_3.txt"},
      {"line 3 to the end", "S3\r0\r4", "message_lines_3_on.txt"},
      {"CR LF Enter", "S2\r\n3\r\n5", "message_lines_2_3.txt"},
      {"refused values asked again", "S9\r2\r1\r3\r6", "message_lines_2_3.txt"},
      {"a second S keeps the range on Enter", "S2\r3\rS\r\r2", "message_lines_2_3.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The last key of a row is its style, here '1' for "S2\r3\r1", and the plain run gets that key
    // alone.
    char style = c.keys.back();
    QuoteRun narrowed = QuoteWithKeys("message.txt", c.keys);
    QuoteRun plain = QuoteWithKeys(c.sameAs, std::string(1, style));
    ASSERT_EQ(narrowed.result.exitCode, 0);
    ASSERT_EQ(plain.result.exitCode, 0);
    std::string quote = ReadFileBytes(narrowed.At("QUOTE.TXT"));
    // Two empty quotes would compare equal below.
    EXPECT_FALSE(quote.empty());
    EXPECT_EQ(Readable(quote), Readable(ReadFileBytes(plain.At("QUOTE.TXT"))));
    EXPECT_EQ(ReadFileBytes(narrowed.At("QUOTES.CRC")), ReadFileBytes(plain.At("QUOTES.CRC")));
  }
}

// Esc comes at the second question, after 2 was accepted as the first line; that half-made range
// must be dropped.
TEST(ScreensSelectLinesTest, EscLeavesTheWholeMessage) {
  QuoteRun cancelled = QuoteWithKeys("message.txt", std::string("S2\r") + kEsc + "1");
  QuoteRun plain = QuoteWithKeys("message.txt", "1");
  ASSERT_EQ(cancelled.result.exitCode, 0);
  EXPECT_EQ(Readable(ReadFileBytes(cancelled.At("QUOTE.TXT"))), Readable(ReadFileBytes(plain.At("QUOTE.TXT"))));
}

// Unlike Esc, which goes back a step, the Ctrl-C byte ends the whole run, with 255 instead of 0.
TEST(ScreensSelectLinesTest, CtrlCEndsTheRun) {
  QuoteRun run = QuoteWithKeys("message.txt", "S2\x03");
  EXPECT_EQ(run.result.exitCode, 255);
  EXPECT_FALSE(PathExists(run.At("QUOTE.TXT")));
}

// The earlier quote and its record must exist before the program starts, so this test sets up its
// run itself instead of using QuoteWithKeys.
TEST(ScreensPreviewTest, PreviewWritesNoFile) {
  QuoteRun run;
  WriteFileBytes(run.At("MSG.TXT"), ReadFileBytes(TestDataPath("screens/message.txt")));
  WriteFileBytes(run.At("QUOTE.TXT"), "an earlier quote\r\n");
  WriteFileBytes(run.At("QUOTES.CRC"), "0123ABCD");
  RunOptions options;
  options.args = {"MSG.TXT", "QUOTE.TXT"};
  options.keys = std::string("yP1k2k") + kEsc + kEsc;  // two previews, leave Preview Mode, abort
  options.workDir = run.dir;
  RunResult result = RunCiteMaker(options);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(run.At("QUOTE.TXT")), "an earlier quote\r\n");
  EXPECT_EQ(ReadFileBytes(run.At("QUOTES.CRC")), "0123ABCD");
  // Finding the message's last line shows that a preview was drawn; otherwise the unchanged files
  // would prove little.
  EXPECT_NE(result.output.find("Fifth body line, the last one."), std::string::npos);
}

TEST(ScreensPreviewTest, PreviewCreatesNothingWhereNothingWas) {
  QuoteRun run = QuoteWithKeys("message.txt", std::string("P3k") + kEsc + kEsc);
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_FALSE(PathExists(run.At("QUOTE.TXT")));
  EXPECT_FALSE(PathExists(run.At("QUOTES.CRC")));
}

// For style 3 this compares the keys "yP3k", Esc, "3" with plain "y3": a preview must leave
// nothing behind that changes the later quote or its record.
TEST(ScreensPreviewTest, QuoteAfterAPreviewEqualsAPlainQuote) {
  for (char style : std::string("12345678")) {
    SCOPED_TRACE(style);
    std::string s(1, style);
    QuoteRun previewed = QuoteWithKeys("message.txt", "P" + s + "k" + kEsc + s);
    QuoteRun plain = QuoteWithKeys("message.txt", s);
    ASSERT_EQ(previewed.result.exitCode, 0);
    std::string quote = ReadFileBytes(previewed.At("QUOTE.TXT"));
    EXPECT_FALSE(quote.empty());
    EXPECT_EQ(Readable(quote), Readable(ReadFileBytes(plain.At("QUOTE.TXT"))));
    EXPECT_EQ(ReadFileBytes(previewed.At("QUOTES.CRC")), ReadFileBytes(plain.At("QUOTES.CRC")));
  }
}

TEST(ScreensPreviewTest, PreviewShowsTheRange) {
  QuoteRun run = QuoteWithKeys("message.txt", std::string("S2\r3\rP1k") + kEsc + kEsc);
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_NE(run.result.output.find("Second body line"), std::string::npos);
  EXPECT_NE(run.result.output.find("Third body line"), std::string::npos);
  // The first line shows only in Select Lines' list, before the preview.
  std::size_t preview = run.result.output.find("Preview: what the quote");
  // A search that starts at npos finds nothing, so without this check the two below would pass on
  // a missing preview.
  ASSERT_NE(preview, std::string::npos);
  EXPECT_EQ(run.result.output.find("First body line", preview), std::string::npos);
  EXPECT_EQ(run.result.output.find("Fourth body line", preview), std::string::npos);
}

// The first Esc leaves the preview and the second ends the run, while the plain run needs only
// one; both should therefore end on the same menu.
TEST(ScreensPreviewTest, ScreenAfterPreviewIsTheMenu) {
  QuoteRun previewed = QuoteWithKeys("message.txt", std::string("P1k") + kEsc + kEsc);
  QuoteRun plain = QuoteWithKeys("message.txt", std::string(kEsc));
  // Both end with the driver's reset and clear; compare the screens before.
  auto beforeEnd = [](const std::string& out) { return out.substr(0, out.rfind("\x1b[0m\x1b[2J")); };
  TerminalModel a = RenderTerminal(beforeEnd(previewed.result.output));
  TerminalModel b = RenderTerminal(beforeEnd(plain.result.output));
  EXPECT_TRUE(SameCells(a, b)) << FirstDifference(a, b) << "\n" << ScreenText(a) << ScreenText(b);
  // The cursor has to be back in its place on the menu too, not just the text.
  EXPECT_EQ(a.column, 46);
  EXPECT_EQ(a.row, 19);
}

// A message from another caller must not drive the terminal: its escape
// sequences and control bytes are shown, never sent.
TEST(ScreensUnsafeMessageTest, EscapesNeverReachTheTerminal) {
  // Each set brings the message's text to the screen by another way, and its two Escs then end the
  // run without a quote.
  const std::string keys[] = {
      std::string("S") + kEsc + kEsc,        // Select Lines' list
      std::string("P1k2k5k") + kEsc + kEsc,  // previews
      std::string("S1\r0\rP4k") + kEsc + kEsc,
  };
  for (const std::string& k : keys) {
    SCOPED_TRACE(Readable(k));
    QuoteRun run = QuoteWithKeys("message_escapes.txt", k);
    EXPECT_EQ(run.result.exitCode, 0);
    const std::string& out = run.result.output;
    EXPECT_NE(out.find("zap"), std::string::npos);
    // The program clears the screen with \x1b[2J itself, so the message's own one is told apart by
    // the " and" that follows it. The \x1b and "c" are separate literals because c is a hex digit.
    for (const char* raw : {"\x1b[2J and", "\x1b]", "\x1b[6n",
                            "\x1b"
                            "c",
                            "\x07"}) {
      EXPECT_EQ(out.find(raw), std::string::npos) << Readable(raw);
    }
    // Replaying the whole output also catches effects that the list above does not name.
    TerminalModel term = RenderTerminal(out);
    EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
    EXPECT_EQ(term.scrolls, 0);
  }
}

}  // namespace
