// The general engine in a UTF-8 window: columns counted by cluster.
#include <gtest/gtest.h>

#include <ostream>

#include "charset/columns.h"
#include "config/test_settings.h"
#include "options/program_options.h"
#include "quote/classic/reflow.h"
#include "quote/output/quote_testing.h"

namespace {

using namespace quote_testing;

// Quotes with --charset=utf-8 for the length of a test.
class Utf8Reflow : public testing::Test {
 protected:
  void SetUp() override {
    // The whole options record is copied before the charset changes, so TearDown can put it back
    // and later tests don't inherit UTF-8.
    saved = TestOptions();
    TestOptions().charset = Charset::kUtf8;
    ResetTestConfiguration();
  }
  void TearDown() override { TestOptions() = saved; }
  ProgramOptions saved;
};

// count is in pieces, not bytes: Times(32, "日") is 96 bytes and 64 columns.
std::string Times(std::size_t count, std::string_view piece) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// text followed by blanks to 64 columns.
std::string PaddedColumns(const std::string& text, std::size_t width = 64) {
  std::size_t used = TextColumns(text);
  // Blanks make up columns, not bytes: "日" is 3 bytes but 2 columns, so it gets 62. Text already
  // at the width returns early, which keeps the unsigned width - used from wrapping round.
  return used >= width ? text : text + std::string(width - used, ' ');
}

struct Utf8ReflowCase {
  const char* name;
  std::vector<std::string> body;
  std::vector<std::string> lines;  // as handed to the style, padded
};

// googletest finds this overload by argument lookup and shows the case's name in a failure instead
// of the record's bytes.
void PrintTo(const Utf8ReflowCase& c, std::ostream* out) { *out << c.name; }

// Leaves one column free, so a two-column character after it would end at column 65 and has to
// move whole to the next line. Both strings must stand above kReflowCases, which copies them while
// it is being initialized.
const std::string k63a(63, 'a');
const std::string kBlank64(64, ' ');

// Expected lines are compared byte for byte. In the last-blank case, 30 "日" take 60 columns, the
// blank is the 61st and "本本" would end at 65, so the line breaks at the blank, which is dropped.
// In the carried-text case the second line holds 40 + 1 + 8 columns, and " 次" from the next body
// line brings it to 52.
const Utf8ReflowCase kReflowCases[] = {
    {"wide_character_never_straddles_the_edge", {k63a + "日"}, {PaddedColumns(k63a), PaddedColumns("日"), kBlank64}},
    {"wide_characters_fill_64_columns_exactly", {Times(32, "日")}, {Times(32, "日")}},
    {"wide_character_after_column_63_of_wide_text",
     {Times(31, "日") + "a" + "本"},
     {PaddedColumns(Times(31, "日") + "a"), PaddedColumns("本"), kBlank64}},
    {"break_at_the_last_blank_before_a_wide_character",
     {Times(30, "日") + " 本本"},
     {PaddedColumns(Times(30, "日")), PaddedColumns("本本"), kBlank64}},
    {"combining_marks_stay_with_their_letter_at_the_edge",
     {Times(64, "e\u0301") + " next"},
     {Times(64, "e\u0301"), PaddedColumns(" next"), kBlank64}},  // as 64 letters and " next" would
    {"family_never_straddles_the_edge",
     {k63a + "\U0001F468\u200D\U0001F469\u200D\U0001F467"},
     {PaddedColumns(k63a), PaddedColumns("\U0001F468\u200D\U0001F469\u200D\U0001F467"), kBlank64}},
    {"flag_never_straddles_the_edge",
     {k63a + "\U0001F1E9\U0001F1EA"},
     {PaddedColumns(k63a), PaddedColumns("\U0001F1E9\U0001F1EA"), kBlank64}},
    {"spacing_mark_stays_with_its_ascii_letter",
     {k63a + "k\u093E"},
     {PaddedColumns(k63a), PaddedColumns("k\u093E"), kBlank64}},
    {"blank_bearing_a_mark_is_no_break",
     {std::string(58, 'a') + " bb \u0301cccccc"},
     {PaddedColumns(std::string(58, 'a')), PaddedColumns("bb \u0301cccccc"), kBlank64}},
    {"mark_at_a_line_start_is_kept", {"\u0301abc"}, {PaddedColumns("\u0301abc")}},
    {"zero_width_joiners_take_no_column",
     {"\U0001F468\u200D\U0001F469 family"},
     {PaddedColumns("\U0001F468\u200D\U0001F469 family")}},
    {"short_lines_come_out_line_for_line", {"Grüße", "日本語"}, {PaddedColumns("Grüße"), PaddedColumns("日本語")}},
    {"carried_text_joins_by_columns",
     {Times(20, "日") + " " + Times(20, "本") + " 終わり。", "次"},
     {PaddedColumns(Times(20, "日")), PaddedColumns(Times(20, "本") + " 終わり。 次")}},
    {"color_codes_still_take_no_column",
     {"\x03"
      "1" +
      Times(32, "日")},
     {"\x03"
      "1" +
      Times(32, "日")}},
    {"invalid_bytes_become_code_page_437_characters",
     {"caf\xE9 \xC3\x28 end\xE2\x82"},
     {PaddedColumns("cafΘ ├( endΓé")}},
};

class Utf8ReflowTable : public Utf8Reflow, public testing::WithParamInterface<Utf8ReflowCase> {};

// The fixture's SetUp runs before each case, so every row is quoted in UTF-8.
TEST_P(Utf8ReflowTable, LinesAreBrokenAndPaddedByColumns) {
  std::vector<std::string> lines = BodyLines(Message(GetParam().body));
  EXPECT_EQ(lines, GetParam().lines);
  for (const std::string& line : lines) {
    // TextColumns counts a color code's two bytes as two columns, though they show as none, so
    // they are taken off. rfind from position 0 looks at the line's start alone. The literal is
    // split because "\x031" would be read as a single hex escape.
    std::size_t codes = line.rfind(
                            "\x03"
                            "1",
                            0) == 0
                            ? 2
                            : 0;
    EXPECT_EQ(TextColumns(line) - codes, 64u) << line;
  }
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Messages, Utf8ReflowTable, testing::ValuesIn(kReflowCases),
                         [](const testing::TestParamInfo<Utf8ReflowCase>& c) { return std::string(c.param.name); });

TEST_F(Utf8Reflow, AMegabyteLineOfWideCharactersTakesLinearTime) {
  // Quadratic work here would take minutes, not the blink it takes.
  std::vector<std::string> lines = BodyLines(Message({Times(350000, "日")}));
  // At 32 characters a line, 350000 fill 10937 lines and half of another. ASSERT stops the test
  // before front() could be called on an empty vector.
  ASSERT_GT(lines.size(), 10000u);
  EXPECT_EQ(lines.front(), Times(32, "日"));
}

TEST_F(Utf8Reflow, ALineOfColorCodesIsCountedInOneWalk) {
  std::vector<std::string> lines = BodyLines(Message({Times(300000,
                                                            "\x03"
                                                            "1") +
                                                      "日"}));
  ASSERT_FALSE(lines.empty());
  // The codes take no column, so all 600000 bytes of them stay on the first line with "日". Only
  // "日" goes through PaddedColumns: with the codes included the text would measure far over 64 and
  // get no blanks.
  EXPECT_EQ(lines.front(), Times(300000,
                                 "\x03"
                                 "1") +
                               PaddedColumns("日"));
}

}  // namespace
