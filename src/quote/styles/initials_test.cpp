/*
 * Checks SenderInitials against a table of senders in code page 437 and UTF-8. Each row becomes a
 * test of its own, named after the row, that passes sender and charset in and compares the
 * returned bytes exactly. A new case needs only a new row.
 */
#include "quote/styles/initials.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "options/program_options.h"

namespace {

// One sender and the initials it must give, both as bytes in charset.
struct InitialsCase {
  const char* name;
  Charset charset;
  std::string sender;
  std::string initials;
};

constexpr Charset kCp437 = Charset::kCp437;
constexpr Charset kUtf8 = Charset::kUtf8;

// Rows with bytes above 0x7F pin down the upper-casing: \x81 and \x82 turn into \x9A and \x90,
// while \xA0 and \x98 come back unchanged. The color code is split from the text after it because
// a \x escape takes in every hex digit that follows, and 3 and b are both hex digits.
const InitialsCase kInitialsCases[] = {
    {"ascii_two_words", kCp437, "JOHN DOE #5", "JD"},
    {"words_without_letters_are_passed_over", kCp437, "SYSOP DAVE #1 @1", "SD"},
    {"one_word_one_letter", kCp437, "cher", "C"},
    {"no_letter_no_initials", kCp437, "#12 @3!", ""},
    {"empty", kCp437, "", ""},
    {"middle_words_left_out", kCp437, "anna maria lee", "AL"},
    {"color_code_is_no_letter", kCp437,
     "\x03"
     "3bob",
     "B"},
    {"blanks_around", kCp437, "  x  y  ", "XY"},
    {"first_letter_in_a_word", kCp437, "(Dave)", "D"},
    {"apostrophe_inside_a_word", kCp437, "Dan O'Neil", "DO"},
    {"initials_with_stops", kCp437, "J. R. R. Tolkien", "JT"},
    {"cp437_letter_inside", kCp437, "Dan Hor\xA0k", "DH"},
    {"cp437_capital", kCp437, "\x90mile Zola", "\x90Z"},
    {"cp437_upper_where_it_has_a_byte", kCp437, "\x81lo \x82mile", "\x9A\x90"},
    {"cp437_small_letters_of_jurgen_muller", kCp437, "J\x81rgen M\x81ller", "JM"},
    {"cp437_no_upper_byte_keeps_the_letter", kCp437, "\xA0ngel \x98ves", "\xA0\x98"},
    {"cp437_sharp_s_stays", kCp437, "\xE1 x", "\xE1X"},
    {"cp437_greek_capitals_it_has", kCp437, "\xE5 \xED", "\xE4\xE8"},
    {"cp437_greek_without_capital", kCp437, "\xE0 \xEB", "\xE0\xEB"},
    {"cp437_box_drawing_is_no_letter", kCp437, "\xC4\xC4 Bob \xCD", "B"},
    {"utf8_ascii_as_ever", kUtf8, "SYSOP DAVE #1", "SD"},
    {"utf8_accent_inside", kUtf8, "Dan Horák", "DH"},
    {"utf8_accented_capital", kUtf8, "Émile Zola", "ÉZ"},
    {"utf8_decomposed_letter_composed", kUtf8, "e\u0301mile zola", "ÉZ"},
    {"utf8_o_stroke", kUtf8, "Ørjan Ødegård", "ØØ"},
    {"utf8_polish", kUtf8, "Łukasz Żak", "ŁŻ"},
    {"utf8_cyrillic_upper_cased", kUtf8, "владимир петров", "ВП"},
    {"utf8_cyrillic", kUtf8, "Владимир Петров", "ВП"},
    {"utf8_script_without_case", kUtf8, "山田 太郎", "山太"},
    {"utf8_sharp_s_stays", kUtf8, "ßen x", "ßX"},
    {"utf8_letter_keeps_its_marks", kUtf8, "q\u0307uinn", "Q\u0307"},
    {"utf8_emoji_is_no_letter", kUtf8, "😀 Ann", "A"},
    {"utf8_repaired_bytes_as_code_page_437", kUtf8, "J\u00FCrgen M\u00FCller", "JM"},
};

// GoogleTest finds this by overload and prints the name on failure instead of the struct's raw
// bytes.
void PrintTo(const InitialsCase& c, std::ostream* out) { *out << c.name; }

class InitialsTest : public testing::TestWithParam<InitialsCase> {};

TEST_P(InitialsTest, FirstLettersOfTheFirstAndLastWordWithALetter) {
  EXPECT_EQ(SenderInitials(GetParam().sender, GetParam().charset), GetParam().initials);
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Senders, InitialsTest, testing::ValuesIn(kInitialsCases),
                         [](const testing::TestParamInfo<InitialsCase>& c) { return std::string(c.param.name); });

}  // namespace
