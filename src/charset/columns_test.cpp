#include "charset/columns.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

TEST(TextColumns, CountsEachCharacterByItsWidth) {
  EXPECT_EQ(TextColumns(""), 0u);
  EXPECT_EQ(TextColumns("plain\x03" "1"), 7u);  // a color code is two bytes here
  EXPECT_EQ(TextColumns("日本"), 4u);
  EXPECT_EQ(TextColumns("e\u0301"), 1u);
  EXPECT_EQ(TextColumns("\U0001F468\u200D\U0001F469"), 4u);  // no clustering: two emoji
  EXPECT_EQ(TextColumns("\xE2\x82"), 2u);                     // bytes of no sequence: one each
}

struct FrontCase {
  const char* name;
  std::string text;
  std::size_t columns;
  std::string front;
};

const FrontCase kFrontCases[] = {
    {"ascii_cut", "abcdef", 4, "abcd"},
    {"ascii_shorter", "ab", 4, "ab"},
    {"wide_fits_exactly", "a日b", 3, "a日"},
    {"wide_would_cross", "ab日", 3, "ab"},
    {"marks_stay_with_their_letter", "ae\u0301\u0302x", 2, "ae\u0301\u0302"},
    {"mark_after_a_wide_that_does_not_fit", "a日\u0301", 2, "a"},
    {"zero_columns", "\u0301a", 0, "\u0301"},
    {"never_half_a_sequence", "aé", 1, "a"},
};

void PrintTo(const FrontCase& c, std::ostream* out) { *out << c.name; }

class FrontTest : public testing::TestWithParam<FrontCase> {};

TEST_P(FrontTest, KeepsWholeCharactersWithinTheColumns) {
  EXPECT_EQ(CutToColumns(GetParam().text, GetParam().columns), GetParam().front);
}

INSTANTIATE_TEST_SUITE_P(Texts, FrontTest, testing::ValuesIn(kFrontCases),
                         [](const testing::TestParamInfo<FrontCase>& c) { return std::string(c.param.name); });

}  // namespace
