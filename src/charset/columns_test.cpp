/*
 * Checks column counts, cluster boundaries and cuts of UTF-8 text against tables of expected
 * figures. The cluster table is used twice over: for the first cluster alone, and for a walk over
 * the whole text whose sum must agree with TextColumns. The front table goes through CutToColumns,
 * and so through the ASCII shortcuts of MeasureFront as well as its walk by clusters.
 */
#include "charset/columns.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(TextColumns, CountsEachCharacterByItsWidth) {
  EXPECT_EQ(TextColumns(""), 0u);
  // The literal is split because "\x031" would be read as one longer hex escape. Five letters and
  // two code bytes make 7.
  EXPECT_EQ(TextColumns("plain\x03"
                        "1"),
            7u);  // a color code is two bytes here
  EXPECT_EQ(TextColumns("日本"), 4u);
  EXPECT_EQ(TextColumns("e\u0301"), 1u);
  EXPECT_EQ(TextColumns("\xE2\x82"), 2u);  // bytes of no sequence: one each
}

// Columns as tmux 3.3a shows them (each figure measured there), whole
// clusters as UAX #29 draws them.
struct ClusterCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::string text;
  std::size_t length;   // bytes of the first cluster
  std::size_t columns;  // of the first cluster
  std::size_t total;    // columns of the whole text
};

// In the family, four characters of 4 bytes and three joiners of 3 make 25 bytes; only the first
// person takes columns, 2, and "!" brings the total to 3. In mark_ends_the_joiner, U+0301 stands
// between the joiner and the ideograph, which therefore keeps its 2 columns.
const ClusterCase kClusterCases[] = {
    {"ascii", "ab", 1, 1, 2},
    {"letter_and_mark", "e\u0301x", 3, 1, 2},
    {"ascii_letter_then_spacing_mark", "k\u093Ex", 4, 2, 3},
    {"zwj_family", "\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466!", 25, 2, 3},
    {"flag_pairs_regional_indicators", "\U0001F1E9\U0001F1EA\U0001F1E9", 8, 2, 3},
    {"skin_tone", "\U0001F44D\U0001F3FD", 8, 4, 4},
    {"keycap", "1\uFE0F\u20E3", 7, 1, 1},
    {"text_presentation", "\u2764\uFE0E", 6, 1, 1},
    {"hangul_jamo_syllable", "\u1100\u1161\u11A8", 9, 2, 2},
    {"devanagari_conjunct_parts", "\u0915\u094D\u0937\u093F", 6, 1, 3},
    {"mark_at_the_start", "\u0301x", 2, 0, 1},
    {"joiner_then_ascii_keeps_its_column", "a\u200Db", 4, 1, 2},
    {"joiner_then_wide_takes_none", "a\u200D\u65E5", 4, 1, 1},
    {"mark_ends_the_joiner", "a\u200D\u0301\u65E5", 6, 1, 3},
    {"invalid_byte_ends_a_cluster", "e\xCC", 1, 1, 2},
    {"color_code_stands_alone",
     "\x03"
     "1\u0301",
     1, 1, 2},
};

void PrintTo(const ClusterCase& c, std::ostream* out) { *out << c.name; }

class ClusterTest : public testing::TestWithParam<ClusterCase> {};

TEST_P(ClusterTest, MeasuresWholeClusters) {
  TextCell cell = CellAt(GetParam().text, 0);
  EXPECT_EQ(cell.length, GetParam().length);
  EXPECT_EQ(cell.columns, GetParam().columns);
  EXPECT_EQ(TextColumns(GetParam().text), GetParam().total);
  std::size_t sum = 0;
  // Each step starts where the last cluster ended, which keeps CellAt's precondition that it is
  // called at a boundary.
  for (std::size_t at = 0; at < GetParam().text.size(); at += CellAt(GetParam().text, at).length) {
    sum += CellAt(GetParam().text, at).columns;
  }
  EXPECT_EQ(sum, GetParam().total);
}

INSTANTIATE_TEST_SUITE_P(Texts, ClusterTest, testing::ValuesIn(kClusterCases),
                         [](const testing::TestParamInfo<ClusterCase>& c) { return std::string(c.param.name); });

struct FrontCase {
  const char* name;
  std::string text;
  std::size_t columns;
  std::string front;
};

// In never_half_a_cluster_after_ascii the ASCII run "abk" fills all 3 columns, but "k" and its
// mark form one cluster of 2. MeasureFront steps back to "ab", and 2 + 2 exceeds 3.
const FrontCase kFrontCases[] = {
    {"ascii_cut", "abcdef", 4, "abcd"},
    {"ascii_shorter", "ab", 4, "ab"},
    {"wide_fits_exactly", "a日b", 3, "a日"},
    {"wide_would_cross", "ab日", 3, "ab"},
    {"marks_stay_with_their_letter", "ae\u0301\u0302x", 2, "ae\u0301\u0302"},
    {"mark_after_a_wide_that_does_not_fit", "a日\u0301", 2, "a"},
    {"zero_columns", "\u0301a", 0, "\u0301"},
    {"never_half_a_sequence", "aé", 1, "a"},
    {"never_half_a_cluster_after_ascii", "abk\u093E", 3, "ab"},
    {"ascii_run_keeps_its_last_mark", "abcdefghe\u0301", 9, "abcdefghe\u0301"},
    {"family_whole_or_not_at_all", "a\U0001F468\u200D\U0001F469", 2, "a"},
    {"family_fits_in_two", "a\U0001F468\u200D\U0001F469b", 3, "a\U0001F468\u200D\U0001F469"},
    {"flag_not_split", "a\U0001F1E9\U0001F1EA", 2, "a"},
};

void PrintTo(const FrontCase& c, std::ostream* out) { *out << c.name; }

class FrontTest : public testing::TestWithParam<FrontCase> {};

TEST_P(FrontTest, KeepsWholeCharactersWithinTheColumns) {
  EXPECT_EQ(CutToColumns(GetParam().text, GetParam().columns), GetParam().front);
}

INSTANTIATE_TEST_SUITE_P(Texts, FrontTest, testing::ValuesIn(kFrontCases),
                         [](const testing::TestParamInfo<FrontCase>& c) { return std::string(c.param.name); });

}  // namespace
