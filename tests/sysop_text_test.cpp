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

#include "support/run_program.h"

namespace {

// A plain reading of the terminal's rule, held against the output whole:
// the first thing in text that could act on a terminal or turn a line
// around, or "" when there is none. Every byte must be part of a
// well-formed UTF-8 character (ASCII included).
std::string RawControlIn(const std::string& text) {
  auto in = [](unsigned v, unsigned lo, unsigned hi) { return v >= lo && v <= hi; };
  for (std::size_t at = 0; at < text.size();) {
    auto b = [&](std::size_t i) { return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u; };
    unsigned c0 = b(0), c1 = b(1), c2 = b(2), c3 = b(3);
    std::size_t length = 0;
    char32_t c = 0;
    if (c0 < 0x80) {
      length = 1, c = c0;
    } else if (in(c0, 0xC2, 0xDF) && in(c1, 0x80, 0xBF)) {
      length = 2, c = ((c0 & 0x1F) << 6) | (c1 & 0x3F);
    } else if (((c0 == 0xE0 && in(c1, 0xA0, 0xBF)) || (in(c0, 0xE1, 0xEC) && in(c1, 0x80, 0xBF)) ||
                (c0 == 0xED && in(c1, 0x80, 0x9F)) || (in(c0, 0xEE, 0xEF) && in(c1, 0x80, 0xBF))) &&
               in(c2, 0x80, 0xBF)) {
      length = 3, c = ((c0 & 0x0F) << 12) | ((c1 & 0x3F) << 6) | (c2 & 0x3F);
    } else if (((c0 == 0xF0 && in(c1, 0x90, 0xBF)) || (in(c0, 0xF1, 0xF3) && in(c1, 0x80, 0xBF)) ||
                (c0 == 0xF4 && in(c1, 0x80, 0x8F))) &&
               in(c2, 0x80, 0xBF) && in(c3, 0x80, 0xBF)) {
      length = 4, c = 0x10000;  // nothing above U+FFFF is escaped
    } else {
      return "byte " + std::to_string(c0) + " outside UTF-8 at " + std::to_string(at);
    }
    bool bidi = c == 0x061C || c == 0x200E || c == 0x200F || in(c, 0x202A, 0x202E) || in(c, 0x2066, 0x2069);
    if ((c < 32 && c != '\n') || in(c, 0x7F, 0x9F) || bidi || c == 0x2028 || c == 0x2029) {
      return "U+" + std::to_string(static_cast<unsigned long>(c)) + " raw at " + std::to_string(at);
    }
    at += length;
  }
  return "";
}

struct Hostile {
  const char* label;
  std::string bytes;
  const char* charset;    // the --charset the configuration is checked with
  std::string inConfig;   // as --check-config shows it
  std::string inWord;     // as an error line shows it (a word of the command line, read as UTF-8)
};

const Hostile kTexts[] = {
    {"plain ASCII stays", "Mail Bag", "--charset=cp437", "Mail Bag", "Mail Bag"},
    {"plain UTF-8 stays", "J\xC3\xB6rg \xE6\xBC\xA2\xE5\xAD\x97", "--charset=utf-8",
     "J\xC3\xB6rg \xE6\xBC\xA2\xE5\xAD\x97", "J\xC3\xB6rg \xE6\xBC\xA2\xE5\xAD\x97"},
    {"C0 controls", "a\x1b[2Jb\x01", "--charset=cp437", "a\\x1B[2Jb\\x01", "a\\x1B[2Jb\\x01"},
    {"DEL", "x\x7f", "--charset=cp437", "x\\x7F", "x\\x7F"},
    // Letters there: é t É ¢ ¥.
    {"bytes 128 to 159 in code page 437", "\x82t\x90\x9b\x9d", "--charset=cp437",
     "\xC3\xA9t\xC3\x89\xC2\xA2\xC2\xA5", "\\x82t\\x90\\x9B\\x9D"},
    // Not UTF-8 as a whole (C4 9B alone would be U+011B): ┌─¢┐.
    {"a line read as code page 437", "\xDA\xC4\x9B\xBF", "--charset=utf-8",
     "\xE2\x94\x8C\xE2\x94\x80\xC2\xA2\xE2\x94\x90", "\\xDA\xC4\x9B\\xBF"},
    {"UTF-8 C1 controls", "a\xC2\x9B" "31m\xC2\x9D" "b", "--charset=utf-8", "a\\xC2\\x9B31m\\xC2\\x9Db",
     "a\\xC2\\x9B31m\\xC2\\x9Db"},
    {"right-to-left override", "\xE2\x80\xAE" "cod.exe", "--charset=utf-8", "\\xE2\\x80\\xAEcod.exe",
     "\\xE2\\x80\\xAEcod.exe"},
    {"line separator", "a\xE2\x80\xA8" "b", "--charset=utf-8", "a\\xE2\\x80\\xA8b", "a\\xE2\\x80\\xA8b"},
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
                                             "\r\nBag\r\nH\r\nF\r\nB.prefix=" + t.bytes + "\r\n" + t.bytes +
                                             "=1\r\n" + t.bytes + "\r\n");
  RunResult r = RunIn(dir, {"--check-config", t.charset});
  EXPECT_EQ(r.exitCode, 3) << r.output;
  EXPECT_EQ(RawControlIn(r.output), "") << r.output;
  const std::string shown = "\"" + t.inConfig + "\"";
  for (const std::string& line : {"line 2: style A name " + shown + "\n", "line 3: style A header " + shown + "\n",
                                  "line 4: style A footer " + shown + "\n", "line 8: style B prefix " + shown + "\n",
                                  "line 9: ignored: unknown key " + shown + " (", "line 10: ignored: no \"=\" in " +
                                  shown + "\n"}) {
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
      {{"--threads=" + t.bytes}, "citemakr: bad value \"" + shown + "\" for --threads; valid values: a number from 1",
       true},
      {{"--from=" + t.bytes + "\a"}, "citemakr: bad value \"" + shown + "\\x07\" for --from; valid values: a name",
       true},
      {{"--" + t.bytes + "=1", "msg", "quote"}, "citemakr: unknown option --" + shown + "; the options are --colors",
       true},
      {{"--check-config", "--config=" + t.bytes}, shown + ": not found, so the defaults are used\n", false},
      // Check mode on a quote of that name, which the log must not be.
      {{"--log=" + t.bytes, t.bytes, "/C"}, "citemakr: --log=" + shown + " names a file the run uses (" + shown + ")",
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
    EXPECT_EQ(RawControlIn(errors), "") << errors;
    EXPECT_EQ(RawControlIn(r.output), "") << r.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, SysopTextTest, testing::ValuesIn(kTexts), NameOf);

}  // namespace
