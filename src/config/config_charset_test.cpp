// With --charset=utf-8 each line of CITEMAKR.CFG is read in one charset,
// whole, and --check-config says which.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "config/check_config.h"
#include "config/config.h"
#include "config/config_testing.h"
#include "config/test_settings.h"
#include "options/program_options.h"
#include "platform/files.h"

namespace {

// These tests expect UTF-8 to be the charset in TestOptions() when their body starts; one that
// wants code page 437 sets it itself.
class ConfigCharsetTest : public Utf8ConfigTest {
 protected:
  // Fills the shared TestConfiguration() from bytes in memory, with the charset that TestOptions()
  // holds at the time of the call.
  static void Read(const std::string& bytes) {
    TextReader reader = TextReaderOnBytes(bytes, FileRole::kConfiguration);
    ReadConfigurationFrom(reader, TestOptions().charset, TestConfiguration());
  }
};

struct LineCase {
  const char* name;
  std::string header;  // style A's header line as it stands in the file
  std::string read;    // as it is read
  const char* report;  // what --check-config says of its charset, or nullptr
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// LineCase. A failure then shows the name and not the raw bytes.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// A hex escape takes in every hex digit after it, so "\x03" and "6" must stay separate literals.
// In the last case C3 BC C3 9F alone would be "üß", but the E9 at the end is no UTF-8, so the
// whole line turns to code page 437 and those bytes become "├╝├ƒ".
const LineCase kLineCases[] = {
    {"ascii",
     "\x03"
     "6-- quote --",
     "\x03"
     "6-- quote --",
     nullptr},
    {"utf8",
     "\x03"
     "6┌─ Grüße ─┐",
     "\x03"
     "6┌─ Grüße ─┐",
     "read as UTF-8"},
    // C4 BF (─┐) alone would be U+013F; the line around it is not UTF-8.
    {"cp437_frame_whose_corner_looks_like_utf8",
     "\x03"
     "6\xDA\xC4\xC4\xBF",
     "\x03"
     "6┌──┐",
     "read as code page 437"},
    {"cp437_even_where_a_part_is_valid_utf8",
     "Gr\xC3\xBC\xC3\x9F"
     "e \xE9",
     "Gr├╝├ƒe Θ", "read as code page 437"},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// beside the one the fixture already has.
class ConfigLineCharsetTest : public ConfigCharsetTest, public testing::WithParamInterface<LineCase> {};

TEST_P(ConfigLineCharsetTest, ReadsTheLineInOneCharsetAndSaysWhich) {
  const std::string file = "4701\r\nName\r\n" + GetParam().header + "\r\nFoot\r\nUNDEFINED\r\n\r\n\r\n";
  Read(file);
  EXPECT_EQ(TestConfiguration().styleA.headerLine, GetParam().read);
  int exitCode = -1;
  std::string report = CheckConfigReport(file, TestConfigFile(), exitCode);
  EXPECT_EQ(exitCode, 0) << report;
  std::size_t line3 = report.find("line 3: style A header");
  ASSERT_NE(line3, std::string::npos) << report;
  std::size_t line4 = report.find("line 4:");
  // An ASCII line reads the same in both charsets, so the report must not name one anywhere.
  if (GetParam().report == nullptr) {
    EXPECT_EQ(report.find("read as"), std::string::npos) << report;
  } else {
    // The closing LF in the search text makes sure that nothing follows the charset on its line.
    EXPECT_NE(report.find(std::string("line 3: ") + GetParam().report + "\n"), std::string::npos) << report;
    EXPECT_LT(report.find(GetParam().report), line4) << report;
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, ConfigLineCharsetTest, testing::ValuesIn(kLineCases),
                         [](const testing::TestParamInfo<LineCase>& c) { return std::string(c.param.name); });

TEST_F(ConfigCharsetTest, NameAndPrefixLinesTooAndCodePage437WithoutTheOption) {
  const std::string file =
      "4701\r\n\x9A"
      "bersicht\r\n-\r\n-\r\nMail\r\n-\r\n-\r\nB.prefix= %i\xAF \r\n";
  Read(file);
  EXPECT_EQ(TestConfiguration().styleA.name, "Übersicht" + std::string(8, ' '));
  EXPECT_EQ(*TestConfiguration().styleB.prefix, " %i» ");
  TestOptions().charset = Charset::kCp437;
  // Without this, values left from the UTF-8 reading could stand in for those of the second one.
  ResetTestConfiguration();
  Read(file);
  EXPECT_EQ(TestConfiguration().styleA.name,
            "\x9A"
            "bersicht" +
                std::string(8, ' '));
  EXPECT_EQ(*TestConfiguration().styleB.prefix, " %i\xAF ");
  int exitCode = -1;
  EXPECT_EQ(CheckConfigReport(file, TestConfigFile(), exitCode).find("read as"), std::string::npos);
}

// The report shows what the reading keeps: 12 columns of a UTF-8 name,
// which may be more bytes, and never half a character.
TEST_F(ConfigCharsetTest, TheReportShowsTheColumnsANameKeeps) {
  // The second name has seven characters of 3 bytes and 2 columns each, 14 columns in all, so six
  // are kept: 12 columns in 18 bytes. The third keeps "Übersicht 19", which is 9 + 1 + 2 columns.
  struct Case {
    std::string name;
    std::string shown;
  } cases[] = {
      {"J\xC3\xB6rg M\xC3\xBCller", "line 2: style A name \"J\xC3\xB6rg M\xC3\xBCller\"\n"},  // 13 bytes, 11 columns
      {"\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2",
       "line 2: style A name \"\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97\" "
       "(only its first 12 columns are used)\n"},
      {"\x9A"
       "bersicht 1993!",
       "line 2: style A name \"\xC3\x9C"
       "bersicht 19\" (only its first 12 columns are used)\n"},
  };
  for (const Case& c : cases) {
    int exitCode = -1;
    std::string report = CheckConfigReport("4701\r\n" + c.name + "\r\nH\r\nF\r\n", TestConfigFile(), exitCode);
    EXPECT_NE(report.find(c.shown), std::string::npos) << report;
    Read("4701\r\n" + c.name + "\r\nH\r\nF\r\n");
    std::size_t quoted = c.shown.find('"') + 1;
    // Takes the text between the quotes of the expected report line and asks that the stored name
    // begin with it; rfind from position 0 matches at the start only. The blanks that fill up the
    // name are left out of the comparison.
    EXPECT_EQ(TestConfiguration().styleA.name.rfind(c.shown.substr(quoted, c.shown.find('"', quoted) - quoted), 0), 0u)
        << TestConfiguration().styleA.name;
  }
}

}  // namespace
