// --charset and --screen-charset through the real binary: UTF-8 quote
// files that check mode still recognises, and screens in either charset.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/golden_list.h"
#include "support/run_program.h"
#include "support/terminal_model.h"

namespace {

// A std::string, so that it can be joined to the literals of typed keys with +.
const std::string kEsc = "\x1b";

// Code page 437 bytes as UTF-8, control bytes unchanged.
std::string Utf8Of(const std::string& cp437Bytes) { return cp437::ToUtf8(cp437Bytes, true); }

TEST(CharsetRunTest, AnAsciiMessageGivesTodaysQuotesInUtf8AndCheckModeKnowsThem) {
  for (const GoldenCase& c : ReadGoldenList()) {
    SCOPED_TRACE(c.message + " style " + c.style);
    // A new directory for each case, so no configuration or quote is left from the one before.
    TempDir dir;
    WriteFileBytes(dir.At("MSG"), ReadFileBytes(TestDataPath("quote/" + c.message)));
    if (!c.configuration.empty()) {
      WriteFileBytes(dir.At("CITEMAKR.CFG"), ReadFileBytes(TestDataPath("quote/" + c.configuration)));
    }
    EXPECT_EQ(RunIn(dir, {"--charset=utf-8", "MSG", "QUOTE"}, "y" + c.style).exitCode, 0);
    EXPECT_EQ(ReadFileBytes(dir.At("QUOTE")), Utf8Of(ReadFileBytes(TestDataPath("quote/" + c.expected))));
    // Check mode deletes a quote it recognises as unchanged, so the missing file below is the
    // proof that it knew the UTF-8 form.
    EXPECT_EQ(RunIn(dir, {"--charset=utf-8", "QUOTE", "/C"}).exitCode, 0);
    EXPECT_FALSE(PathExists(dir.At("QUOTE"))) << "the untouched UTF-8 quote was kept";
  }
}

// The example configuration in either charset gives the same UTF-8
// quotes, and --check-config tells how each line with a high byte was read.
TEST(CharsetRunTest, TheExampleConfigurationInEitherCharsetGivesTheSameQuote) {
  const std::string message = ReadFileBytes(TestDataPath("../../examples/message.txt"));
  std::string quotes[2];
  const char* const files[2] = {"CITEMAKR.CFG", "CITEMAKR-utf8.CFG"};
  const char* const readAs[2] = {"read as code page 437", "read as UTF-8"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(files[i]);
    TempDir dir;
    WriteFileBytes(dir.At("CITEMAKR.CFG"), ReadFileBytes(TestDataPath(std::string("../../examples/") + files[i])));
    WriteFileBytes(dir.At("MSG"), message);
    for (const char* style : {"A", "B"}) {
      ASSERT_EQ(RunIn(dir, {"--charset=utf-8", "MSG", "QUOTE"}, std::string("y") + style).exitCode, 0);
      // Both styles' quotes are joined, so the one comparison at the end covers styles A and B.
      quotes[i] += ReadFileBytes(dir.At("QUOTE"));
    }
    RunResult report = RunIn(dir, {"--check-config", "--charset=utf-8"});
    EXPECT_EQ(report.exitCode, 0) << report.output;
    // Both lines must be reported with the charset that belongs to this file, which shows that the
    // two files really took different paths to the same quote.
    for (const char* line : {"line 3: ", "line 4: "}) {
      EXPECT_NE(report.output.find(line + std::string(readAs[i]) + "\n"), std::string::npos) << report.output;
    }
  }
  EXPECT_EQ(quotes[0], quotes[1]);
  // Equal quotes could both lack the frame; this makes sure that its characters came through.
  EXPECT_NE(quotes[0].find("─┐"), std::string::npos) << quotes[0];
}

// A name and a date line, then a body with a line of 43 wide characters and one that mixes
// accented letters, an "e" with a separate combining accent, and the byte E9, which is not valid
// UTF-8 here and is read as code page 437 "Θ".
const std::string kUtf8Message =
    "山田 太郎\r\nMon Jun 14 21:35:08 1993\r\n"
    "日本語のメッセージです。幅の広い文字は二列を取るので、枠がずれないように折り返します。\r\n"
    "Grüße aus Köln, e\xCC\x81 and a bad byte \xE9.\r\n";

// The rows of the screen as it stood when the preview had drawn its last line.
TerminalModel PreviewScreen(const std::string& output) {
  // Output after this text could draw over the frame. If the text is missing, the check fails and
  // substr with npos keeps the whole output.
  std::size_t end = output.find("End of the preview");
  EXPECT_NE(end, std::string::npos);
  return RenderTerminal(output.substr(0, end));
}

TEST(CharsetRunTest, AUtf8PreviewOnACodePage437ScreenKeepsItsFrameInLine) {
  TempDir dir;
  WriteFileBytes(dir.At("MSG"), kUtf8Message);
  RunResult run = RunIn(dir, {"--charset=utf-8", "MSG", "QUOTE"}, "yP2k" + kEsc + kEsc);
  EXPECT_EQ(run.exitCode, 0);
  // Leaving with Escape after the preview must not write a quote.
  EXPECT_FALSE(PathExists(dir.At("QUOTE")));
  TerminalModel term = PreviewScreen(run.output);
  std::vector<int> bodyRows;
  for (int row = 1; row <= kTermRows; ++row) {
    // rfind with position 0 asks whether the row starts with the frame's edge and a blank, which
    // picks out the body rows.
    if (RowText(term, row).rfind("│ ", 0) == 0) bodyRows.push_back(row);
  }
  // ASSERT, not EXPECT: bodyRows[0] and bodyRows[1] are read below.
  ASSERT_EQ(bodyRows.size(), 2u) << ScreenText(term);
  for (int row : bodyRows) {
    EXPECT_EQ(CellsText(term, 68, 69, row), "│█") << ScreenText(term);
  }
  // 32 wide characters fill the first line, each shown as two "?".
  EXPECT_EQ(CellsText(term, 3, 66, bodyRows[0]), std::string(64, '?')) << ScreenText(term);
  // The 11 wide characters left over from the first row end in the "?" searched for here. The next
  // message line follows after one blank, so the two lines were wrapped as one paragraph.
  EXPECT_NE(RowText(term, bodyRows[1]).find("? Grüße aus Köln, é and a bad byte Θ. "), std::string::npos)
      << ScreenText(term);
  EXPECT_NE(RowText(term, 2).find("From: ???? ???? ]"), std::string::npos) << ScreenText(term);
}

TEST(CharsetRunTest, SelectLinesShowsUtf8LinesOnACodePage437Screen) {
  TempDir dir;
  WriteFileBytes(dir.At("MSG"), kUtf8Message);
  RunResult run = RunIn(dir, {"--charset=utf-8", "MSG", "QUOTE"}, "yS" + kEsc + kEsc);
  EXPECT_EQ(run.exitCode, 0);
  std::size_t prompt = run.output.find("First line");
  ASSERT_NE(prompt, std::string::npos);
  // The screen is taken as it stood before the prompt, with the list of lines complete.
  TerminalModel term = RenderTerminal(run.output.substr(0, prompt));
  // Row 3 holds only ASCII, so offsets into the string are columns. The number and its blank take
  // 2 and 39 wide characters take 78, which fills all 80; the last 4 of the 43 are cut.
  EXPECT_EQ(RowText(term, 3).substr(0, 10), "1 ????????") << ScreenText(term);
  EXPECT_EQ(RowText(term, 3).substr(78), "??") << ScreenText(term);  // cut by columns, never half a character
  EXPECT_NE(RowText(term, 4).find("2 Grüße aus Köln, é and a bad byte Θ."), std::string::npos) << ScreenText(term);
}

TEST(CharsetRunTest, AUtf8PreviewOnAUtf8ScreenShowsTheCharacters) {
  TempDir dir;
  WriteFileBytes(dir.At("MSG"), kUtf8Message);
  RunResult run = RunIn(dir, {"--charset=utf-8", "--screen-charset=utf-8", "MSG", "QUOTE"}, "yP2k" + kEsc + kEsc);
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.output.find("日本語のメッセージです。"), std::string::npos);
  EXPECT_NE(run.output.find("山田 太郎"), std::string::npos);
  // The accent is sent as its own character after the "e", not composed, and the bad byte arrives
  // as the UTF-8 form of "Θ".
  EXPECT_NE(run.output.find("e\xCC\x81 and a bad byte Θ."), std::string::npos);
}

TEST(CharsetRunTest, AUtf8ScreenGetsTodaysScreensInUtf8) {
  TempDir dir;
  WriteFileBytes(dir.At("MSG"), ReadFileBytes(TestDataPath("screens/message.txt")));
  // One run of keys passes through several screens, and both programs get the same ones, so the
  // outputs can be compared whole.
  const std::string keys = "yIkHkP1k" + kEsc + "S2\r3\r" + kEsc;
  RunResult today = RunIn(dir, {"MSG", "QUOTE"}, keys);
  RunResult utf8 = RunIn(dir, {"--screen-charset=utf-8", "MSG", "QUOTE"}, keys);
  EXPECT_EQ(utf8.exitCode, today.exitCode);
  EXPECT_EQ(utf8.output, Utf8Of(today.output));
  // ASCII output would be the same in either charset and prove nothing; a difference shows that
  // the screens held high bytes.
  EXPECT_NE(today.output, utf8.output);
}

TEST(CharsetRunTest, TheScreenCharsetLeavesTheQuoteFileAsItIs) {
  TempDir dir;
  WriteFileBytes(dir.At("MSG"), ReadFileBytes(TestDataPath("quote/john.msg")));
  EXPECT_EQ(RunIn(dir, {"--screen-charset=utf-8", "MSG", "QUOTE"}, "y3").exitCode, 0);
  // The expected file is the code page 437 quote, unconverted: without --charset the quote keeps
  // its bytes.
  EXPECT_EQ(ReadFileBytes(dir.At("QUOTE")), ReadFileBytes(TestDataPath("quote/john_3.bin")));
}

TEST(CharsetRunTest, BadUtf8NeverLosesACharacter) {
  TempDir dir;
  // In order: an overlong form, a surrogate, a value above U+10FFFF, two continuation bytes with
  // no lead byte, and a sequence cut short by the line end. Each byte must come out as its own
  // code page 437 character, so C0 AF gives "└»".
  std::string body = "\xC0\xAF \xED\xA0\x80 \xF4\x90\x80\x80 \x80\xBF end\xE2\x82";
  // The last line has no line end and stops after three bytes of a four-byte sequence.
  WriteFileBytes(dir.At("MSG"), "X\r\n\r\n" + body + "\r\n\xF0\x9F\x98");
  EXPECT_EQ(RunIn(dir, {"--charset=utf-8", "MSG", "QUOTE"}, "y6").exitCode, 0);
  std::string quote = ReadFileBytes(dir.At("QUOTE"));
  EXPECT_NE(quote.find("└» φáÇ ⌠ÉÇÇ Ç┐ endΓé"), std::string::npos) << quote;
  EXPECT_NE(quote.find("≡ƒÿ"), std::string::npos) << quote;  // cut by the end of the file
}

}  // namespace

namespace {

// The characters that steer a UTF-8 terminal instead of showing: the
// bidirectional controls (a terminal that honours them reorders the row)
// and the line and paragraph separators.
const std::vector<std::string> kSteeringControls = {
    "\u200e", "\u200f", "\u202a", "\u202b", "\u202c", "\u202d", "\u202e",
    "\u2066", "\u2067", "\u2068", "\u2069", "\u061c", "\u2028", "\u2029",
};

std::string ReplaceAll(std::string text, const std::string& what, const std::string& with) {
  // The search goes on behind the inserted text, so a replacement that contains what is not
  // replaced again. what must not be empty, as an empty string is found at every position.
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
  }
  return text;
}

std::string WithQuestionMarks(std::string text) {
  // One "?" for each control, whatever its length in bytes, because each takes one column on the
  // screen.
  for (const std::string& control : kSteeringControls) text = ReplaceAll(text, control, "?");
  return text;
}

// What one run sent to the screen and the quote file it left.
struct SteeringRun {
  std::string output;
  std::string quote;
};

// Runs the program in a directory of its own with UTF-8 for both text and screen. The quote is of
// use only when keys make the program write one; the cases that end in Escape look at output
// alone.
SteeringRun RunWithSteering(const std::string& message, const std::string& config, const std::string& keys) {
  TempDir dir;
  WriteFileBytes(dir.At("MSG"), message);
  WriteFileBytes(dir.At("CITEMAKR.CFG"), config);
  RunResult r = RunIn(dir, {"--charset=utf-8", "--screen-charset=utf-8", "MSG", "QUOTE"}, keys);
  EXPECT_EQ(r.exitCode, 0);
  return {r.output, ReadFileBytes(dir.At("QUOTE"))};
}

// On a UTF-8 screen each steering control shows as "?", one column that
// the row's padding gives up: every screen is the one of the same text
// with "?" typed in their places, frames where they were. The quote file
// keeps them: they are the message's text.
TEST(CharsetRunTest, SteeringControlsShowAsQuestionMarksWithTheFramesInLine) {
  std::string message = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
  // A line for each control, so that every one of them is tested by itself between plain words.
  for (const std::string& control : kSteeringControls) message += "left " + control + " right\r\n";
  // Forty controls in a row add up: a frame that ignored their shown columns would be off by 40
  // here, not by 1.
  message += std::string("many ") + ReplaceAll(std::string(40, '*'), "*", "\u202e") + " in a row\r\n";
  const std::string config = "4701\r\nSig\u202enature\r\nH\r\nF\r\nBag\u2067\r\nH2\r\nF2\r\n";
  struct Case {
    const char* screen;
    std::string keys;
  };
  const Case cases[] = {
      {"the menu", "y" + kEsc},
      {"Select Lines", "yS" + kEsc + kEsc},
      {"Preview of a framed style", "yP1k" + kEsc + kEsc},
      {"Preview of a filled style", "yP6k" + kEsc + kEsc},
      {"Preview of custom style A", "yPak" + kEsc + kEsc},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    SteeringRun steered = RunWithSteering(message, config, c.keys);
    // The reference run: the same keys and texts, with "?" already in place of the controls.
    SteeringRun typed = RunWithSteering(WithQuestionMarks(message), WithQuestionMarks(config), c.keys);
    for (const std::string& control : kSteeringControls) {
      EXPECT_EQ(steered.output.find(control), std::string::npos) << "reached the screen raw";
    }
    // The whole output must match, so a difference in padding, colors or cursor movement fails
    // too, not just a wrong character.
    EXPECT_EQ(steered.output, typed.output);
  }
  // These keys write a quote, unlike the cases above, so the file can be searched for the controls
  // in their original form.
  SteeringRun quoted = RunWithSteering(message, config, "y1");
  for (const std::string& control : kSteeringControls) {
    EXPECT_NE(quoted.quote.find("left " + control + " right"), std::string::npos);
  }
}

}  // namespace
