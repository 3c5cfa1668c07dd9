// UTF-8 messages (--charset=utf-8) on code page 437 and UTF-8 screens.
#include "screens/unicode_text.h"

#include <gtest/gtest.h>

#include <ostream>

#include "options/program_options.h"
#include "platform/output.h"
#include "quote/output/test_run.h"
#include "screens/message_text.h"
#include "screens/screens_testing.h"

namespace {

using Utf8Screens = Utf8TextTest;

// Draws text as a message line with a fresh TextColor and returns the raw bytes sent. The kind of
// screen is whatever ConsoleUseUtf8 last set, so a test that wants UTF-8 has to switch before it
// calls this.
std::string Shown(std::string_view text, int maxColumns = 80) {
  return CaptureScreen([&] {
    TextColor color;
    WriteMessageText(text, TestOptions().charset, maxColumns, color);
  });
}

// What remains of the output without the program's escape sequences.
std::string WithoutEscapes(std::string_view output) {
  std::string text;
  for (std::size_t i = 0; i < output.size(); ++i) {
    // An escape sequence is skipped up to its first letter, and the loop's own ++i then steps over
    // that letter: "\x1b[1;37mab" leaves "ab". A control byte drawn in caret form holds no ESC, so
    // it stays in the text.
    if (output[i] != '\x1b') {
      text += output[i];
      continue;
    }
    while (i < output.size() && !std::isalpha(static_cast<unsigned char>(output[i]))) ++i;
  }
  return text;
}

struct ShownCase {
  const char* name;
  std::string text;
  int maxColumns;
  std::string onCp437Screen;  // the row as the terminal shows it
  std::string onUtf8Screen;   // the bytes between the escape sequences
};

void PrintTo(const ShownCase& c, std::ostream* out) { *out << c.name; }

const ShownCase kShownCases[] = {
    {"latin", "Grüße, café", 80, "Grüße, café", "Grüße, café"},
    {"box_drawing", "┌─┐ ░", 80, "┌─┐ ░", "┌─┐ ░"},
    {"wide_without_a_byte_takes_two_marks", "a日本b", 80, "a????b", "a日本b"},
    {"letter_and_mark_composed", "e\u0301x", 80, "éx", "e\u0301x"},
    {"composed_form_without_a_byte", "q\u0301x e\u0323", 80, "?x ?", "q\u0301x e\u0323"},
    {"lone_mark_shows_as_nothing", "\u0301x", 80, "x", "\u0301x"},
    {"joiner_and_variation_selector_are_never_seen", "a\u200D \u00FC\uFE0F", 80, "a ü", "a \u00FC\uFE0F"},
    {"joiner_before_a_character_is_sent", "a\u200D\u00FC\u200D", 80, "a", "a\u200D\u00FC"},
    {"keycap_has_no_form", "1\uFE0F\u20E3!", 80, "?!", "1\uFE0F\u20E3!"},
    {"flag_two_columns", "\U0001F1E9\U0001F1EA|", 80, "??|", "\U0001F1E9\U0001F1EA|"},
    {"family_two_columns", "\U0001F468\u200D\U0001F469|", 80, "??|", "\U0001F468\u200D\U0001F469|"},
    {"hangul_jamo_composed_no_byte", "\u1100\u1161|", 80, "??|", "\u1100\u1161|"},
    {"glyph_of_a_control_byte_is_not_sent", "smile \u263A", 80, "smile ?", "smile \u263A"},
    {"c1_control_never_reaches_the_terminal", "a\u009B2Jb", 80, "a?2Jb", "a?2Jb"},
    {"bad_bytes_are_code_page_437", "caf\xE9 \xC3", 80, "cafΘ ├", "cafΘ ├"},
    {"control_bytes_are_placeholders", "a\x1b[2Jb", 80, "a^[[2Jb", "a^[[2Jb"},
    {"a_wide_character_that_does_not_fit_is_cut", "ab日c", 3, "ab", "ab"},
    {"cut_by_columns_not_bytes", "日本語です", 6, "??????", "日本語"},
};

class ShownText : public Utf8Screens, public testing::WithParamInterface<ShownCase> {};

TEST_P(ShownText, OnACodePage437Screen) {
  std::string output = Shown(GetParam().text, GetParam().maxColumns);
  EXPECT_EQ(ForeignControlBytes(output), "");
  TerminalModel term = RenderTerminal(output);
  EXPECT_TRUE(term.oddities.empty()) << ScreenText(term);
  std::string row = RowText(term, 1);
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the comparison is
  // with an empty string.
  EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), GetParam().onCp437Screen);
}

// Compares the bytes sent, not a rendered row, so a joiner that should have been left out or a
// stray trailing blank fails the test.
TEST_P(ShownText, OnAUtf8Screen) {
  ConsoleUseUtf8(true);
  std::string output = Shown(GetParam().text, GetParam().maxColumns);
  EXPECT_EQ(WithoutEscapes(output), GetParam().onUtf8Screen);
}

INSTANTIATE_TEST_SUITE_P(Texts, ShownText, testing::ValuesIn(kShownCases),
                         [](const testing::TestParamInfo<ShownCase>& c) { return std::string(c.param.name); });

// The first code takes the whole three-byte character after \x03; taking a single byte would leave
// two stray ones in front of the "x". The second code takes the "2".
TEST_F(Utf8Screens, AColorCodeTakesAWholeCharacter) {
  TerminalModel term =
      RenderTerminal(Shown("\x03"
                           "日x\x03"
                           "2y"));
  std::string row = RowText(term, 1);
  EXPECT_EQ(row.substr(0, row.find_last_not_of(' ') + 1), "xy");
}

// The first name is 19 bytes but 13 columns (six wide characters and a blank), the second 14 bytes
// and 13 columns. Fitting them by bytes would shift "[B]" and the frame's right edge.
TEST_F(Utf8Screens, TheMenuFitsUtf8NamesByColumns) {
  TestConfiguration().styleA.name = "日本語の名前 ";  // 13 columns
  TestConfiguration().styleB.name = "Übersicht    ";  // 13 columns
  QuoteSession session;
  session.run = TestRunNow();
  TerminalModel term = MenuScreenOf(session);
  EXPECT_EQ(CellsText(term, 21, 61, 10), "│ [A] ????????????     [B] Übersicht    │");
  ConsoleUseUtf8(true);
  std::string output = CaptureScreen([&] { DrawMenuScreen(session); });
  EXPECT_NE(output.find("日本語の名前     \x1b"), std::string::npos);
}

TEST(Utf8ScreenOutput, EveryHighByteBecomesItsCharacterAndTheRestStays) {
  std::string output = CaptureScreen([] {
    ConsoleUseUtf8(true);
    ConsoleWrite("\x1b[1;37m\xDA\xC4\xBF\x7F\r\n");
    ConsoleWrite('\xDB');
    // The mode outlives the lambda and this test has no fixture, so it is put back here for the
    // tests that follow.
    ConsoleUseUtf8(false);
  });
  EXPECT_EQ(output, "\x1b[1;37m┌─┐\x7F\r\n█");
}

}  // namespace
