/*
 * Checks the settings lines from both sides: what reading stores in the configuration, and what
 * the check report says about the same kinds of line. The reading tests append settings to a fixed
 * seven-line file, read it from memory into the shared TestConfiguration() and compare its fields,
 * which is why they reset it first. The report tests pass the bytes to CheckConfigReport and
 * compare its text line by line, together with the exit code. Between them they pin down which
 * line counts when a key is given twice and what a bad line leaves unchanged.
 */
#include "config/config_settings.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "config/check_config.h"
#include "config/config.h"
#include "config/test_settings.h"
#include "platform/files.h"

namespace {

const std::string kBothStyles = "4701\r\nSig\r\nH\r\nF\r\nBag\r\nH2\r\nF2\r\n";

// One settings text with the prefix and width that each custom style must have after it is read.
struct SettingsCase {
  const char* label;
  std::string settings;  // the lines after line 7
  // nullopt means that no usable prefix line was found; an empty string means that a prefix was
  // given and is empty. The two must not be mixed up.
  std::optional<std::string> prefixA, prefixB;
  // 79 is the width that a style has when no usable width line sets another.
  int widthA, widthB;
};

// Shows a failed case by its label instead of a dump of its fields.
void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.label; }

class SettingsTableTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTableTest, ReadsPrefixAndWidth) {
  const SettingsCase& c = GetParam();
  // The cases share one configuration within a process. Without the reset a width or prefix from
  // the case before could stay in it and be taken for the result of this one.
  ResetTestConfiguration();
  // Goes through the same reader as a file would, so line ends and Ctrl-Z are handled as in a real
  // configuration.
  TextReader reader = TextReaderOnBytes(kBothStyles + c.settings, FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  // Comparing optionals checks both whether a prefix is there and what it holds.
  EXPECT_EQ(TestConfiguration().styleA.prefix, c.prefixA);
  EXPECT_EQ(TestConfiguration().styleB.prefix, c.prefixB);
  EXPECT_EQ(TestConfiguration().styleA.width, c.widthA);
  EXPECT_EQ(TestConfiguration().styleB.width, c.widthB);
  EXPECT_EQ(TestConfiguration().styleA.headerLine, "H");  // lines 1 to 7 as ever
  EXPECT_EQ(TestConfiguration().styleB.footerLine, "F2");
}

using std::nullopt;

// In WidthBounds 19 and 256 are refused, so B keeps 79 and A takes the later 255. In
// BadWidthsIgnored " 40" fails for its blank, since only blanks around the key are taken off, and
// "0040" for its four digits. A lone LF does not end a line, so LineFeedInPrefixIsBad gets the
// value ">" plus LF and refuses it. LongPrefixIsBad sets 256 bytes against 255, and its last line
// counts without a line end. After the 1A byte nothing is read, so B.width=40 has no effect.
INSTANTIATE_TEST_SUITE_P(
    Lines, SettingsTableTest,
    testing::Values(
        SettingsCase{"None", "", nullopt, nullopt, 79, 79},
        SettingsCase{"ValueKeptExactly", "B.prefix= %i> \r\n", nullopt, " %i> ", 79, 79},
        SettingsCase{"BlanksAroundKeyAnyCase", "  a.PREFIX  =>\r\n b.Width =40\r\n", ">", nullopt, 79, 40},
        SettingsCase{"EmptyLinesSkipped", "\r\n\r\nA.width=20\r\n\r\n", nullopt, nullopt, 20, 79},
        SettingsCase{"LastOfTwoCounts", "B.prefix=1\r\nB.prefix=2\r\nB.width=30\r\nB.width=31\r\n", nullopt, "2", 79,
                     31},
        SettingsCase{"EmptyPrefixIsAPrefix", "A.prefix=\r\n", "", nullopt, 79, 79},
        SettingsCase{"WidthBounds", "A.width=19\r\nB.width=256\r\nA.width=255\r\n", nullopt, nullopt, 255, 79},
        SettingsCase{"BadWidthsIgnored", "A.width= 40\r\nA.width=4x\r\nA.width=\r\nB.width=-30\r\nB.width=0040\r\n",
                     nullopt, nullopt, 79, 79},
        SettingsCase{"UnknownKeysIgnored", "C.prefix=x\r\nA.prefixes=x\r\nprefix=x\r\nA prefix\r\n", nullopt, nullopt,
                     79, 79},
        SettingsCase{"LineFeedInPrefixIsBad", "A.prefix=>\n\r\n", nullopt, nullopt, 79, 79},
        SettingsCase{"LongPrefixIsBad", "A.prefix=" + std::string(256, 'x') + "\r\nB.prefix=" + std::string(255, 'y'),
                     nullopt, std::string(255, 'y'), 79, 79},
        SettingsCase{"CtrlZEndsTheSettings",
                     "A.width=30\r\n\x1A"
                     "B.width=40\r\n",
                     nullopt, nullopt, 30, 79}),
    [](const testing::TestParamInfo<SettingsCase>& p) { return std::string(p.param.label); });

// The key may have blanks around it and any case, but the value must be exactly one of the two
// words. A refused value leaves the classic rules in force, and of two good lines the second
// counts.
TEST(SettingsTest, ReflowRules) {
  const std::pair<std::string, Reflow> cases[] = {
      {"", Reflow::kClassic},
      {"reflow=paragraphs\r\n", Reflow::kParagraphs},
      {" REFLOW =paragraphs\r\n", Reflow::kParagraphs},
      {"reflow=paragraphs\r\nreflow=classic\r\n", Reflow::kClassic},
      {"reflow= paragraphs\r\n", Reflow::kClassic},  // the value is taken exactly
      {"reflow=PARAGRAPHS\r\n", Reflow::kClassic},
  };
  for (const auto& [settings, reflow] : cases) {
    // Needed in each round: a case that expects kClassic from a refused line would otherwise see
    // the kParagraphs of an earlier one.
    ResetTestConfiguration();
    TextReader reader = TextReaderOnBytes(kBothStyles + settings, FileRole::kConfiguration);
    ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
    // Prints the settings text on failure, because the loop gives its cases no names.
    EXPECT_EQ(TestConfiguration().reflow, reflow) << settings;
  }
  // Leaves the shared configuration at its defaults for the tests that run after this one.
  ResetTestConfiguration();
  EXPECT_EQ(TestConfiguration().reflow, Reflow::kClassic);
}

TEST(SettingsTest, OnlyAfterLineSeven) {
  ResetTestConfiguration();
  // Style A alone: the file ends before line 5, so nothing is a setting.
  TextReader reader = TextReaderOnBytes("4701\r\nSig\r\nH\r\nA.width=30\r\n", FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  EXPECT_EQ(TestConfiguration().styleA.footerLine, "A.width=30");
  EXPECT_EQ(TestConfiguration().styleA.width, 79);
}

TEST(SettingsTest, PrefixOfAnUndefinedStyleKeepsItOff) {
  ResetTestConfiguration();
  TextReader reader = TextReaderOnBytes("4701\r\nUNDEFINED\r\n\r\n\r\nBag\r\n\r\n\r\nA.prefix=> \r\nB.prefix=> ",
                                        FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  EXPECT_FALSE(IsCustomStyleDefined(TestConfiguration(), 'A'));
  EXPECT_FALSE(IsPrefixedStyle(TestConfiguration(), 'A'));
  EXPECT_TRUE(IsPrefixedStyle(TestConfiguration(), 'B'));
}

// A header or footer setting is stored apart from the header and footer lines, in an optional
// field of its own.
TEST(HeaderSettingsTest, ReadExactlyAndTheLastCounts) {
  ResetTestConfiguration();
  TextReader reader = TextReaderOnBytes(kBothStyles + "a.HEADER= On %d, %f wrote: \r\nB.footer=x\r\nB.footer=\r\n",
                                        FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  // The blanks at both ends are kept, and the placeholders are stored as typed; reading does not
  // fill them in.
  EXPECT_EQ(TestConfiguration().styleA.headerSetting, " On %d, %f wrote: ");
  // No line gave this setting, so the field has no value, which differs from the empty text in
  // styleB.footerSetting.
  EXPECT_EQ(TestConfiguration().styleA.footerSetting, std::nullopt);
  EXPECT_EQ(TestConfiguration().styleB.headerSetting, std::nullopt);
  // The second B.footer line is empty but good, so it replaces "x". An empty footer is a setting
  // like any other.
  EXPECT_EQ(TestConfiguration().styleB.footerSetting, "");
  EXPECT_EQ(TestConfiguration().styleA.headerLine, "H");  // kept: the run decides which one it writes
}

// The bad quote-depth line stands last on purpose of the check: the rule that the last line counts
// holds for good lines only, so the 3 must remain. These keys carry no style letter and set fields
// of the configuration itself.
TEST(GlobalSettingsTest, DepthAndSignatureAreRead) {
  ResetTestConfiguration();
  TextReader reader =
      TextReaderOnBytes(kBothStyles + "quote-depth=3\r\nsignature=drop\r\nquote-depth=x\r\n", FileRole::kConfiguration);
  ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  EXPECT_EQ(TestConfiguration().quoteDepth, 3);  // a bad value changes nothing
  EXPECT_TRUE(TestConfiguration().dropSignature);
}

// A whole configuration file and what the check must say of it. The exit code is 3 in the cases
// with an ignored line, a color that is no digit, unusable line ends or an unknown placeholder.
// Remarks alone leave it at 0, as with a name that is cut to 12 bytes or a width without a prefix.
struct ReportCase {
  const char* label;
  std::string bytes;
  std::vector<std::string> expected;  // lines of the report, the summary left out
  int exitCode;
};

// Keeps the control bytes of the case out of the test output by printing just its label.
void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.label; }

class CheckConfigTest : public testing::TestWithParam<ReportCase> {};

// Cuts the report at each LF and drops the last line, the summary, so the cases need not spell it
// out. It also checks the form of the report: it must end with LF and hold no CR, since bytes such
// as CR from the file are to be shown as "\x0D".
std::vector<std::string> ReportLines(const std::string& report) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  // from is the start of the line being cut. It is moved past the LF in the body, before the loop
  // looks for the next one.
  for (std::size_t at = report.find('\n'); at != std::string::npos; at = report.find('\n', from)) {
    lines.push_back(report.substr(from, at - from));
    from = at + 1;
  }
  // After the loop from stands just behind the last LF. For "a\nb" that is 2 while the size is 3,
  // so text without a closing LF is noticed. EXPECT_EQ is used because ASSERT_EQ cannot stand in a
  // function that returns a value.
  EXPECT_EQ(from, report.size()) << "the report ends with LF";
  EXPECT_EQ(report.find('\r'), std::string::npos);
  // pop_back on an empty vector is undefined, so a report without any LF is kept out.
  if (!lines.empty()) lines.pop_back();
  return lines;
}

TEST_P(CheckConfigTest, ReportsEachLine) {
  const ReportCase& c = GetParam();
  // Starts at a value that no case expects, so a call that leaves it unset fails the test.
  int exitCode = -1;
  std::string report = CheckConfigReport(c.bytes, TestConfigFile(), exitCode);
  // Compares the whole list, so a line too many fails as well as a missing one. A case has to list
  // every line of its report except the summary.
  EXPECT_EQ(ReportLines(report), c.expected) << report;
  EXPECT_EQ(exitCode, c.exitCode) << report;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CheckConfigTest,
    testing::Values(
        ReportCase{"ColorsAlone", "3602", {"line 1: colors: header \"3\", frame \"6\", text \"0\", tag \"2\""}, 0},
        ReportCase{"AllUnderstood",
                   kBothStyles + "\r\nB.prefix= %i> \r\nB.width=72\r\n",
                   {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"", "line 2: style A name \"Sig\"",
                    "line 3: style A header \"H\"", "line 4: style A footer \"F\"", "line 5: style B name \"Bag\"",
                    "line 6: style B header \"H2\"", "line 7: style B footer \"F2\"", "line 8: empty, skipped",
                    "line 9: style B prefix \" %i> \"", "line 10: style B width 72"},
                   0},
        ReportCase{
            "IgnoredLines",
            "4701\r\nUNDEFINED\r\n\x03"
            "3H\r\nF\r\nBag\r\n\r\n\r\nx=1\r\nA.width=9\r\nno\r\n"
            "A.prefix=>\r\nB.prefix=1\r\nB.prefix=2\r\n",
            {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"",
             "line 2: style A name \"UNDEFINED\" (the style stays off the menu)", "line 3: style A header \"\\x033H\"",
             "line 4: style A footer \"F\"", "line 5: style B name \"Bag\"", "line 6: style B header \"\"",
             "line 7: style B footer \"\"",
             "line 8: ignored: unknown key \"x\" (the keys are A.prefix, B.prefix, A.width, B.width, A.header, "
             "B.header, "
             "A.footer, B.footer, reflow, quote-depth and signature)",
             "line 9: ignored: bad value \"9\" for A.width (a whole number from 20 to 255)",
             "line 10: ignored: no \"=\" in \"no\"",
             "line 11: style A prefix \">\" (style A is undefined: this changes nothing)",
             "line 12: ignored: B.prefix is given again on line 13, which counts", "line 13: style B prefix \"2\""},
            3},
        ReportCase{"NulAsAColor",
                   std::string("36\0"
                               "2\r\n",
                               6),
                   {"line 1: colors: header \"3\", frame \"6\", text \"\\x00\", tag \"2\"",
                    "line 1: the text color \"\\x00\" is not a digit from 0 to 9"},
                   3},
        ReportCase{"ColorsThatAreNoDigits",
                   "x8 9\r\n",
                   {"line 1: colors: header \"x\", frame \"8\", text \" \", tag \"9\"",
                    "line 1: the header color \"x\" is not a digit from 0 to 9",
                    "line 1: the text color \" \" is not a digit from 0 to 9"},
                   3},
        ReportCase{"ShortLineOne",
                   "36\r\nSig\r\nH\r\n",
                   {"line 1: colors: header \"3\", frame \"6\", text \"\\x0D\", tag \"\\x0A\"",
                    "line 1: holds fewer than four bytes before its line end, so line ends are read as colors "
                    "and every later line is read one line late",
                    "line 2: skipped as the rest of line 1", "line 3: style A name \"H\""},
                   3},
        ReportCase{"LfLineEndsOnly",
                   "3602\nSig\nH\n",
                   {"line 1: colors: header \"3\", frame \"6\", text \"0\", tag \"2\"",
                    "CITEMAKR.CFG has LF line ends only, so lines 2 and on are not seen: convert it to CR LF line "
                    "ends"},
                   3},
        ReportCase{
            "LongNameAndWidthWithoutPrefix",
            "4701 note\r\nABCDEFGHIJKLMNOP\r\n\r\n\r\nUNDEFINED  \r\n\r\n\r\nA.width=60",
            {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"",
             "line 2: style A name \"ABCDEFGHIJKL\" (only its first 12 bytes are used)", "line 3: style A header \"\"",
             "line 4: style A footer \"\"", "line 5: style B name \"UNDEFINED  \" (the style stays off the menu)",
             "line 6: style B header \"\"", "line 7: style B footer \"\"",
             "line 8: style A width 60 (style A has no prefix: the width is used only with one)"},
            0},
        ReportCase{"Reflow",
                   kBothStyles + "Reflow =paragraphs\r\nreflow=Paragraphs\r\nreflow=classic\r\n",
                   {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"", "line 2: style A name \"Sig\"",
                    "line 3: style A header \"H\"", "line 4: style A footer \"F\"", "line 5: style B name \"Bag\"",
                    "line 6: style B header \"H2\"", "line 7: style B footer \"F2\"",
                    "line 8: ignored: reflow is given again on line 10, which counts",
                    "line 9: ignored: bad value \"Paragraphs\" for reflow (classic or paragraphs)",
                    "line 10: classic re-flow in styles 1 to 8 and the custom styles without a prefix (--reflow on "
                    "the command line comes first)"},
                   3},
        ReportCase{"HeaderAndFooter",
                   kBothStyles + "A.header= -=> Quoting %f to %t <=-\r\nB.footer=%% %F %d %i\r\n",
                   {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"", "line 2: style A name \"Sig\"",
                    "line 3: style A header \"H\"", "line 4: style A footer \"F\"", "line 5: style B name \"Bag\"",
                    "line 6: style B header \"H2\"", "line 7: style B footer \"F2\"",
                    "line 8: style A header \" -=> Quoting %f to %t <=-\" in place of line 3",
                    "line 9: style B footer \"%% %F %d %i\" in place of line 7"},
                   0},
        ReportCase{"HeaderProblems",
                   "4701\r\nSig\r\n\r\n\r\nUNDEFINED\r\n\r\n\r\nA.footer=%F %x%f\r\n"
                   "A.header=100%\r\nB.header=%i\r\nA.header=" +
                       std::string(256, 'x') + "\r\nA.footer=%f\r\n",
                   {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"", "line 2: style A name \"Sig\"",
                    "line 3: style A header \"\"", "line 4: style A footer \"\"",
                    "line 5: style B name \"UNDEFINED\" (the style stays off the menu)", "line 6: style B header \"\"",
                    "line 7: style B footer \"\"", "line 8: ignored: A.footer is given again on line 12, which counts",
                    "line 9: style A header \"100%\" in place of line 3 (\"%\" is no placeholder and is written as "
                    "typed: the placeholders are %f %F %t %d %i and %%)",
                    "line 10: style B header \"%i\" in place of line 6 (style B is undefined: this changes nothing)",
                    "line 11: ignored: bad value \"" + std::string(256, 'x') +
                        "\" for A.header (a header of at "
                        "most 255 bytes)",
                    "line 12: style A footer \"%f\" in place of line 4"},
                   3},
        ReportCase{"DepthAndSignature",
                   kBothStyles + "quote-depth=2\r\nQuote-Depth = 0\r\nsignature=drop\r\nSIGNATURE=strip\r\n"
                                 "quote-depth=10\r\nsignature=keep\r\n",
                   {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"", "line 2: style A name \"Sig\"",
                    "line 3: style A header \"H\"", "line 4: style A footer \"F\"", "line 5: style B name \"Bag\"",
                    "line 6: style B header \"H2\"", "line 7: style B footer \"F2\"",
                    "line 8: lines quoted 2 or more levels deep left out, in every style (--quote-depth on the "
                    "command line comes first)",
                    "line 9: ignored: bad value \" 0\" for quote-depth (a number from 1 to 9)",
                    "line 10: ignored: signature is given again on line 13, which counts",
                    "line 11: ignored: bad value \"strip\" for signature (keep or drop)",
                    "line 12: ignored: bad value \"10\" for quote-depth (a number from 1 to 9)",
                    "line 13: the sender's signature and tagline quoted (--signature on the command line comes "
                    "first)"},
                   3},
        ReportCase{"UnknownPlaceholder",
                   kBothStyles + "B.header=%F %x%f\r\n",
                   {"line 1: colors: header \"4\", frame \"7\", text \"0\", tag \"1\"", "line 2: style A name \"Sig\"",
                    "line 3: style A header \"H\"", "line 4: style A footer \"F\"", "line 5: style B name \"Bag\"",
                    "line 6: style B header \"H2\"", "line 7: style B footer \"F2\"",
                    "line 8: style B header \"%F %x%f\" in place of line 6 (\"%x\" is no placeholder and is "
                    "written as typed: the placeholders are %f %F %t %d %i and %%)"},
                   3}),
    [](const testing::TestParamInfo<ReportCase>& p) { return std::string(p.param.label); });

}  // namespace
