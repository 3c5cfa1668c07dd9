// What the sysop's terminal is shown of bytes the program was given,
// through the real binary: a table of hostile texts in each place they can
// stand (the configuration's names, headers, footers and settings under
// --check-config, the --config name, the error line of a bad option, the
// --log warning). Nothing that acts on a terminal reaches standard output
// or standard error raw, code page 437 text reaches it as UTF-8, and text
// with nothing to escape is shown as it is.
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "support/raw_controls.h"
#include "support/run_program.h"

namespace {

// Valid UTF-8 with no control but the report's line ends.
std::string RawIn(const std::string& text) { return RawControlIn(text, "\n", true); }

struct Hostile {
  const char* label;
  std::string bytes;
  const char* charset;   // the --charset the configuration is checked with
  std::string inConfig;  // as --check-config shows it
  std::string inWord;    // as an error line shows it (a word of the command line, read as UTF-8)
};

const Hostile kTexts[] = {
    {"plain ASCII stays", "Mail Bag", "--charset=cp437", "Mail Bag", "Mail Bag"},
    {"plain UTF-8 stays", "J\xC3\xB6rg \xE6\xBC\xA2\xE5\xAD\x97", "--charset=utf-8",
     "J\xC3\xB6rg \xE6\xBC\xA2\xE5\xAD\x97", "J\xC3\xB6rg \xE6\xBC\xA2\xE5\xAD\x97"},
    {"C0 controls", "a\x1b[2Jb\x01", "--charset=cp437", "a\\x1B[2Jb\\x01", "a\\x1B[2Jb\\x01"},
    {"DEL", "x\x7f", "--charset=cp437", "x\\x7F", "x\\x7F"},
    // Letters there: é t É ¢ ¥.
    {"bytes 128 to 159 in code page 437", "\x82t\x90\x9b\x9d", "--charset=cp437", "\xC3\xA9t\xC3\x89\xC2\xA2\xC2\xA5",
     "\\x82t\\x90\\x9B\\x9D"},
    // Not UTF-8 as a whole (C4 9B alone would be U+011B): ┌─¢┐.
    {"a line read as code page 437", "\xDA\xC4\x9B\xBF", "--charset=utf-8",
     "\xE2\x94\x8C\xE2\x94\x80\xC2\xA2\xE2\x94\x90", "\\xDA\xC4\x9B\\xBF"},
    {"UTF-8 C1 controls",
     "a\xC2\x9B"
     "31m\xC2\x9D"
     "b",
     "--charset=utf-8", "a\\xC2\\x9B31m\\xC2\\x9Db", "a\\xC2\\x9B31m\\xC2\\x9Db"},
    {"right-to-left override",
     "\xE2\x80\xAE"
     "cod.exe",
     "--charset=utf-8", "\\xE2\\x80\\xAEcod.exe", "\\xE2\\x80\\xAEcod.exe"},
    {"line separator",
     "a\xE2\x80\xA8"
     "b",
     "--charset=utf-8", "a\\xE2\\x80\\xA8b", "a\\xE2\\x80\\xA8b"},
    // In the file, by the reading's rule, code page 437: J├rg.
    {"invalid UTF-8", "J\xC3rg", "--charset=utf-8", "J\xE2\x94\x9Crg", "J\\xC3rg"},
};

void PrintTo(const Hostile& t, std::ostream* os) { *os << t.label; }

class SysopTextTest : public testing::TestWithParam<Hostile> {};

std::string NameOf(const testing::TestParamInfo<Hostile>& info) {
  std::string name;
  for (const char* c = info.param.label; *c != 0; ++c) name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
  return name;
}

TEST_P(SysopTextTest, CheckConfigShowsEachPlaceEscaped) {
  const Hostile& t = GetParam();
  TempDir dir;
  WriteFileBytes(dir.At("CITEMAKR.CFG"), "3602\r\n" + t.bytes + "\r\n" + t.bytes + "\r\n" + t.bytes +
                                             "\r\nBag\r\nH\r\nF\r\nB.prefix=" + t.bytes + "\r\n" + t.bytes + "=1\r\n" +
                                             t.bytes + "\r\n");
  RunResult r = RunIn(dir, {"--check-config", t.charset});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_EQ(RawIn(r.output), "") << r.output;
  const std::string shown = "\"" + t.inConfig + "\"";
  for (const std::string& line :
       {"line 2: style A name " + shown + "\n", "line 3: style A header " + shown + "\n",
        "line 4: style A footer " + shown + "\n", "line 8: style B prefix " + shown + "\n",
        "line 9: ignored: unknown key " + shown + " (", "line 10: ignored: no \"=\" in " + shown + "\n"}) {
    EXPECT_NE(r.output.find(line), std::string::npos) << line << "\nin\n" << r.output;
  }
  // The report is UTF-8 already: a UTF-8 screen does not convert it again.
  EXPECT_EQ(RunIn(dir, {"--check-config", t.charset, "--screen-charset=utf-8"}).output, r.output);
}

TEST_P(SysopTextTest, ErrorLinesShowTheWordEscaped) {
  const Hostile& t = GetParam();
  TempDir dir;
  const std::string shown = t.inWord;
  struct Case {
    std::vector<std::string> args;
    std::string line;  // what standard error or standard output begins with
    bool onStandardError;
  } cases[] = {
      {{"--threads=" + t.bytes},
       "citemakr: bad value \"" + shown + "\" for --threads; valid values: a number from 1",
       true},
      {{"--from=" + t.bytes + "\a"},
       "citemakr: bad value \"" + shown + "\\x07\" for --from; valid values: a name",
       true},
      {{"--" + t.bytes + "=1", "msg", "quote"},
       "citemakr: unknown option --" + shown + "; the options are --colors",
       true},
      {{"--check-config", "--config=" + t.bytes}, shown + ": not found, so the defaults are used\n", false},
      // Check mode on a quote of that name, which the log must not be.
      {{"--log=" + t.bytes, t.bytes, "/C"},
       "citemakr: --log=" + shown + " names a file the run uses (" + shown + ")",
       true},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.args = c.args;
    options.args.push_back("--charset=utf-8");  // the words are read as UTF-8 whatever the texts' charset
    options.workDir = dir.path;
    options.stderrPath = dir.At("stderr.txt");
    RunResult r = RunCiteMaker(options);
    std::string errors = ReadFileBytes(dir.At("stderr.txt"));
    const std::string& got = c.onStandardError ? errors : r.output;
    EXPECT_EQ(got.rfind(c.line, 0), 0u) << c.line << "\ngot\n" << got;
    EXPECT_EQ(RawIn(errors), "") << errors;
    EXPECT_EQ(RawIn(r.output), "") << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, SysopTextTest, testing::ValuesIn(kTexts), NameOf);

}  // namespace
