#include "charset/width_table.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct WidthCase {
  const char* name;
  char32_t c;
  int columns;
};

const WidthCase kWidthCases[] = {
    {"ascii_letter", U'A', 1},
    {"control_byte", U'\x03', 1},
    {"c1_control", U'\u0085', 1},
    {"latin_e_acute", U'é', 1},
    {"box_drawing_ambiguous", U'─', 1},
    {"greek_ambiguous", U'α', 1},
    {"cjk_ideograph", U'漢', 2},
    {"cjk_extension_b", U'\U00020000', 2},
    {"cjk_unassigned_in_wide_block", U'\U0002FFFD', 2},
    {"hiragana", U'あ', 2},
    {"hangul_syllable", U'한', 2},
    {"fullwidth_a", U'Ａ', 2},
    {"ideographic_space", U'\u3000', 2},
    {"halfwidth_katakana", U'ｱ', 1},
    {"emoji_presentation", U'\U0001F600', 2},
    {"emoji_heart_text_default", U'\u2764', 1},
    {"emoji_watch", U'\u231A', 2},
    {"combining_acute_mn", U'\u0301', 0},
    {"enclosing_circle_me", U'\u20DD', 0},
    {"zero_width_joiner_cf", U'\u200D', 0},
    {"soft_hyphen_cf", U'\u00AD', 0},
    {"byte_order_mark_cf", U'\uFEFF', 0},
    {"variation_selector_mn", U'\uFE0F', 0},
    {"kana_voiced_mark_mn_listed_wide", U'\u3099', 0},
    {"hangul_jungseong", U'\u1160', 1},
    {"private_use", U'\uE000', 1},
    {"last_code_point", U'\U0010FFFF', 1},
};

void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }

class WidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(WidthTest, MatchesTheTerminalRule) { EXPECT_EQ(CharacterColumns(GetParam().c), GetParam().columns); }

INSTANTIATE_TEST_SUITE_P(Characters, WidthTest, testing::ValuesIn(kWidthCases),
                         [](const testing::TestParamInfo<WidthCase>& c) { return std::string(c.param.name); });

}  // namespace
