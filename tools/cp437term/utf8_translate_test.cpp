// The code page 437 to UTF-8 translation of the child's output.
#include "utf8_translate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Feeds code page 437 bytes to TranslateToUtf8 and compares the result with the expected UTF-8.
// Each call of this helper starts a fresh translator and passes it the chunks in order, so escape
// state carries between chunks but not between cases. A table covers chosen inputs, and a loop
// checks the form of the output for bytes 128 to 255.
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

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class TranslateTable : public ::testing::TestWithParam<Case> {};

TEST_P(TranslateTable, GivesUtf8) {
  const Case& c = GetParam();
  EXPECT_EQ(Translate(c.chunks), c.utf8) << c.name;
}

// A hex escape takes in all hex digits after it, so "\x1B" and "7" stay separate literals; joined,
// they would be read as one number.
const Case kCases[] = {
    {"Ascii", {"Hello, world ~"}, "Hello, world ~"},
    {"BoxCornersAndRules", {"\xDA\xC4\xBF\xB3\xC0\xD9"}, "┌─┐│└┘"},
    {"ShadesAndBlocks", {"\xB0\xB1\xB2\xDB\xDC\xDF\xFE"}, "░▒▓█▄▀■"},
    {"AccentsAndGreek", {"\x81\x84\xE1\xE3"}, "üäßπ"},
    {"Bytes127And255", {"\x7F\xFF"}, "⌂\u00A0"},
    {"BbsMarksShowAsGlyphs",
     {"a\x01"
      "b\x03"
      "4c"},
     "a☺b♥4c"},
    {"Arrows30And31", {"\x1E\x1F"}, "▲▼"},
    {"OtherControlsBecomeGlyphs", {"\x02\x0B\x0C\x0E\x1A\x1C"}, "☻♂♀♫→∟"},
    {"TerminalControlsPass", {"a\r\nb\x08\x07\tc"}, "a\r\nb\x08\x07\tc"},
    {"ColorSequenceUntouched", {"\x1B[0;1;30;47m\xDA"}, "\x1B[0;1;30;47m┌"},
    {"CursorMovesUntouched", {"\x1B[19;46H\x1B[20C\x1B[B\x1B[K"}, "\x1B[19;46H\x1B[20C\x1B[B\x1B[K"},
    {"ClearingTheScreenAlsoHomesTheCursor", {"a\x1B[2Jb"}, "a\x1B[2J\x1B[Hb"},
    {"ClearSplitAcrossReadsHomesToo", {"\x1B[", "2", "J"}, "\x1B[2J\x1B[H"},
    {"OtherErasesDoNotHome", {"\x1B[J\x1B[1J\x1B[22J"}, "\x1B[J\x1B[1J\x1B[22J"},
    {"LettersEndingASequenceAreNotText", {"\x1B[5mX"}, "\x1B[5mX"},
    {"SequenceSplitAcrossReads", {"\x1B", "[1;3", "7m\xC4"}, "\x1B[1;37m─"},
    {"EscapeAtTheEndOfOneRead", {"\xC4\x1B", "[K\xC4"}, "─\x1B[K─"},
    {"TwoByteEscape",
     {"\x1B"
      "7\xC4"},
     "\x1B"
     "7─"},
    {"EscapeBeforeAHighByte", {"\x1B\xC4"}, "\x1B─"},
    {"EscapeRestartsInsideASequence", {"\x1B[1\x1B[2J"}, "\x1B[1\x1B[2J\x1B[H"},
    {"HighByteEndsABrokenSequence",
     {"\x1B[1\xDB"
      "a"},
     "\x1B[1█a"},
    {"ControlInsideASequenceIsNotAGlyph", {"\x1B[1\x01m"}, "\x1B[1\x01m"},
    {"TextAfterAFinishedSequenceIsConverted", {"\x1B[m\x01"}, "\x1B[m☺"},
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, TranslateTable, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return std::string(p.param.name); });

TEST(Translate, EveryHighByteGivesOneWellFormedCharacter) {
  for (int b = 128; b < 256; ++b) {
    std::string out = Translate({std::string(1, static_cast<char>(b))});
    ASSERT_GE(out.size(), 2u) << b;
    // The top two bits tell the bytes apart: 11 leads a character, 10 continues it. Byte 0x80
    // gives C3 87, where C3 masks to C0 and 87 to 80.
    EXPECT_EQ(static_cast<unsigned char>(out[0]) & 0xC0, 0xC0) << b;
    for (std::size_t i = 1; i < out.size(); ++i) {
      EXPECT_EQ(static_cast<unsigned char>(out[i]) & 0xC0, 0x80) << b;
    }
  }
}

}  // namespace
