/*
 * Checks the translation of byte 3 colour codes on bare strings, then on whole quotes made with a
 * dialect set in TestOptions. The string tests pass text through Translated and compare it with a
 * table, fixed strings or the slower PlainTranslation. The quote tests build the kHeart quote
 * first and expect the dialect's quote to equal it once translated. The options are shared between
 * tests, so those that change them put the defaults back.
 */
#include "quote/output/quote_output.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/test_settings.h"
#include "quote/output/quote_testing.h"

namespace {

using namespace quote_testing;

// Hands bytes over as one block marked last, so a byte 3 at its end is given out too and nothing
// may stay untaken. The result is copied because the view lies in scratch, which ends with this
// call.
std::string Translated(std::string_view bytes, ColorDialect dialect) {
  std::string scratch;
  std::size_t taken = 0;
  std::string out(TranslateColorCodes(bytes, true, dialect, taken, scratch));
  EXPECT_EQ(taken, bytes.size());
  return out;
}

// Byte by byte, for comparison.
std::string PlainTranslation(std::string_view bytes, ColorDialect dialect) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The size check keeps a final byte 3 as text. For a code, ++i below steps over the digit as
    // well, so byte 3, "5", "x" becomes "|02|16x" in kPipe.
    if (bytes[i] == '\x03' && i + 1 < bytes.size() && bytes[i + 1] >= '0' && bytes[i + 1] <= '9') {
      out += ColorCodeIn(dialect, bytes[++i]);
    } else {
      out += bytes[i];
    }
  }
  return out;
}

// Literals are split before "B", "C" and "4" because a hex escape takes in the hex digits that
// follow it: "\x01C" would be the single byte 1C.
TEST(ColorCodeTest, EachDigitInEachDialect) {
  struct Case {
    char digit;
    std::string ctrlA, pipe;
  } cases[] = {
      {'0', "\x01N", "|07|16"},
      {'1',
       "\x01N\x01H\x01"
       "C",
       "|11|16"},
      {'2', "\x01N\x01H\x01Y", "|14|16"},
      {'3', "\x01N\x01M", "|05|16"},
      {'4',
       "\x01N\x01H\x01W\x01"
       "4",
       "|15|17"},
      {'5', "\x01N\x01G", "|02|16"},
      {'6', "\x01N\x01H\x01R\x01I", "|12|16"},
      {'7',
       "\x01N\x01H\x01"
       "B",
       "|09|16"},
      {'8',
       "\x01N\x01"
       "B",
       "|01|16"},
      {'9',
       "\x01N\x01"
       "C",
       "|03|16"},
  };
  for (const Case& c : cases) {
    std::string code = std::string("a\x03") + c.digit + "b";
    EXPECT_EQ(Translated(code, ColorDialect::kCtrlA), "a" + c.ctrlA + "b") << c.digit;
    EXPECT_EQ(Translated(code, ColorDialect::kPipe), "a" + c.pipe + "b") << c.digit;
    EXPECT_EQ(Translated(code, ColorDialect::kNone), "ab") << c.digit;
    EXPECT_EQ(Translated(code, ColorDialect::kHeart), code) << c.digit;
  }
}

TEST(ColorCodeTest, OnlyByteThreeAndADigitIsACode) {
  for (ColorDialect dialect : {ColorDialect::kCtrlA, ColorDialect::kPipe, ColorDialect::kNone}) {
    for (std::string text : {std::string("\x03"
                                         "A"),
                             std::string("\x03"
                                         " "),
                             std::string("\x03\r\n"), std::string("x\x03"), std::string("\x03"),
                             std::string("\x03\0", 2), std::string("|07 and \x01N stay")}) {
      EXPECT_EQ(Translated(text, dialect), text) << Readable(text);
    }
  }
  // A byte 3 before a code is text; the code after it is translated.
  EXPECT_EQ(Translated("\x03\x03"
                       "5",
                       ColorDialect::kPipe),
            "\x03|02|16");
  // The output is not scanned again: both codes vanish, and the last "5" stays as text although it
  // followed a code.
  EXPECT_EQ(Translated("\x03"
                       "5\x03"
                       "5"
                       "5",
                       ColorDialect::kNone),
            "5");
}

TEST(ColorCodeTest, ACodeCutByTheBlockEndWaitsForTheNextBlock) {
  const std::string text =
      "ab\x03"
      "1cd\x03"
      "2\x03\x03"
      "3e\x03"
      "4 and some more text\x03";
  std::string whole = Translated(text, ColorDialect::kPipe);
  // Both ends are included, so either block may be empty.
  for (std::size_t cut = 0; cut <= text.size(); ++cut) {
    std::string scratch;
    std::size_t taken = 0;
    std::string first = text.substr(0, cut);
    std::string out(TranslateColorCodes(first, false, ColorDialect::kPipe, taken, scratch));
    // What the first call left untaken goes in front of the next block. Cut at 3, the first block
    // is "ab" and byte 3, taken is 2, and the rest begins with the whole code for "1".
    std::string rest = first.substr(taken) + text.substr(cut);
    out += TranslateColorCodes(rest, true, ColorDialect::kPipe, taken, scratch);
    EXPECT_EQ(taken, rest.size());
    EXPECT_EQ(out, whole) << "cut at " << cut;
  }
}

TEST(ColorCodeTest, CodesOnEveryPositionAndInEveryNeighbourhood) {
  // Codes at every offset of the eight-byte steps, next to each other,
  // next to other low bytes and to bytes with the high bit set.
  std::mt19937 random(7);
  // ':' and '/' are the neighbours of '9' and '0', to catch a digit range off by one; '\x83' is
  // byte 3 with the high bit set. Being a plain array without a closing zero, its sizeof is the
  // number of choices.
  const char alphabet[] = {'\x03', '\x03', '\x03', '0', '5', '9', ':', '/', 'a', '\x02', '\x83', '\x00', '\xff'};
  for (int round = 0; round < 3000; ++round) {
    std::string text(random() % 40, ' ');
    for (char& c : text) c = alphabet[random() % sizeof alphabet];
    for (ColorDialect dialect : {ColorDialect::kCtrlA, ColorDialect::kPipe, ColorDialect::kNone}) {
      ASSERT_EQ(Translated(text, dialect), PlainTranslation(text, dialect)) << Readable(text);
    }
  }
}

// TearDown also runs after a failed ASSERT, so a dialect left set by one test cannot reach the
// next.
class QuoteColorsTest : public testing::Test {
 protected:
  void SetUp() override { ResetTestConfiguration(); }
  void TearDown() override { TestOptions() = ProgramOptions{}; }
};

TEST_F(QuoteColorsTest, TheQuoteIsBuiltAsEverAndTranslatedAsWritten) {
  // Big enough to be written in several blocks; the message's own codes
  // (^C8 and ^C9 take two columns in the re-flow) and a byte 3 before a
  // non-digit.
  std::string body;
  // 6000 lines of at least 110 bytes make over 650,000 bytes, above the 512 KiB asked for below.
  for (int i = 0; i < 6000; ++i) {
    body += "Line " + std::to_string(i) +
            " with \x03"
            "3colour\x03"
            "0, \x03"
            "8wide\x03"
            "9 codes and a \x03"
            "x "
            "that is not one, long enough to be re-flowed into two lines.\r\n";
  }
  std::string message = Message({}) + body;
  for (char style : std::string("12345678")) {
    std::string classic = Quote(message, style);
    ASSERT_GT(classic.size(), 512u * 1024) << "the quote must span writer blocks";
    for (ColorDialect dialect : {ColorDialect::kCtrlA, ColorDialect::kPipe, ColorDialect::kNone}) {
      TestOptions().colors = dialect;
      std::string quote = Quote(message, style);
      // Without this the next style's classic quote would come out translated already.
      TestOptions().colors = ColorDialect::kHeart;
      // EXPECT_TRUE, since EXPECT_EQ would print both quotes in full on a failure.
      EXPECT_TRUE(quote == Translated(classic, dialect)) << "style " << style << " dialect " << int(dialect);
    }
  }
}

TEST_F(QuoteColorsTest, CustomStylesCodesAreTranslatedToo) {
  TextReader config = TextReaderOnBytes(
      "4701\r\nSignature\r\n\x03"
      "2+++ header\r\n\x03"
      "6--- footer\r\nB\r\n\r\n\r\n",
      FileRole::kConfiguration);
  ReadConfigurationFrom(config, TestOptions().charset, TestConfiguration());
  std::string message =
      Message({"\x03"
               "1hello"});
  std::string classic = Quote(message, 'A');
  TestOptions().colors = ColorDialect::kCtrlA;
  std::string quote = Quote(message, 'A');
  EXPECT_EQ(quote, Translated(classic, ColorDialect::kCtrlA));
  // Spelled out by hand, so the check does not rest on Translated alone.
  EXPECT_NE(quote.find("\x01N\x01H\x01Y+++ header"), std::string::npos) << Readable(quote);
  EXPECT_EQ(quote.find('\x03'), std::string::npos);
}

TEST(QuoteOutputStageTest, NoneForTheClassicDialect) {
  TestOptions() = ProgramOptions{};
  EXPECT_EQ(QuoteOutputStage(TestOptions().colors), nullptr);
  TestOptions().colors = ColorDialect::kNone;
  // kNone changes bytes too, by dropping the codes, so it needs a stage.
  EXPECT_NE(QuoteOutputStage(TestOptions().colors), nullptr);
  TestOptions() = ProgramOptions{};
}

}  // namespace
