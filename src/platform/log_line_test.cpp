/*
 * Checks escaping and quoting on tables of input and expected text, then whole lines at and over
 * the size limit. The cutting test splits each line with Fields, looks for the cut mark with
 * EndsWith, and takes LogArguments' uncut text as the measure of what ARGS may keep. A fixed time,
 * PID and mode keep the rest of the line the same length throughout.
 */
#include "platform/log_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct EscapeCase {
  const char* label;
  std::string bytes;
  std::string escaped;
};

TEST(LogLineTest, EscapesEachByteInOneForm) {
  // The length 8 in the second case keeps the NUL, where a plain literal would end after "a". Of
  // the cut character E2 82 the byte E2 stays, while 82 lies in 128 to 159 and is escaped.
  const EscapeCase cases[] = {
      {"plain", "quote.txt", "quote.txt"},
      {"control bytes", std::string("a\0b\tc\nd\x1b", 8), "a\\x00b\\x09c\\x0Ad\\x1B"},
      {"DEL", "\x7f", "\\x7F"},
      {"backslash", "C:\\BBS", "C:\\\\BBS"},
      {"an escape spelt out", "\\x41", "\\\\x41"},
      {"bytes 128 to 159 alone", "\x80\x9b\x9f", "\\x80\\x9B\\x9F"},
      {"a UTF-8 C1 control", "\xC2\x85", "\\xC2\\x85"},
      {"UTF-8 letters stay", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
      {"code page 437 letters stay", "\xA0\xE1\xFF", "\xA0\xE1\xFF"},
      {"a cut UTF-8 character", "\xE2\x82", "\xE2\\x82"},
      {"an overlong form", "\xC0\x80", "\xC0\\x80"},
      {"a surrogate", "\xED\xA0\x80", "\xED\xA0\\x80"},
      {"blank and quote outside ARGS", "a \"b\"", "a \"b\""},
  };
  for (const EscapeCase& c : cases) EXPECT_EQ(LogEscaped(c.bytes), c.escaped) << c.label;
}

TEST(LogLineTest, ParametersThatCouldRunTogetherAreQuoted) {
  // No parameters and one empty parameter must stay distinct: nothing against two quotes. A tab
  // brings quotes although it is written as "\x09"; a newline does not.
  struct Case {
    std::vector<std::string> params;
    std::string args;
  } cases[] = {
      {{}, ""},
      {{""}, "\"\""},
      {{"a", "b"}, "a b"},
      {{"a b"}, "\"a b\""},
      {{"a\tb"}, "\"a\\x09b\""},
      {{"say \"hi\""}, "\"say \\x22hi\\x22\""},
      {{"\"", ""}, "\"\\x22\" \"\""},
      {{"a\nb"}, "a\\x0Ab"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogArguments(c.params), c.args) << c.args;
}

// The fields of a line, split at its tabs.
std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1) {
    fields.push_back(line.substr(start, tab - start));
  }
  // What follows the last tab is a field too, even when empty, so five tabs give six fields.
  fields.push_back(line.substr(start));
  return fields;
}

bool EndsWith(const std::string& text, std::string_view tail) {
  // The sizes are unsigned: without the first test a text shorter than tail would wrap the
  // subtraction round.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

constexpr char kTime[] = "2026-12-22T21:05:09+01:00";

TEST(LogLineTest, LongFieldsAreCutToFitTheLine) {
  const std::string euro = "\xE2\x82\xAC";
  struct Case {
    const char* label;
    std::vector<std::string> params;
    std::string reason;
    bool argsCut, reasonCut;
    std::string unit;  // what the cut ARGS end with before the mark
  } cases[] = {
      {"long parameter", {"msg.txt", std::string(6000, 'a')}, "quote written", true, false, "a"},
      {"long reason", {"msg.txt"}, "bad option: --from=" + std::string(6000, 'x'), false, true, ""},
      {"both long", {std::string(5000, 'a')}, std::string(5000, 'r'), true, true, "a"},
      {"escapes are not split", {std::string(3000, '\x01')}, "quote written", true, false, "\\x01"},
      {"characters are not split",
       {"x" +
        [&] {
          std::string s;
          for (int i = 0; i < 2000; ++i) s += euro;
          return s;
        }()},
       "quote written",
       true,
       false,
       euro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string line = ComposeLogLine(kTime, 4711, "quote", c.params, 2, c.reason);
    EXPECT_LE(line.size(), kMaxLogLineBytes);
    ASSERT_EQ(line.back(), '\n');
    // The LF goes before the split, or it would end REASON and hide the mark from EndsWith.
    line.pop_back();
    std::vector<std::string> fields = Fields(line);
    // An ASSERT because the indexes up to 5 below would run past a shorter list.
    ASSERT_EQ(fields.size(), 6u);
    EXPECT_EQ(fields[0], kTime);
    EXPECT_EQ(fields[4], "2");
    EXPECT_EQ(EndsWith(fields[3], kLogCutMark), c.argsCut);
    EXPECT_EQ(EndsWith(fields[5], kLogCutMark), c.reasonCut);
    if (!c.argsCut) {
      EXPECT_EQ(fields[3], LogArguments(c.params));
    }
    if (!c.reasonCut) {
      EXPECT_EQ(fields[5], c.reason);
    }
    if (c.argsCut) {
      std::string kept = fields[3].substr(0, fields[3].size() - kLogCutMark.size());
      // A cut inside "\x01" or inside the three bytes of a euro sign would leave a different tail.
      EXPECT_TRUE(EndsWith(kept, c.unit));
      EXPECT_EQ(LogArguments(c.params).compare(0, kept.size(), kept), 0);
    }
    // Two long fields share the room.
    if (c.argsCut && c.reasonCut) {
      // The other fields, the tabs and the LF take 41 bytes here, which leaves 4055, about 2027
      // for each long field; the bound is 2048 - 40 = 2008.
      EXPECT_GE(fields[3].size(), kMaxLogLineBytes / 2 - 40);
      EXPECT_GE(fields[5].size(), kMaxLogLineBytes / 2 - 40);
    }
  }
}

TEST(LogLineTest, ALineThatFitsExactlyIsWhole) {
  std::string line = ComposeLogLine(kTime, 4711, "quote", {"a"}, 0, "quote written");
  // With "a" alone the line has 55 bytes, so spare is 4041. Each "b" adds exactly one byte, being
  // neither escaped nor quoted.
  std::size_t spare = kMaxLogLineBytes - line.size();
  std::string exact = ComposeLogLine(kTime, 4711, "quote", {"a" + std::string(spare, 'b')}, 0, "quote written");
  EXPECT_EQ(exact.size(), kMaxLogLineBytes);
  EXPECT_EQ(exact.find(kLogCutMark), std::string::npos);
  // One "b" more would make 4097 bytes, so the mark must appear.
  std::string over = ComposeLogLine(kTime, 4711, "quote", {"a" + std::string(spare + 1, 'b')}, 0, "quote written");
  EXPECT_LE(over.size(), kMaxLogLineBytes);
  EXPECT_NE(over.find(kLogCutMark), std::string::npos);
}

}  // namespace
