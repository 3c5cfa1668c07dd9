// The quote-file options through the real binary: --colors on every style
// with its fingerprint and check mode, and the message reader's options
// in the quote, Select Lines and Preview.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "support/reference_crc.h"
#include "support/run_program.h"

namespace {

// A message whose body has its own colour codes, wide codes (^C8, ^C9), a
// byte 3 that is no code and a line long enough to re-flow.
const std::string kMessage =
    "ADA ORR\r\nTue Dec 22 19:32:45 2026\r\n"
    "A \x03"
    "3magenta\x03"
    "0 word, a \x03"
    "8blue\x03"
    "9 one and \x03"
    "x text that runs on past the window "
    "so that it breaks.\r\nSecond line.\r\n";

// The colour table of the hosts' documentation, written out again here.
const std::map<std::string, std::vector<std::string>> kDialects = {
    {"ctrl-a",
     {"\x01N",
      "\x01N\x01H\x01"
      "C",
      "\x01N\x01H\x01Y", "\x01N\x01M",
      "\x01N\x01H\x01W\x01"
      "4",
      "\x01N\x01G", "\x01N\x01H\x01R\x01I",
      "\x01N\x01H\x01"
      "B",
      "\x01N\x01"
      "B",
      "\x01N\x01"
      "C"}},
    {"pipe", {"|07|16", "|11|16", "|14|16", "|05|16", "|15|17", "|02|16", "|12|16", "|09|16", "|01|16", "|03|16"}},
    {"none", {"", "", "", "", "", "", "", "", "", ""}},
};

// Works out the quote a dialect should give from the heart-code quote: byte 3 and a digit become
// codes[digit], so codes needs ten entries. With the pipe table, byte 3 and "3" become "|05|16".
std::string InDialect(const std::string& quote, const std::vector<std::string>& codes) {
  std::string out;
  for (std::size_t i = 0; i < quote.size(); ++i) {
    // The length is tested before the next byte is read, so a byte 3 at the very end is copied as
    // it is, like one before a letter (the "x" in kMessage).
    if (quote[i] == '\x03' && i + 1 < quote.size() && quote[i + 1] >= '0' && quote[i + 1] <= '9') {
      out += codes[quote[i + 1] - '0'];
      ++i;
    } else {
      out += quote[i];
    }
  }
  return out;
}

struct QuoteFiles {
  RunResult result;
  std::string quote, record;
};

// Writes msg.txt anew, runs, then reads back what the run left. The options go before the two file
// names, on this function's own copy of the list. A folder may be used again: quote.txt and
// QUOTES.CRC are then those of the latest run, unless that run wrote none.
QuoteFiles QuoteIn(const TempDir& dir, std::vector<std::string> options, const std::string& keys,
                   const std::string& message = kMessage) {
  WriteFileBytes(dir.At("msg.txt"), message);
  options.push_back("msg.txt");
  options.push_back("quote.txt");
  QuoteFiles files;
  files.result = RunIn(dir, options, keys);
  files.quote = ReadFileBytes(dir.At("quote.txt"));
  files.record = ReadFileBytes(dir.At("QUOTES.CRC"));
  return files;
}

TEST(ColorsRunTest, EveryStyleInEveryDialectWithTheFingerprintOfTheFileAsWritten) {
  TempDir dir;
  // Styles A and B in the loop below are custom ones, which need a configuration that defines
  // them.
  WriteFileBytes(dir.At("CITEMAKR.CFG"), ReadFileBytes(TestDataPath("quote/custom.cfg")));
  for (char style : std::string("12345678AB")) {
    // The quote without --colors is the base for all three dialects, so the test stops here if
    // this run fails.
    QuoteFiles heart = QuoteIn(dir, {}, std::string("y") + style);
    ASSERT_EQ(heart.result.exitCode, 0);
    for (const auto& [name, codes] : kDialects) {
      SCOPED_TRACE(std::string("style ") + style + " --colors=" + name);
      QuoteFiles translated = QuoteIn(dir, {"--colors=" + name}, std::string("y") + style);
      EXPECT_EQ(translated.result.exitCode, 0);
      EXPECT_TRUE(translated.quote == InDialect(heart.quote, codes));
      // The reference fingerprint is taken over the translated bytes; a record made from the heart
      // codes before translation would not match it.
      EXPECT_EQ(translated.record, Fingerprint(translated.quote));
      // The screens speak ANSI whatever the quote file's dialect.
      EXPECT_EQ(translated.result.output, heart.result.output);
    }
  }
}

TEST(ColorsRunTest, CheckModeJudgesTheTranslatedFile) {
  // The quotes below are written with pipe or ctrl-a codes, so these options mostly differ from
  // the ones the quote was made with. The outcome must depend on the bytes in the file, not on the
  // option given to check mode.
  for (const char* check : {"--colors=heart", "--colors=pipe", "--message-form=body"}) {
    // Untouched: deleted, with or without the option in check mode.
    TempDir dir;
    QuoteFiles files = QuoteIn(dir, {"--colors=pipe"}, "y1");
    ASSERT_TRUE(PathExists(dir.At("quote.txt")));
    EXPECT_EQ(RunIn(dir, {"quote.txt", "/C", check}).exitCode, 0);
    EXPECT_FALSE(PathExists(dir.At("quote.txt"))) << check;
    // Edited: kept.
    QuoteIn(dir, {"--colors=ctrl-a"}, "y2");
    // The added line changes the bytes, so they no longer match the record made by the run before.
    WriteFileBytes(dir.At("quote.txt"), ReadFileBytes(dir.At("quote.txt")) + "My answer.\r\n");
    // Both outcomes give exit code 0; whether quote.txt is still there tells them apart. The
    // arguments also stand in another order than in the first half, with the option and /C ahead
    // of the name.
    EXPECT_EQ(RunIn(dir, {check, "/C", "quote.txt"}).exitCode, 0);
    EXPECT_TRUE(PathExists(dir.At("quote.txt"))) << check;
    EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
  }
}

TEST(ColorsRunTest, PreviewIsNotAffected) {
  TempDir dir;
  // Opens Preview with style 3 and leaves by ESC without choosing a quote, so the screens are all
  // there is to compare and no quote file may appear.
  std::string keys = "yP3\r\x1b\x1b";
  QuoteFiles heart = QuoteIn(dir, {}, keys);
  QuoteFiles pipe = QuoteIn(dir, {"--colors=pipe"}, keys);
  EXPECT_EQ(pipe.result.exitCode, 0);
  EXPECT_EQ(pipe.result.output, heart.result.output);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
}

// The same run on two messages: the first read with options, the second,
// the same text as the classic form has it, without.
struct SameAs {
  const char* name;
  std::vector<std::string> options;
  std::string message;
  // Holds the header lines that the options supply or leave empty: the body form without --from or
  // --date matches a message that starts with two bare CR LFs.
  std::string classic;
};

// The literals are split after an escape because a hex escape takes in all hex digits that follow:
// "\x04" and "0" written together would be one byte, 40 hex.
const std::string kWwiv =
    "Bossman #1 @0\r\nTue Dec 22 19:32:45 2026\r\n\x04"
    "0PID: WWIV 5.9.0\r\n"
    "First line of the \x03"
    "2reply\x01\r\ngoes on here.\r\n\x04"
    "0MSGID: 7\r\nLast line.\r\n";
// Just the two lines that begin with byte 4 are gone, with their line ends. The byte 3 code and
// the byte 1 at the end of "reply" must stay.
const std::string kWwivWithout =
    "Bossman #1 @0\r\nTue Dec 22 19:32:45 2026\r\n"
    "First line of the \x03"
    "2reply\x01\r\ngoes on here.\r\nLast line.\r\n";

// With --line-ends=any the lone CR in "2\r3" ends a line, so 2 and 3 are two lines in the classic
// text. In the case that starts with a lone CR, the LFs stay in the classic text as they are: the
// first line end is no LF, so the file is not read as a Linux one.
const SameAs kSameAs[] = {
    {"body form with Linux line ends",
     {"--message-form=body"},
     "Line one.\nLine two.\n\nLine four.\n",
     "\r\n\r\nLine one.\r\nLine two.\r\n\r\nLine four.\r\n"},
    {"body form with --from and --date",
     {"--message-form=body", "--from=Ada Orr", "--date=2026-12-22"},
     "Line one.\r\nLine two.\r\nLine three.\r\n",
     "Ada Orr\r\nTue Dec 22 19:32:45 2026\r\nLine one.\r\nLine two.\r\nLine three.\r\n"},
    {"Synchronet's WWIV-type file",
     {"--from=Ada Orr", "--date=2026-12-22"},
     "#\r\n\r\nLine one.\r\n2\r\n3\r\n",
     "Ada Orr\r\nTue Dec 22 19:32:45 2026\r\nLine one.\r\n2\r\n3\r\n"},
    {"header form with LF line ends",
     {"--line-ends=any"},
     "Ada Orr\nTue Dec 22 19:32:45 2026\nLine one.\n2\r3\r\n",
     "Ada Orr\r\nTue Dec 22 19:32:45 2026\r\nLine one.\r\n2\r\n3\r\n"},
    // Without --line-ends the first line end tells a Linux file.
    {"header form whose first line end is a lone LF",
     {},
     "Ada Orr\nTue Dec 22 19:32:45 2026\nLine one.\n2\r3\r\n",
     "Ada Orr\r\nTue Dec 22 19:32:45 2026\r\nLine one.\r\n2\r\n3\r\n"},
    {"a lone CR first, no option",
     {},
     "Ada Orr\rTue Dec 22 19:32:45 2026\nLine one.\n",
     "Ada Orr\r\nTue Dec 22 19:32:45 2026\nLine one.\n"},
    {"WWIV's control lines dropped", {"--control-lines=drop"}, kWwiv, kWwivWithout},
};

TEST(MessageOptionsRunTest, QuoteSelectLinesAndPreviewReadTheMessageAsTheOptionsSay) {
  const std::string keyRuns[] = {
      "y3",                    // a quote
      "yS2\r3\r4",             // Select Lines: the list, then a range
      "yP5\r\x1b\x1b",         // Preview
      "yS2\r0\rP1\r\x1b\x1b",  // both
  };
  for (const SameAs& c : kSameAs) {
    for (const std::string& keys : keyRuns) {
      SCOPED_TRACE(std::string(c.name) + ", keys " + testing::PrintToString(keys));
      // Separate folders keep one run's quote and record from being read as the other's.
      TempDir withOptions, classic;
      QuoteFiles got = QuoteIn(withOptions, c.options, keys, c.message);
      QuoteFiles expected = QuoteIn(classic, {}, keys, c.classic);
      EXPECT_EQ(got.result.exitCode, 0);
      // Comparing inside EXPECT_TRUE keeps whole screens of control bytes out of the failure
      // message. For the keys that leave from Preview, this is the comparison that counts.
      EXPECT_TRUE(got.result.output == expected.result.output) << "the screens differ";
      EXPECT_TRUE(got.quote == expected.quote) << "the quotes differ";
      EXPECT_EQ(got.record, expected.record);
    }
  }
}

}  // namespace

namespace {

// The quote's first line without its colour codes, in characters (code
// page 437 bytes or UTF-8 characters alike).
std::string FirstLine(const std::string& quote) { return quote.substr(0, quote.find("\r\n")); }
// Byte 3 is skipped together with whatever byte follows it. Bytes 80 to BF hex are not counted, as
// they continue a UTF-8 character: C3 B6 counts once, for its C3.
std::size_t VisibleCharacters(const std::string& line) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x03' && i + 1 < line.size()) {
      ++i;
    } else if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) {
      ++count;
    }
  }
  return count;
}

// Sender and recipient share 45 places. "Ada Orr" takes 7 and leaves 38, so 60 r's are cut to 38;
// a sender of 40 leaves 5, "Bob R". In UTF-8 the places are characters: 37 r's and one two-byte
// letter fill the 38, and the second such letter goes.
TEST(RecipientRunTest, ToStandsForAllCutToFitBesideTheSender) {
  const std::string sender40(40, 'S');
  struct Case {
    const char* label;
    std::string sender;
    std::vector<std::string> options;
    std::string shown;  // between "To: " and the blank after it
  } cases[] = {
      {"short", "Ada Orr", {"--to=Bob Ray"}, "Bob Ray"},
      {"trailing blanks go", "Ada Orr", {"--to=Bob   "}, "Bob"},
      {"cut to 45 bytes with the sender", "Ada Orr", {"--to=" + std::string(60, 'r')}, std::string(38, 'r')},
      {"the longest sender leaves five", sender40, {"--to=Bob Ray"}, "Bob R"},
      {"--from counts as the sender", "Ada Orr", {"--from=" + sender40, "--to=Bob Ray"}, "Bob R"},
      {"UTF-8 cut by characters",
       "Ada Orr",
       {"--charset=utf-8", "--to=" + std::string(37, 'r') + "\xc3\xb6\xc3\xb6"},
       std::string(37, 'r') + "\xc3\xb6"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string message = c.sender + "\r\nTue Dec 22 19:32:45 2026\r\nLine one.\r\n";
    std::vector<std::string> all = c.options;
    // Drops --to but keeps --from and --charset, so the two runs differ in the recipient alone.
    all.erase(std::remove_if(all.begin(), all.end(), [](const std::string& o) { return o.rfind("--to=", 0) == 0; }),
              all.end());
    TempDir withTo, withAll;
    QuoteFiles got = QuoteIn(withTo, c.options, "y2", message);
    QuoteFiles classic = QuoteIn(withAll, all, "y2", message);
    ASSERT_EQ(got.result.exitCode, 0);
    // The blanks on both sides fix where the name starts and ends: a name cut too late would have
    // another letter in place of the last blank.
    EXPECT_NE(got.quote.find(" To: " + c.shown + " "), std::string::npos) << FirstLine(got.quote);
    // The frame keeps its width and at least one piece of fill.
    EXPECT_EQ(VisibleCharacters(FirstLine(got.quote)), VisibleCharacters(FirstLine(classic.quote)));
    EXPECT_EQ(got.result.output, classic.result.output);  // the screens show no recipient
  }
}

TEST(RecipientRunTest, ComputerPaperShowsItToo) {
  TempDir dir;
  QuoteFiles got = QuoteIn(dir, {"--to=Bob Ray"}, "y1");
  EXPECT_NE(got.quote.find("To: Bob Ray"), std::string::npos);
  EXPECT_EQ(got.quote.find("To: ALL"), std::string::npos);
}

// --line-ends=dos is the classic reading even of a Linux file.
TEST(LineEndsRunTest, DosGivenKeepsTheClassicReadingOfAnLfMessage) {
  const std::string message = "Ada Orr\nTue Dec 22 19:32:45 2026\nLine one.\n";
  TempDir dos, told;
  // Here LF ends no line, so name, date and text run together and the LF itself reaches the quote,
  // which the first check looks for.
  QuoteFiles classic = QuoteIn(dos, {"--line-ends=dos"}, "y2", message);
  QuoteFiles mended = QuoteIn(told, {}, "y2", message);
  EXPECT_NE(classic.quote.find("Ada Orr\nTue"), std::string::npos);
  EXPECT_EQ(mended.quote.find("Ada Orr\nTue"), std::string::npos);
  // The blank after the name shows that the sender ended at the LF instead of running on into the
  // date.
  EXPECT_NE(mended.quote.find("From: Ada Orr "), std::string::npos);
}

}  // namespace

namespace {

// --quote-depth and --signature through the real binary, over the
// configuration's settings, and check mode on the trimmed quote.
TEST(TrimRunTest, OptionsComeBeforeTheSettingsAndCheckModeKnowsTheQuote) {
  TempDir dir;
  WriteFileBytes(dir.At("CITEMAKR.CFG"),
                 "4701\r\nSig\r\n\r\n\r\nUNDEFINED\r\n\r\n\r\nquote-depth=1\r\nsignature=drop\r\n");
  const std::string message =
      "ADA ORR\r\nTue Dec 22 19:32:45 2026\r\nSure.\r\nBO> Does it work?\r\n"
      "BO>> It did.\r\n-- \r\nAda\r\n";
  QuoteFiles set = QuoteIn(dir, {}, "ya", message);
  ASSERT_EQ(set.result.exitCode, 0);
  // At depth 1 "Sure." stays, the BO> and BO>> lines together become one [...], and the signature
  // is gone. Both lines are filled to 64 columns: 5 characters and 59 blanks.
  EXPECT_EQ(set.quote,
            "\r\n" + std::string("Sure.") + std::string(59, ' ') + "\r\n[...]" + std::string(59, ' ') + "\r\n\r\n");
  QuoteFiles given = QuoteIn(dir, {"--quote-depth=2", "--signature=keep"}, "ya", message);
  ASSERT_EQ(given.result.exitCode, 0);
  EXPECT_NE(given.quote.find("BO> Does it work?"), std::string::npos) << given.quote;
  // Depth 2 keeps the BO> line and marks the deeper one as cut at its own level, so [...] now
  // stands behind a BO> prefix.
  EXPECT_NE(given.quote.find("BO> [...]"), std::string::npos) << given.quote;
  // The quote above shows that this style prints no sender's name, so "Ada" can only come from the
  // signature.
  EXPECT_NE(given.quote.find("Ada"), std::string::npos) << given.quote;
  // The second run replaced both the quote and its record, so check mode judges the depth 2 quote,
  // and without being given the options that made it.
  EXPECT_EQ(RunIn(dir, {"quote.txt", "/C"}).exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
}

}  // namespace
