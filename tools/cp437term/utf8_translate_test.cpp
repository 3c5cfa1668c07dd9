// The code page 437 to UTF-8 translation of the child's output.
#include "utf8_translate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Translate(const std::vector<std::string>& chunks) {
  Cp437Translator translator;
  std::string out;
  for (const auto& chunk : chunks) TranslateToUtf8(translator, chunk, out);
  return out;
}

struct Case {
  const char* name;
  std::vector<std::string> chunks;  // code page 437 bytes, as the reads deliver them
  std::string utf8;
};

class TranslateTable : public ::testing::TestWithParam<Case> {};

TEST_P(TranslateTable, GivesUtf8) {
  const Case& c = GetParam();
  EXPECT_EQ(Translate(c.chunks), c.utf8) << c.name;
}

const Case kCases[] = {
    {"ascii", {"Hello, world ~"}, "Hello, world ~"},
    {"box corners and rules", {"\xDA\xC4\xBF\xB3\xC0\xD9"}, "┌─┐│└┘"},
    {"shades and blocks", {"\xB0\xB1\xB2\xDB\xDC\xDF\xFE"}, "░▒▓█▄▀■"},
    {"accents and greek", {"\x81\x84\xE1\xE3"}, "üäßπ"},
    {"byte 127 and 255", {"\x7F\xFF"}, "⌂\u00A0"},
    {"BBS marks show as glyphs", {"a\x01" "b\x03" "4c"}, "a☺b♥4c"},
    {"arrows 30 and 31", {"\x1E\x1F"}, "▲▼"},
    {"other controls become glyphs", {"\x02\x0B\x0C\x0E\x1A\x1C"}, "☻♂♀♫→∟"},
    {"terminal controls pass", {"a\r\nb\x08\x07\tc"}, "a\r\nb\x08\x07\tc"},
    {"color sequence untouched", {"\x1B[0;1;30;47m\xDA"}, "\x1B[0;1;30;47m┌"},
    {"cursor moves untouched", {"\x1B[19;46H\x1B[20C\x1B[B\x1B[K"}, "\x1B[19;46H\x1B[20C\x1B[B\x1B[K"},
    {"clearing the screen also homes the cursor", {"a\x1B[2Jb"}, "a\x1B[2J\x1B[Hb"},
    {"a clear split across reads homes too", {"\x1B[", "2", "J"}, "\x1B[2J\x1B[H"},
    {"other erases do not home", {"\x1B[J\x1B[1J\x1B[22J"}, "\x1B[J\x1B[1J\x1B[22J"},
    {"letters ending a sequence are not text", {"\x1B[5mX"}, "\x1B[5mX"},
    {"sequence split across reads", {"\x1B", "[1;3", "7m\xC4"}, "\x1B[1;37m─"},
    {"escape at the end of one read", {"\xC4\x1B", "[K\xC4"}, "─\x1B[K─"},
    {"two-byte escape", {"\x1B" "7\xC4"}, "\x1B" "7─"},
    {"escape before a high byte", {"\x1B\xC4"}, "\x1B─"},
    {"escape restarts inside a sequence", {"\x1B[1\x1B[2J"}, "\x1B[1\x1B[2J\x1B[H"},
    {"high byte ends a broken sequence", {"\x1B[1\xDB" "a"}, "\x1B[1█a"},
    {"control inside a sequence is not a glyph", {"\x1B[1\x01m"}, "\x1B[1\x01m"},
    {"text after a finished sequence is converted", {"\x1B[m\x01"}, "\x1B[m☺"},
};

INSTANTIATE_TEST_SUITE_P(Cases, TranslateTable, ::testing::ValuesIn(kCases));

TEST(Translate, EveryHighByteGivesOneWellFormedCharacter) {
  for (int b = 128; b < 256; ++b) {
    std::string out = Translate({std::string(1, static_cast<char>(b))});
    ASSERT_GE(out.size(), 2u) << b;
    EXPECT_EQ(static_cast<unsigned char>(out[0]) & 0xC0, 0xC0) << b;
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(out[i]) & 0xC0, 0x80) << b;
    }
  }
}

}  // namespace
