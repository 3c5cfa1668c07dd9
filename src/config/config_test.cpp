/*
 * Feeds small configuration files held in memory to ReadConfigurationFrom and checks the colors,
 * names, header and footer lines that come out, then what IsCustomStyleDefined concludes from the
 * names. Both table-driven tests take one path: reset the configuration, wrap the case's bytes in
 * a TextReader, read into TestConfiguration() in place, compare. That configuration is a single
 * static object shared by the tests, so the reset has to come before the read. The last test turns
 * the order round, reading first and resetting after, to check the reset itself.
 */
#include "config/config.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "config/test_settings.h"
#include "platform/files.h"

namespace {

using namespace std::string_literals;

// One row of the table: a whole file and what must come out of it. The bytes are a std::string,
// not a C string, because one case holds a zero byte that would otherwise end it early. The label
// also becomes part of the test's name, so it must be unique and made of letters and digits.
struct ConfigCase {
  const char* label;
  std::string bytes;
  std::string colors;  // header, frame, text, tag
  // Names are expected padded with blanks to their full width, 17 for A and 13 for B; header and
  // footer lines are expected as read, without padding.
  std::string nameA, headerA, footerA;
  std::string nameB, headerB, footerB;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) { *os << c.label; }

// The braces build a string of exactly four chars, so a zero byte among the colors still counts
// and is compared like the others.
std::string Colors(const ColorSet& c) { return {c.headerColor, c.frameColor, c.textColor, c.tagColor}; }

const std::string kNoA = kUndefinedNameA;
const std::string kNoB = kUndefinedNameB;
// The reader hands out byte 26 once nothing is left and consumes nothing, so each color the file
// lacks is expected as this byte.
const std::string kEof = "\x1A";

class ConfigurationTableTest : public testing::TestWithParam<ConfigCase> {};

TEST_P(ConfigurationTableTest, ReadsColorsAndStyles) {
  const ConfigCase& c = GetParam();
  // Parts the file does not reach are expected to hold their defaults, so leftovers of an earlier
  // case would fail this one: "4701" alone must leave both names undefined.
  ResetTestConfiguration();
  TextReader reader = TextReaderOnBytes(c.bytes, FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  EXPECT_EQ(Colors(TestConfiguration().colors), c.colors);
  EXPECT_EQ(TestConfiguration().styleA.name, c.nameA);
  EXPECT_EQ(TestConfiguration().styleA.headerLine, c.headerA);
  EXPECT_EQ(TestConfiguration().styleA.footerLine, c.footerA);
  EXPECT_EQ(TestConfiguration().styleB.name, c.nameB);
  EXPECT_EQ(TestConfiguration().styleB.headerLine, c.headerB);
  EXPECT_EQ(TestConfiguration().styleB.footerLine, c.footerB);
  // Checks the widths apart from the table, so a row typed with the wrong number of blanks cannot
  // agree with an equally wrong result.
  EXPECT_EQ(TestConfiguration().styleA.name.size(), 17u);
  EXPECT_EQ(TestConfiguration().styleB.name.size(), 13u);
}

// A header line of 300 bytes must come back as its first 255; the other 45 are skipped, and the
// footer is still taken from the line after it.
const std::string k300x(300, 'x');
const std::string k255x(255, 'x');

INSTANTIATE_TEST_SUITE_P(
    Files, ConfigurationTableTest,
    testing::Values(
        ConfigCase{"DefaultDigitsAlone", "4701", "4701", kNoA, "", "", kNoB, "", ""},
        ConfigCase{"EmptyFile", "", kEof + kEof + kEof + kEof, kNoA, "", "", kNoB, "", ""},
        ConfigCase{"ShortFileFillsWithCtrlZ", "47", "47" + kEof + kEof, kNoA, "", "", kNoB, "", ""},
        ConfigCase{"CtrlZAmongColorsEndsFile",
                   "47\x1A"
                   "1\r\nName\r\n",
                   "47" + kEof + kEof, kNoA, "", "", kNoB, "", ""},
        // The end test comes before line 1's line end, so A gets a blank name.
        ConfigCase{"ColorsAndLineEndDefineBlankA", "3210\r\n", "3210", std::string(17, ' '), "", "", kNoB, "", ""},
        ConfigCase{"CtrlZRightAfterColors", "3210\x1A\r\nName\r\nH\r\nF\r\n", "3210", kNoA, "", "", kNoB, "", ""},
        ConfigCase{"OnlyStyleA", "4701\r\nBoxed\r\nHEAD\r\nFOOT\r\n", "4701", "Boxed            ", "HEAD", "FOOT", kNoB,
                   "", ""},
        ConfigCase{"BothStyles",
                   "1234\r\nBoxed\r\n\x03"
                   "7HEAD\r\nFOOT\r\nFancy\r\nH2\r\nF2\r\n",
                   "1234", "Boxed            ",
                   "\x03"
                   "7HEAD",
                   "FOOT", "Fancy        ", "H2", "F2"},
        ConfigCase{"LastLineWithoutLineEnd", "4701\r\nA\r\nH\r\nF\r\nB\r\nH2\r\nF2", "4701", "A                ", "H",
                   "F", "B            ", "H2", "F2"},
        ConfigCase{"FurtherLinesIgnored", "4701\r\nA\r\nH\r\nF\r\nB\r\nH2\r\nF2\r\nextra\r\nmore\r\n", "4701",
                   "A                ", "H", "F", "B            ", "H2", "F2"},
        ConfigCase{"FileEndsAfterNameB", "4701\r\nA\r\nH\r\nF\r\nB", "4701", "A                ", "H", "F",
                   "B            ", "", ""},
        ConfigCase{"LongNamesCutTo12", "4701\r\nABCDEFGHIJKLMNOP\r\nH\r\nF\r\n0123456789abcdef\r\n", "4701",
                   "ABCDEFGHIJKL     ", "H", "F", "0123456789ab ", "", ""},
        ConfigCase{"UpperCaseUndefinedStaysUndefined", "4701\r\nUNDEFINED\r\nH\r\nF\r\nUNDEFINED\r\nH2\r\n", "4701",
                   kNoA, "H", "F", kNoB, "H2", ""},
        ConfigCase{"LowerCaseUndefinedDefines", "4701\r\nundefined\r\n\r\n\r\nundefined\r\n", "4701",
                   "undefined        ", "", "", "undefined    ", "", ""},
        ConfigCase{"RestOfLineOneIgnored", "4701 colors of the board\r\nA\r\nH\r\nF\r\n", "4701", "A                ",
                   "H", "F", kNoB, "", ""},
        // Fewer than four bytes before the line end: CR and LF become colors
        // and every later line is read one line late.
        ConfigCase{"ShortLineOneReadsLate", "47\r\nName\r\nHEAD\r\nFOOT\r\n", "47\r\n", "HEAD             ", "FOOT", "",
                   kNoB, "", ""},
        ConfigCase{"LineOneWithLoneCr", "470\rName\rH\rF\r", "470\r", "H                ", "F", "", kNoB, "", ""},
        ConfigCase{"LoneCrEndsLines", "4701\rA\rH\rF\rB\rH2\rF2\r", "4701", "A                ", "H", "F",
                   "B            ", "H2", "F2"},
        ConfigCase{"LoneLfStaysInLine", "4701\r\nNa\nme\r\nH\nX\r\nF\r\n", "4701", "Na\nme            ", "H\nX", "F",
                   kNoB, "", ""},
        ConfigCase{"CtrlZEndsFileMidStyle",
                   "4701\r\nName\r\nHE\x1A"
                   "AD\r\nFOOT\r\nB\r\n",
                   "4701", "Name             ", "HE", "", kNoB, "", ""},
        ConfigCase{"HeaderCutTo255RestSkipped", "4701\r\nA\r\n" + k300x + "\r\nFOOT\r\n", "4701", "A                ",
                   k255x, "FOOT", kNoB, "", ""},
        ConfigCase{"AnyByteIsAColor",
                   "\xDB\x00"
                   "a\x7F\r\n"s,
                   "\xDB\x00"
                   "a\x7F"s,
                   std::string(17, ' '), "", "", kNoB, "", ""},
        ConfigCase{"EmptyNameLineDefinesBlankName", "4701\r\n\r\nH\r\nF\r\n\r\n", "4701", std::string(17, ' '), "H",
                   "F", std::string(13, ' '), "", ""}),
    [](const testing::TestParamInfo<ConfigCase>& p) { return std::string(p.param.label); });

struct DefinedCase {
  const char* label;
  const char* bytes;
  char key;
  bool defined;
};

void PrintTo(const DefinedCase& c, std::ostream* os) { *os << c.label; }

class CustomStyleDefinedTest : public testing::TestWithParam<DefinedCase> {};

// Goes through the reader instead of setting names directly, so the padding it adds is part of
// what the check sees.
TEST_P(CustomStyleDefinedTest, FollowsTheName) {
  const DefinedCase& c = GetParam();
  ResetTestConfiguration();
  TextReader reader = TextReaderOnBytes(c.bytes, FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  EXPECT_EQ(IsCustomStyleDefined(TestConfiguration(), c.key), c.defined) << c.bytes << " key " << c.key;
}

// The key works in either case, and a key other than A or B is expected to be undefined even when
// both styles have names. UNDEFINED typed with trailing blanks still counts as undefined. "Theirs"
// stands on the fifth line, the one that names B.
INSTANTIATE_TEST_SUITE_P(
    Keys, CustomStyleDefinedTest,
    testing::Values(DefinedCase{"ColorsOnlyNoA", "4701", 'A', false}, DefinedCase{"ColorsOnlyNoB", "4701", 'B', false},
                    DefinedCase{"NamedA", "4701\r\nMine\r\n\r\n\r\n", 'A', true},
                    DefinedCase{"NamedALowerCaseKey", "4701\r\nMine\r\n\r\n\r\n", 'a', true},
                    DefinedCase{"OnlyANoB", "4701\r\nMine\r\n\r\n\r\n", 'B', false},
                    DefinedCase{"UndefinedA", "4701\r\nUNDEFINED\r\n\r\n\r\nTheirs", 'A', false},
                    DefinedCase{"NamedBLowerCaseKey", "4701\r\nUNDEFINED\r\n\r\n\r\nTheirs", 'b', true},
                    DefinedCase{"UndefinedWithBlanksA", "4701\r\nUNDEFINED    \r\n\r\n\r\n", 'A', false},
                    DefinedCase{"UndefinedWithBlankB", "4701\r\nUNDEFINED\r\n\r\n\r\nUNDEFINED ", 'B', false},
                    DefinedCase{"OtherLetterKey", "4701\r\nMine\r\n\r\n\r\nTheirs", 'C', false},
                    DefinedCase{"DigitKey", "4701\r\nMine\r\n\r\n\r\nTheirs", '1', false}),
    [](const testing::TestParamInfo<DefinedCase>& p) { return std::string(p.param.label); });

TEST(ResetConfigurationTest, PutsDefaultsBack) {
  // Fills the colors and all six style strings with values unlike the defaults, so that each later
  // check would notice a part the reset left behind.
  TextReader reader = TextReaderOnBytes("1234\r\nA\r\nH\r\nF\r\nB\r\nH\r\nF\r\n", FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  ResetTestConfiguration();
  EXPECT_EQ(Colors(TestConfiguration().colors), "4701");
  // Spelled out rather than taken from the constants, which pins the text itself: nine letters and
  // 8 blanks here, 4 blanks for B.
  EXPECT_EQ(TestConfiguration().styleA.name, "UNDEFINED        ");
  EXPECT_EQ(TestConfiguration().styleB.name, "UNDEFINED    ");
  EXPECT_TRUE(TestConfiguration().styleA.headerLine.empty() && TestConfiguration().styleA.footerLine.empty());
  EXPECT_TRUE(TestConfiguration().styleB.headerLine.empty() && TestConfiguration().styleB.footerLine.empty());
  EXPECT_FALSE(IsCustomStyleDefined(TestConfiguration(), 'A'));
  EXPECT_FALSE(IsCustomStyleDefined(TestConfiguration(), 'B'));
}

}  // namespace
