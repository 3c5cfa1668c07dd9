/*
 * Checks the escaped form of bytes for its two readers, the terminal and the log. One table gives
 * each input with both expected results, so the places where the two forms differ stand side by
 * side. A sweep over many byte pairs then confirms that escaped terminal text has nothing left to
 * escape, and a last test covers the double quote, which is escaped only on request.
 */
#include "platform/escaped_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/log_line.h"

namespace {

struct EscapeCase {
  const char* label;
  std::string bytes;
  std::string terminal;  // TerminalEscaped
  std::string log;       // LogEscaped: the same rule, a backslash doubled, code page 437 letters kept
};

// In malformed UTF-8 the terminal form escapes each byte from 128 up, the log form only 128 to
// 159: a cut E2 80 becomes \xE2\x80 for the terminal, while the log keeps E2 and escapes 80. The
// C0 row passes its length, 13, because the text holds a zero byte that would otherwise end it.
// Literals are split where the next letter or digit would be read as part of the hex escape.
const EscapeCase kCases[] = {
    {"plain text is as it was", "Mail Bag >>> 3", "Mail Bag >>> 3", "Mail Bag >>> 3"},
    {"UTF-8 letters, CJK and emoji stay", "Jörg 漢字 \xF0\x9F\x91\x8D\xE2\x80\x8D",
     "Jörg 漢字 \xF0\x9F\x91\x8D\xE2\x80\x8D", "Jörg 漢字 \xF0\x9F\x91\x8D\xE2\x80\x8D"},
    {"C0 controls", std::string("a\0b\tc\nd\re\x1b[2J", 13), "a\\x00b\\x09c\\x0Ad\\x0De\\x1B[2J",
     "a\\x00b\\x09c\\x0Ad\\x0De\\x1B[2J"},
    {"DEL", "x\x7fy", "x\\x7Fy", "x\\x7Fy"},
    {"8-bit C1 bytes",
     "\x80\x9b"
     "1m\x9d",
     "\\x80\\x9B1m\\x9D", "\\x80\\x9B1m\\x9D"},
    {"UTF-8 C1 controls: both bytes",
     "a\xC2\x9B"
     "31m\xC2\x9D"
     "0;t\xC2\x85",
     "a\\xC2\\x9B31m\\xC2\\x9D0;t\\xC2\\x85", "a\\xC2\\x9B31m\\xC2\\x9D0;t\\xC2\\x85"},
    {"the last letters before and after C1", "\xC2\xA0\xC3\x80", "\xC2\xA0\xC3\x80", "\xC2\xA0\xC3\x80"},
    {"right-to-left override",
     "abc\xE2\x80\xAE"
     "fdp.exe",
     "abc\\xE2\\x80\\xAEfdp.exe", "abc\\xE2\\x80\\xAEfdp.exe"},
    {"every bidi control",
     "\xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAC\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9"
     "\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C",
     "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8"
     "\\xE2\\x81\\xA9\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xD8\\x9C",
     "\\xE2\\x80\\xAA\\xE2\\x80\\xAB\\xE2\\x80\\xAC\\xE2\\x80\\xAD\\xE2\\x81\\xA6\\xE2\\x81\\xA7\\xE2\\x81\\xA8"
     "\\xE2\\x81\\xA9\\xE2\\x80\\x8E\\xE2\\x80\\x8F\\xD8\\x9C"},
    {"their neighbours stay", "\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B",
     "\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B",
     "\xE2\x80\x8D\xE2\x80\xA7\xE2\x80\xAF\xE2\x81\xA5\xE2\x81\xAA\xD8\x9B"},
    {"line and paragraph separators",
     "a\xE2\x80\xA8"
     "b\xE2\x80\xA9",
     "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9", "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9"},
    {"code page 437 letters alone", "J\x94rg \xC4\xC4", "J\\x94rg \\xC4\\xC4", "J\\x94rg \xC4\xC4"},
    {"a cut character", "ab\xE2\x80", "ab\\xE2\\x80", "ab\xE2\\x80"},
    {"a cut character before a letter",
     "\xC3"
     "A",
     "\\xC3A",
     "\xC3"
     "A"},
    {"an overlong form", "\xC0\xAF\xE0\x80\xAF", "\\xC0\\xAF\\xE0\\x80\\xAF", "\xC0\xAF\xE0\\x80\xAF"},
    {"a surrogate", "\xED\xA0\x80", "\\xED\\xA0\\x80", "\xED\xA0\\x80"},
    {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\xF4\\x90\\x80\\x80"},
    {"a backslash", "C:\\BBS\\x41", "C:\\BBS\\x41", "C:\\\\BBS\\\\x41"},
};

TEST(EscapedTextTest, OneRuleForTheTerminalAndTheLog) {
  for (const EscapeCase& c : kCases) {
    EXPECT_EQ(TerminalEscaped(c.bytes), c.terminal) << c.label;
    EXPECT_EQ(LogEscaped(c.bytes), c.log) << c.label;
  }
}

// Whatever the bytes, the terminal's form is valid UTF-8 holding no byte
// below 32, no DEL and none of the characters escaped.
TEST(EscapedTextTest, EveryByteAndPairReachesTheTerminalHarmless) {
  std::string all;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; b += 7) {
      all += static_cast<char>(a);
      all += static_cast<char>(b);
      // These two bytes open a three-byte character that the next pair may complete: when that
      // pair starts with AE the result is U+202E, which must be escaped. They also cut short a
      // lead byte in b.
      all += "\xE2\x80";
    }
  }
  std::string shown = TerminalEscaped(all);
  std::string unit;
  for (std::size_t at = 0; at < shown.size();) {
    std::size_t taken = NextEscapedUnit(shown, at, EscapeForm::kTerminal, false, unit);
    // Escaping the result a second time must change nothing. This works for the terminal form
    // because it leaves backslashes alone, so an earlier \x1B passes as four plain characters; the
    // log form would double the backslash.
    ASSERT_EQ(unit, shown.substr(at, taken)) << "at " << at << ": something left to escape";
    at += taken;
  }
}

TEST(EscapedTextTest, QuotedParametersEscapeTheirQuotes) {
  std::string unit;
  EXPECT_EQ(NextEscapedUnit("\"", 0, EscapeForm::kLog, true, unit), 1u);
  EXPECT_EQ(unit, "\\x22");
  // Without quoted the same byte passes unchanged; unit can be reused because each call clears it
  // first.
  NextEscapedUnit("\"", 0, EscapeForm::kLog, false, unit);
  EXPECT_EQ(unit, "\"");
}

}  // namespace
