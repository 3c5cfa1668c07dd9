/*
 * Fixes the column count of single code points with one table and one parameterized test. Beside
 * the usual widths the table holds characters whose count does not follow from their block or
 * looks, such as unassigned ones, marks and parts of Hangul syllables.
 */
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

// The Hangul rows belong together: a leading consonant takes 2 columns and the vowel and trailing
// consonant take 0, so a syllable spelled out in three code points adds up to 2.
const WidthCase kWidthCases[] = {
    {"ascii_letter", U'A', 1},
    {"control_byte", U'\x03', 1},
    {"c1_control", U'\u0085', 1},
    {"latin_e_acute", U'é', 1},
    {"box_drawing_ambiguous", U'─', 1},
    {"greek_ambiguous", U'α', 1},
    {"cjk_ideograph", U'漢', 2},
    {"cjk_extension_b", U'\U00020000', 2},
    {"unknown_to_glibc_in_wide_block", U'\U0002FFFD', 1},
    {"unassigned_greek", U'\u0378', 1},
    {"yijing_hexagram_wide_in_glibc", U'\u4DC0', 2},
    {"regional_indicator", U'\U0001F1E9', 1},
    {"skin_tone_modifier", U'\U0001F3FD', 2},
    {"hangul_leading_consonant", U'\u1100', 2},
    {"hangul_trailing_consonant", U'\u11A8', 0},
    {"devanagari_vowel_sign_aa", U'\u093E', 1},
    {"devanagari_virama", U'\u094D', 0},
    {"keycap_mark", U'\u20E3', 0},
    {"zero_width_space", U'\u200B', 0},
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
    {"soft_hyphen_shown", U'\u00AD', 1},
    {"byte_order_mark_cf", U'\uFEFF', 0},
    {"variation_selector_mn", U'\uFE0F', 0},
    {"kana_voiced_mark_mn_listed_wide", U'\u3099', 0},
    {"hangul_jungseong", U'\u1160', 0},
    {"private_use", U'\uE000', 1},
    {"last_code_point_unknown", U'\U0010FFFF', 1},
};

// Lets a failure show the row's name instead of the bytes of the struct.
void PrintTo(const WidthCase& c, std::ostream* out) { *out << c.name; }

class WidthTest : public testing::TestWithParam<WidthCase> {};

TEST_P(WidthTest, CountsAsGlibcWcwidth) { EXPECT_EQ(CharacterColumns(GetParam().c), GetParam().columns); }

// The generator returns the row's name as the test's suffix, so two rows with the same name would
// clash.
INSTANTIATE_TEST_SUITE_P(Characters, WidthTest, testing::ValuesIn(kWidthCases),
                         [](const testing::TestParamInfo<WidthCase>& c) { return std::string(c.param.name); });

}  // namespace
