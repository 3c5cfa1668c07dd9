/*
 * Checks how bytes that may or may not be UTF-8 are decoded, repaired and classified. A table
 * pairs raw bytes with the expected text, and one parameterized test runs every row through both
 * the copying and the in-place repair. Separate tests cover a single decoding step, the plain code
 * page 437 conversion and the ASCII check.
 */
#include "charset/utf8.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct RepairCase {
  // Also becomes the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* name;
  std::string bytes;
  std::string repaired;  // UTF-8
};

// Bytes outside a valid sequence each become their code page 437 character:
// 0x80 Ç, 0xAC ¼, 0xBF ┐, 0xC0 └, 0xC1 ┴, 0xC3 ├, 0xE2 Γ, 0xED φ, 0xF0 ≡, 0xF4 ⌠,
// 0xF5 ⌡, 0xFF nbsp, 0x82 é, 0x9F ƒ, 0xA0 á, 0xA9 ⌐, 0xAF ».
const RepairCase kRepairCases[] = {
    {"ascii_and_controls",
     "Hi\x03"
     "1\x01\x7F",
     "Hi\x03"
     "1\x01\x7F"},
    {"two_byte", "caf\xC3\xA9", "café"},
    {"three_byte", "\xE2\x82\xAC", "€"},
    {"four_byte", "\xF0\x9F\x98\x80", "\U0001F600"},
    {"highest_code_point", "\xF4\x8F\xBF\xBF", "\U0010FFFF"},
    {"lone_continuation", "a\x80z", "aÇz"},
    {"continuations_only", "\xBF\x80", "┐Ç"},
    {"overlong_two_byte", "\xC0\xAF", "└»"},
    {"overlong_c1", "\xC1\xBF", "┴┐"},
    {"overlong_three_byte", "\xE0\x80\xAF", "αÇ»"},
    {"overlong_four_byte", "\xF0\x82\x82\xAC", "≡éé¼"},
    {"surrogate_high", "\xED\xA0\x80", "φáÇ"},
    {"surrogate_low", "\xED\xBF\xBF", "φ┐┐"},
    {"past_10ffff", "\xF4\x90\x80\x80", "⌠ÉÇÇ"},
    {"lead_f5", "\xF5\x80\x80\x80", "⌡ÇÇÇ"},
    {"lead_ff", "\xFF", "\u00A0"},
    {"cut_by_the_end", "ab\xE2\x82", "abΓé"},
    {"cut_lead_at_the_end", "x\xC3", "x├"},
    {"cut_by_a_following_ascii",
     "\xE2\x82"
     "A",
     "ΓéA"},
    {"cut_then_valid", "\xE2\xC3\xA9", "Γé"},
    {"valid_after_invalid_keeps_going", "\x80\xE2\x82\xAC\x80", "Ç€Ç"},
    {"empty", "", ""},
};

// GoogleTest finds this through the argument's namespace, so it must stay beside RepairCase.
void PrintTo(const RepairCase& c, std::ostream* out) { *out << c.name; }

class RepairTest : public testing::TestWithParam<RepairCase> {};

TEST_P(RepairTest, EveryByteLandsInOneCharacter) {
  EXPECT_EQ(RepairUtf8(GetParam().bytes), GetParam().repaired);
  // A copy, because the parameter is const and the call overwrites its argument.
  std::string inPlace = GetParam().bytes;
  bool changed = RepairUtf8InPlace(inPlace);
  EXPECT_EQ(inPlace, GetParam().repaired);
  EXPECT_EQ(changed, GetParam().bytes != GetParam().repaired);
  // Repaired text is valid, so repairing it again changes nothing.
  EXPECT_EQ(RepairUtf8(GetParam().repaired), GetParam().repaired);
}

INSTANTIATE_TEST_SUITE_P(Bytes, RepairTest, testing::ValuesIn(kRepairCases),
                         [](const testing::TestParamInfo<RepairCase>& c) { return std::string(c.param.name); });

TEST(DecodeUtf8Step, TakesTheWholeOfAValidSequenceAndOneByteOfAnInvalidOne) {
  Utf8Step euro = DecodeUtf8Step("\xE2\x82\xAC!", 0);
  EXPECT_TRUE(euro.valid);
  EXPECT_EQ(euro.c, U'€');
  EXPECT_EQ(euro.length, 3);
  // Only E2 is consumed, as Γ; 82 is left for the next step, which matches "abΓé" in the table.
  Utf8Step cut = DecodeUtf8Step("\xE2\x82", 0);
  EXPECT_FALSE(cut.valid);
  EXPECT_EQ(cut.c, U'Γ');
  EXPECT_EQ(cut.length, 1);
}

TEST(Cp437ToUtf8, ConvertsTheHighBytesAndKeepsEveryByteBelow128) {
  // The literal is split because "\x037" would be read as one hex escape.
  EXPECT_EQ(Cp437ToUtf8("\x03"
                        "7\xDA\xC4\xBF\x7F\x01\r\n"),
            "\x03"
            "7┌─┐\x7F\x01\r\n");
  std::string all;
  // An int counter, since an 8-bit one could never reach 256 and end the loop.
  for (int b = 128; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp437ToUtf8(all);
  EXPECT_EQ(RepairUtf8(utf8), utf8);  // valid UTF-8
  // Bytes 0x80 and 0x81 take two UTF-8 bytes each, hence four.
  EXPECT_EQ(utf8.substr(0, 4), "Çü");
}

TEST(IsAscii, LooksAtEveryByteOfALongText) {
  std::string text(100, 'a');
  EXPECT_TRUE(IsAscii(text));
  // Both ends, the two sides of an eight-byte boundary and the last byte of a 64-byte block, where
  // a check reading several bytes at once could slip.
  for (std::size_t at : {0u, 7u, 8u, 63u, 99u}) {
    std::string marked = text;
    marked[at] = '\x80';
    EXPECT_FALSE(IsAscii(marked)) << at;
  }
}

}  // namespace
