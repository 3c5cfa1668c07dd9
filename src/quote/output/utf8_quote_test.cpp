// Whole quotes with --charset=utf-8: today's quotes in UTF-8 for ASCII
// messages, and frames that line up whatever characters the text holds.
#include <gtest/gtest.h>

#include <ostream>

#include "charset/columns.h"
#include "charset/utf8.h"
#include "config/test_settings.h"
#include "options/program_options.h"
#include "quote/output/quote_testing.h"
#include "support/golden_list.h"
#include "support/run_program.h"

namespace {

using namespace quote_testing;

// A and B are the custom styles, whose lines come from the configuration. The loops wrap this
// array in a string_view so that its closing zero is not taken for a style.
constexpr char kStyles[] = "12345678AB";

// Starts a test in UTF-8 with a reset configuration. The options are copied in SetUp and put back
// in TearDown, which runs after a failed ASSERT too, so tests may change them freely.
class Utf8Quote : public testing::Test {
 protected:
  void SetUp() override {
    saved = TestOptions();
    UseCharset(Charset::kUtf8);
  }
  void TearDown() override {
    TestOptions() = saved;
    ResetTestConfiguration();
  }
  // Changing the charset also drops the configuration that was read under the old one, so a test
  // has to call this before ReadConfigurationBytes, not after.
  static void UseCharset(Charset charset) {
    TestOptions().charset = charset;
    ResetTestConfiguration();
  }
  static void ReadConfigurationBytes(const std::string& cfg) {
    TextReader reader = TextReaderOnBytes(cfg, FileRole::kConfiguration);
    ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  }
  ProgramOptions saved;
};

// Columns on the caller's screen: a color code ^C0 to ^C7 takes none.
std::size_t ScreenColumns(std::string_view line) {
  std::size_t codes = 0;
  for (std::size_t at = line.find('\x03'); at != std::string_view::npos; at = line.find('\x03', at + 1)) {
    // ^C8 and ^C9 are not counted here, so they keep the two columns the re-flow gives them.
    if (at + 1 < line.size() && line[at + 1] >= '0' && line[at + 1] <= '7') ++codes;
  }
  // TextColumns counts byte 3 and its digit as one column each, which is taken back here: byte 3
  // and "1hello" measure 7, less 2 is 5.
  return TextColumns(line) - 2 * codes;
}

std::vector<std::size_t> LineColumns(const std::string& quote) {
  std::vector<std::size_t> columns;
  for (const std::string& line : SplitCrlf(quote)) columns.push_back(ScreenColumns(line));
  return columns;
}

TEST_F(Utf8Quote, AnAsciiMessageGivesTodaysQuoteInUtf8ByteForByte) {
  std::vector<GoldenCase> cases = ReadGoldenList();
  ASSERT_FALSE(cases.empty());
  for (const GoldenCase& c : cases) {
    SCOPED_TRACE(c.message + " style " + c.style);
    // Keeps the configuration of one case from reaching the next, which may name none.
    ResetTestConfiguration();
    if (!c.configuration.empty()) ReadConfigurationBytes(ReadFileBytes(TestDataPath("quote/" + c.configuration)));
    // The expected files hold code page 437, so their frame characters have to be converted before
    // the comparison; ASCII text passes through unchanged.
    std::string expected = Cp437ToUtf8(ReadFileBytes(TestDataPath("quote/" + c.expected)));
    EXPECT_EQ(Quote(ReadFileBytes(TestDataPath("quote/" + c.message)), c.style[0]), expected);
  }
}

struct FrameCase {
  const char* name;
  std::string sender;       // UTF-8
  std::string asciiSender;  // as many columns, in ASCII
};

// googletest finds this by the argument's type and prints the name instead of the struct's bytes.
// It has to stay in the namespace of FrameCase to be found.
void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.name; }

// Both senders of the first case take 11 columns, as 漢字 fills the four of JOHN. In the second the
// mark takes none and each bad byte one, which makes 8. The third has 25 wide characters, 50
// columns, and is compared with a sender of the 40 that remain.
const FrameCase kFrameCases[] = {
    {"wide_sender", "漢字 DOE #5", "JOHN DOE #5"},
    {"sender_with_marks_and_bad_bytes", "Jose\u0301 \xE9t\xC3", "Jose Xty"},
    {"sender_cut_to_40_columns", std::string("日本語の名前がとても長い送信者の方です。本当に長い"),
     std::string(40, 'N')},
};

// Lines that put wide characters, marks, emoji, bad bytes and color codes
// on and around the window's edge.
const std::vector<std::string> kAwkwardBody = {
    std::string(63, 'a') + "日本",
    "日本語のテキストは二列を取ります。" + std::string(30, 'x') + " 終",
    "e\u0301\u0301 combining, \U0001F600 emoji, \U0001F468\u200D\U0001F469 joined, \u00AD soft",
    "\x03"
    "1colored \x03"
    "8eight " +
        std::string(20, 'w') + "日日日日日日日日日日日日日日日日日日日日",
    "bad \x80\xC0\xAF\xED\xA0\x80 bytes \xF0\x9F\x98",
    "",
    std::string(70, '-'),
    "Ｆｕｌｌｗｉｄｔｈ　ｔｅｘｔ　ｗｒａｐｓ　ａｔ　ｔｈｅ　ｅｄｇｅ　ｏｆ　ｔｈｅ　ｗｉｎｄｏｗ　ｔｏｏ",
};

class Utf8Frames : public Utf8Quote, public testing::WithParamInterface<FrameCase> {};

TEST_P(Utf8Frames, EveryFramedLineTakesTheColumnsOfTodaysFrame) {
  for (char style : std::string_view(kStyles)) {
    SCOPED_TRACE(std::string("style ") + style);
    // Today's quote of an ASCII message whose sender takes as many columns
    // gives the widths of the header and footer lines and of a body line.
    UseCharset(Charset::kCp437);
    // The header text "-- XX --" takes 8 columns, and so does "── 日 ──" in the UTF-8 configuration
    // below, where the wide character fills the place of XX. The two must stay equally wide.
    ReadConfigurationBytes(
        "4701\r\nSIGNATURE\r\n\x03"
        "7-- XX --\r\n\x03"
        "7end\r\nMAIL\r\n-\r\n-\r\n");
    // Converted to UTF-8 so that both quotes are measured by the same rule.
    std::vector<std::size_t> today =
        LineColumns(Cp437ToUtf8(Quote(Crlf({GetParam().asciiSender, "Mon Jun 14 21:35:08 1993", "x"}), style)));
    UseCharset(Charset::kUtf8);
    ReadConfigurationBytes(
        "4701\r\nSIGNATURE\r\n\x03"
        "7── 日 ──\r\n\x03"
        "7end\r\nMAIL\r\n-\r\n-\r\n");
    std::string quote = Quote(Crlf({GetParam().sender, "Mon Jun 14 21:35:08 1993"}) + Crlf(kAwkwardBody), style);
    // Repair leaves valid UTF-8 as it is, so any difference means a bad byte got through.
    EXPECT_EQ(RepairUtf8(quote), quote) << "not valid UTF-8";
    std::vector<std::size_t> columns = LineColumns(quote);
    std::size_t footer = style == '6' || style == 'A' || style == 'B' ? 1 : 2;
    // The short message gives a single body line, so what is left after it and the footer is
    // header.
    std::size_t header = today.size() - 1 - footer;
    ASSERT_GT(columns.size(), today.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
      std::size_t fromEnd = columns.size() - i;
      std::size_t expected = i < header ? today[i] : fromEnd <= footer ? today[today.size() - fromEnd] : today[header];
      EXPECT_EQ(columns[i], expected) << "line " << i + 1 << ": " << SplitCrlf(quote)[i];
    }
  }
}

// The names become part of the test names, which may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Senders, Utf8Frames, testing::ValuesIn(kFrameCases),
                         [](const testing::TestParamInfo<FrameCase>& c) { return std::string(c.param.name); });

// Words wider than the window, cut where a piece's end decides what the
// next piece's first character shows: after a joiner it takes no column
// inside the word but its own at the start of a line.
struct CutCase {
  // Shown only in a trace, so blanks and commas are fine here.
  const char* name;
  std::string line;
};

std::string Repeated(std::string_view unit, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += unit;
  return text;
}

// This and kJoiner must stay above kCutCases, which is built from them: globals in one file are
// initialised in the order of their definitions.
const std::string kThumb = "\U0001F44D\U0001F3FD";  // thumbs up, skin tone: two code points of two columns
const std::string kJoiner = "\u200D";

// The runs of letters end at or just before the window's edge. The prefix "JD> " and the four
// blanks take 4 columns, so 58 letters there reach the same 62 as in the first case.
const CutCase kCutCases[] = {
    {"letter and joiner end a piece, modifier emoji next", std::string(62, 'a') + "j" + kJoiner + kThumb},
    {"the same inside a paragraph", "some words first " + std::string(62, 'a') + "j" + kJoiner + kThumb + " and after"},
    {"the same after a color code",
     "\x03"
     "1" +
         std::string(62, 'a') + "j" + kJoiner + kThumb + " x"},
    {"the same on a quoted line", "JD> " + std::string(58, 'a') + "j" + kJoiner + kThumb + " x"},
    {"the same on a kept line", "    " + std::string(58, 'a') + "j" + kJoiner + kThumb + " x"},
    {"joiner then a flag", std::string(62, 'a') + "j" + kJoiner + "\U0001F1E6\U0001F1E8" + "tail"},
    {"joined pieces all along a word", Repeated("j" + kJoiner + kThumb, 60)},
    {"joiner ends the window exactly", std::string(63, 'a') + kJoiner + kThumb + std::string(70, 'b')},
    {"wide character at the cut", std::string(63, 'a') + "日本語" + std::string(70, 'b')},
    {"wide characters all along a word", Repeated("日", 100)},
    {"modifier emoji at the cut", std::string(62, 'a') + kThumb + std::string(70, 'b')},
    {"joined family at the cut",
     std::string(61, 'a') + "\U0001F468\u200D\U0001F469\u200D\U0001F467" + std::string(70, 'b')},
    {"marks at the cut", std::string(64, 'a') + "\u0301\u0301" + std::string(70, 'b')},
};

TEST_F(Utf8Quote, EveryCutOfAWideWordKeepsTheFrame) {
  // Styles 6, A and B are left out because they have one footer line, while the counts below take
  // off two.
  for (char style : std::string_view("1234578")) {
    // Today's quote of a one-line ASCII message gives the body line's columns.
    UseCharset(Charset::kCp437);
    std::vector<std::size_t> today = LineColumns(Cp437ToUtf8(Quote(Message({"x"}), style)));
    std::size_t header = today.size() - 3;
    UseCharset(Charset::kUtf8);
    for (Reflow rules : {Reflow::kClassic, Reflow::kParagraphs}) {
      TestOptions().reflow = rules;
      for (const CutCase& c : kCutCases) {
        SCOPED_TRACE(std::string("style ") + style + (rules == Reflow::kParagraphs ? ", paragraphs, " : ", classic, ") +
                     c.name);
        std::vector<std::string> lines = SplitCrlf(Quote(Message({c.line, "end"}), style));
        ASSERT_GT(lines.size(), today.size());
        // Starts after the header and stops before the two footer lines, so each piece of the cut
        // word and the line "end" must be as wide as the body line "x".
        for (std::size_t i = header; i + 2 < lines.size(); ++i) {
          EXPECT_EQ(ScreenColumns(lines[i]), today[header]) << "line " << i + 1 << ": " << lines[i];
        }
      }
    }
    // Back to no choice, or the next style's reference quote would be made under the paragraph
    // rules.
    TestOptions().reflow.reset();
  }
}

TEST_F(Utf8Quote, NoCharacterOfTheBodyIsLost) {
  std::string quote = Quote(Message(kAwkwardBody), 'A');
  std::string expected;
  // Bad bytes reach the quote repaired, so the expected text is repaired in the same way.
  for (const std::string& line : kAwkwardBody) expected += RepairUtf8(line);
  std::string kept;
  std::vector<std::string> lines = SplitCrlf(quote);
  // Leaves out the header and footer line of style A.
  for (std::size_t i = 1; i + 1 < lines.size(); ++i) kept += lines[i];
  auto nonBlank = [](const std::string& text) {
    std::string out;
    for (char c : text) {
      // Blanks may come and go where lines are broken and filled. Only the ASCII blank is skipped,
      // so the wide blanks of the full-width line still have to come through.
      if (c != ' ') out += c;
    }
    return out;
  };
  EXPECT_EQ(nonBlank(kept), nonBlank(expected));
}

TEST_F(Utf8Quote, TheSenderIsCutToFortyColumnsNeverInsideACharacter) {
  // 13 wide characters (26 columns), then 15 more of one: 41 columns.
  std::string quote = Quote(Crlf({"日本語の名前がとても長い方" + std::string(15, 'x') + "yz", "", "x"}), '8');
  std::vector<std::string> lines = SplitCrlf(quote);
  ASSERT_GE(lines.size(), 2u);
  // 26 columns and 14 of the x's make 40; the blank after them shows that the next x is gone.
  EXPECT_NE(lines[1].find("日本語の名前がとても長い方" + std::string(14, 'x') + " "), std::string::npos) << lines[1];
}

TEST_F(Utf8Quote, FromIsTakenAsTheSenderLineWouldBe) {
  // 山田, the blank and the byte E9 take 6 columns, which leaves 34 of the 40 for the x's. E9 is not
  // valid UTF-8 here and reads as Θ, its code page 437 character.
  TestOptions().fromName = "山田 \xE9" + std::string(40, 'x');
  std::vector<std::string> lines = SplitCrlf(Quote(Crlf({"IGNORED", "", "x"}), '7'));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find("FROM:\x03"
                          "0 山田 Θ" +
                          std::string(34, 'x') + " "),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(ScreenColumns(lines[1]), 69u);
}

TEST_F(Utf8Quote, CustomStyleLinesAndNamesAreReadInOneCharsetAndMeasuredInColumns) {
  // Each line is judged alone: one bad byte makes the first name code page 437 as a whole, while
  // the Japanese name stays UTF-8.
  ReadConfigurationBytes(
      "4701\r\nÜbersicht\xE9\r\n\x03"
      "1Zitat \xC3\r\nEnde\r\n日本語の名前です\r\n-\r\n-\r\n");
  EXPECT_EQ(TestConfiguration().styleA.name,
            "├£bersichtΘ" + std::string(6, ' '));  // code page 437 whole: 11 columns, filled to 17
  EXPECT_EQ(TestConfiguration().styleA.headerLine,
            "\x03"
            "1Zitat ├");
  // A seventh wide character would need columns 13 and 14, so a blank fills the last column
  // instead.
  EXPECT_EQ(TestConfiguration().styleB.name, "日本語の名前 ");  // 12 of its 16 columns, filled to 13
  EXPECT_EQ(TextColumns(TestConfiguration().styleB.name), 13u);
  std::vector<std::string> lines = SplitCrlf(Quote(Message({"x"}), 'A'));
  EXPECT_EQ(lines.front(),
            "\x03"
            "1Zitat ├");
}

TEST_F(Utf8Quote, TheDateLineIsCutByCharacters) {
  std::vector<std::string> lines = SplitCrlf(Quote(Crlf({"X", "Mon Jun 14 21:35:08 1993"}), '3'));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find("On: 06-14-93"), std::string::npos);
  // Day and year are the characters 8 and 9 and 22 and 23, counted from 0: "1€" and "é3". Counted
  // in bytes they would be shifted, as ö and ü take two and € three. "Jün" is no known month, so
  // its number stays empty.
  lines = SplitCrlf(Quote(Crlf({"X", "Mön Jün 1€ 21:35:08 19é3"}), '3'));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines[1].find("On: -1€-é3"), std::string::npos) << lines[1];
}

}  // namespace
