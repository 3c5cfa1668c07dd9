// The exchange with the BBS around its editor: the quote run leaves
// QUOTES.CRC, check mode (/C) deletes a quote that came back unchanged.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/reference_crc.h"
#include "support/run_program.h"

namespace {

// A bare name: the program keeps the record in its working directory, not beside the quote file.
constexpr char kRecord[] = "QUOTES.CRC";

// Two lines, each led by a color code. The literals are split after \x03 because a hex escape
// takes in all hex digits that follow, so "\x037" would be one escape instead of two characters.
const std::string kQuote =
    "\x03"
    "7--------\r\n\x03"
    "0 Thanks for the tip.\r\n";

// How the BBS spells the command line.
enum class Form { kPathThenC, kPathThenLowerC, kCThenPath, kLowerCThenPath };

std::vector<std::string> CheckArgs(Form form, const std::string& path) {
  switch (form) {
    case Form::kPathThenC: return {path, "/C"};
    case Form::kPathThenLowerC: return {path, "/c"};
    case Form::kCThenPath: return {"/C", path};
    case Form::kLowerCThenPath: return {"/c", path};
  }
  // Reached only with a value outside the enum; the switch has no default, so a compiler can warn
  // about a form that was added but not handled.
  return {};
}

// One state of the directory before check mode runs, and which of the two files must be there
// afterwards. When quoteExists or recordExists is false, that file is not created and its contents
// go unused.
struct CheckCase {
  const char* label;
  Form form;
  bool quoteExists;
  std::string quoteNow;  // the quote file as the editor left it
  bool recordExists;
  std::string record;  // "=" stands for the fingerprint of kQuote
  // False also where the file never existed, as in NoQuoteFile: the test looks only at whether it
  // is there after the run.
  bool quoteKept;
  bool recordKept;
};

void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

// Puts the fingerprint in for each "=" and copies the rest, so "=\r\n" becomes the eight digits
// and a line end. A record without "=", such as the lower-case one, passes through as it is.
std::string Expand(const std::string& record) {
  std::string out;
  for (char c : record) out += c == '=' ? Fingerprint(kQuote) : std::string(1, c);
  return out;
}

// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF. The lower-case record tests something only while the fingerprint of kQuote holds at
// least one letter from A to F.
std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

class CheckModeRunTest : public testing::TestWithParam<CheckCase> {};

// Check mode has to end with exit code 0 and print nothing, whether it deletes the quote or not. A
// file that stays is compared byte for byte, so a run that rewrote it would fail too.
TEST_P(CheckModeRunTest, DeletesOnlyAnUnchangedQuote) {
  const CheckCase& c = GetParam();
  TempDir dir;
  if (c.quoteExists) WriteFileBytes(dir.At("REPLY.TXT"), c.quoteNow);
  if (c.recordExists) WriteFileBytes(dir.At(kRecord), Expand(c.record));
  RunResult r = RunIn(dir, CheckArgs(c.form, "REPLY.TXT"));
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(cp437::ToUtf8(r.output), "");
  EXPECT_EQ(PathExists(dir.At("REPLY.TXT")), c.quoteKept);
  if (c.quoteKept && c.quoteExists) {
    EXPECT_EQ(ReadFileBytes(dir.At("REPLY.TXT")), c.quoteNow);
  }
  EXPECT_EQ(PathExists(dir.At(kRecord)), c.recordKept);
  if (c.recordKept) {
    EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), Expand(c.record));
  }
}

// The record goes whenever there was a quote file to judge, matching or not, and stays when there
// was none. The comparison is strict: a CR LF after the digits is accepted, but a lone LF, a
// leading blank, lower-case digits or an empty record count as no match and keep the quote.
// OneByteAltered swaps the color digit 7 for 6, so the length stays the same.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckModeRunTest,
    testing::Values(CheckCase{"UnchangedPathThenC", Form::kPathThenC, true, kQuote, true, "=", false, false},
                    CheckCase{"UnchangedPathThenLowerC", Form::kPathThenLowerC, true, kQuote, true, "=", false, false},
                    CheckCase{"UnchangedCThenPath", Form::kCThenPath, true, kQuote, true, "=", false, false},
                    CheckCase{"UnchangedLowerCThenPath", Form::kLowerCThenPath, true, kQuote, true, "=", false, false},
                    CheckCase{"OneByteAdded", Form::kPathThenC, true, kQuote + "k", true, "=", true, false},
                    CheckCase{"OneByteRemoved", Form::kCThenPath, true, kQuote.substr(0, kQuote.size() - 1), true, "=",
                              true, false},
                    CheckCase{"OneByteAltered", Form::kLowerCThenPath, true,
                              "\x03"
                              "6" +
                                  kQuote.substr(2),
                              true, "=", true, false},
                    CheckCase{"RecordWithCrLf", Form::kPathThenC, true, kQuote, true, "=\r\n", false, false},
                    CheckCase{"RecordWithLoneLf", Form::kPathThenC, true, kQuote, true, "=\n", true, false},
                    CheckCase{"RecordWithLeadingBlank", Form::kPathThenC, true, kQuote, true, " =", true, false},
                    CheckCase{"RecordInLowerCase", Form::kPathThenC, true, kQuote, true, LowerCase(Fingerprint(kQuote)),
                              true, false},
                    CheckCase{"EmptyRecord", Form::kPathThenC, true, kQuote, true, "", true, false},
                    CheckCase{"NoRecord", Form::kCThenPath, true, kQuote, false, "", true, false},
                    CheckCase{"NoQuoteFile", Form::kPathThenC, false, "", true, "=", false, true},
                    CheckCase{"NoQuoteFileNorRecord", Form::kCThenPath, false, "", false, "", false, false}),
    [](const testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.label); });

// The quote lies in node while the program runs in dir, where the record is: the path given for
// the quote must not change where the record is looked for.
TEST(CheckModeEdgeTest, PathInAnotherDirectory) {
  TempDir dir;
  TempDir node;
  WriteFileBytes(node.At("MSGTMP"), kQuote);
  WriteFileBytes(dir.At(kRecord), Fingerprint(kQuote));
  RunResult r = RunIn(dir, {node.At("MSGTMP"), "/c"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(PathExists(node.At("MSGTMP")));
  EXPECT_FALSE(PathExists(dir.At(kRecord)));
}

TEST(CheckModeEdgeTest, ExtraParametersAreIgnored) {
  TempDir dir;
  WriteFileBytes(dir.At("REPLY.TXT"), kQuote);
  WriteFileBytes(dir.At(kRecord), Fingerprint(kQuote));
  RunResult r = RunIn(dir, {"REPLY.TXT", "/C", "/S", "more"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("REPLY.TXT")));
}

TEST(CheckModeEdgeTest, DirectoryAsQuotePathChangesNothing) {
  TempDir dir;
  // The fingerprint of no bytes, "00000000" as the last check shows. If the directory were taken
  // for an empty quote, this record would match and be removed.
  WriteFileBytes(dir.At(kRecord), Fingerprint(""));
  RunResult r = RunIn(dir, {dir.path, "/C"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), "00000000");
}

TEST(CheckModeEdgeTest, ReadOnlyQuoteStopsWithFileNotOpenBeforeTheRecord) {
  const char* readOnly = "/sys/devices/system/cpu/online";
  // The test needs a file that cannot be opened for reading and writing; where the system has none
  // at this path or does not refuse the open, it is skipped.
  if (!OpenIsRefused(readOnly, O_RDWR)) GTEST_SKIP() << "no read-only file to borrow";
  TempDir dir;
  WriteFileBytes(dir.At(kRecord), "00000000");
  RunResult r = RunIn(dir, {readOnly, "/C"});
  EXPECT_EQ(r.exitCode, 103);
  // Only the first 21 characters are compared, up to and including the blank after "at"; what
  // follows is left open.
  EXPECT_EQ(r.output.substr(0, 21), "Runtime error 103 at ");
  EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), "00000000");
}

TEST(CheckModeEdgeTest, UnreadableRecordStopsWithReadError) {
  TempDir dir;
  WriteFileBytes(dir.At("REPLY.TXT"), kQuote);
  // The link is resolved in the program's own process: its memory file opens, but reading at
  // offset 0 fails because nothing is mapped there. That gives a read error rather than a failed
  // open, and the quote, which could not be judged, must stay.
  ASSERT_EQ(::symlink("/proc/self/mem", dir.At(kRecord).c_str()), 0);
  RunResult r = RunIn(dir, {"REPLY.TXT", "/C"});
  EXPECT_EQ(r.exitCode, 100);
  EXPECT_EQ(r.output.substr(0, 21), "Runtime error 100 at ");
  EXPECT_EQ(ReadFileBytes(dir.At("REPLY.TXT")), kQuote);
}

TEST(CheckModeEdgeTest, MatchingQuoteThatCannotBeDeletedStopsWithAccessDenied) {
  // Opens read-write and reads the same every time, but cannot be removed:
  // the process's own OOM score adjustment, which any user opens so (a
  // file only root opens read-write would fail to open for anyone else).
  const std::string quote = "/proc/self/oom_score_adj";
  TempDir dir;
  // The value is read in the test's process, but a child process inherits it, so the program reads
  // the same bytes and finds a match. Only then does it get as far as the deletion that fails.
  WriteFileBytes(dir.At(kRecord), Fingerprint(ReadFileBytes(quote)));
  RunResult r = RunIn(dir, {"/C", quote});
  EXPECT_EQ(r.exitCode, 5);
  EXPECT_EQ(r.output.substr(0, 21), "Runtime error 005 at ");
}

// The whole exchange: quote run, then check mode as the BBS runs it.
class QuoteExchangeTest : public testing::Test {
 protected:
  void SetUp() override { WriteFileBytes(dir.At("MSGIN"), ReadFileBytes(TestDataPath("fingerprint/notice.msg"))); }
  // The input is "y" followed by the digit of the style, so "1" sends "y1". Both files are named
  // relative to dir, where the record is left as well.
  RunResult Quote(const std::string& style) { return RunIn(dir, {"MSGIN", "MSGOUT"}, "y" + style); }
  // Shared by the quote run and the check run of a test, so the second finds the record the first
  // one left.
  TempDir dir;
};

// The four runs share one directory, so each also has to replace the quote and the record of the
// run before. The size and the digits are checked apart from the value: eight upper-case hex
// digits with no line end.
TEST_F(QuoteExchangeTest, RecordIsTheQuoteFilesFingerprint) {
  for (std::string style : {"1", "3", "6", "8"}) {
    RunResult r = Quote(style);
    ASSERT_EQ(r.exitCode, 0) << style;
    std::string quote = ReadFileBytes(dir.At("MSGOUT"));
    ASSERT_FALSE(quote.empty()) << style;
    std::string record = ReadFileBytes(dir.At(kRecord));
    EXPECT_EQ(record.size(), 8u);
    EXPECT_EQ(record.find_first_not_of("0123456789ABCDEF"), std::string::npos) << record;
    EXPECT_EQ(record, Fingerprint(quote)) << "style " << style;
  }
}

TEST_F(QuoteExchangeTest, AbandonedReplyIsDeleted) {
  ASSERT_EQ(Quote("1").exitCode, 0);
  RunResult r = RunIn(dir, {"MSGOUT", "/C"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("MSGOUT")));
  EXPECT_FALSE(PathExists(dir.At(kRecord)));
}

// Text added below the quote changes the fingerprint, so the reply stays as written. The record is
// removed all the same; it serves for one check.
TEST_F(QuoteExchangeTest, WrittenReplyIsKept) {
  ASSERT_EQ(Quote("2").exitCode, 0);
  std::string reply = ReadFileBytes(dir.At("MSGOUT")) + "Good to hear.\r\n";
  WriteFileBytes(dir.At("MSGOUT"), reply);
  RunResult r = RunIn(dir, {"/c", "MSGOUT"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGOUT")), reply);
  EXPECT_FALSE(PathExists(dir.At(kRecord)));
}

TEST_F(QuoteExchangeTest, NewQuoteReplacesTheRecord) {
  // Longer than a fingerprint on purpose: a record written over the old one without cutting it
  // would keep the old tail and fail the comparison.
  WriteFileBytes(dir.At(kRecord), "stale record, longer than eight bytes\r\n");
  ASSERT_EQ(Quote("5").exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), Fingerprint(ReadFileBytes(dir.At("MSGOUT"))));
}

// Escape in place of a style ends the run with exit code 0 before a record is written, so the one
// already there must stay byte for byte.
TEST_F(QuoteExchangeTest, EscapeInTheMenuLeavesTheRecordAlone) {
  WriteFileBytes(dir.At(kRecord), "12345678");
  RunResult r = RunIn(dir, {"MSGIN", "MSGOUT"}, "y\x1b");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), "12345678");
}

// A large quote, quoted and then checked on four threads (each reading
// its own part of it): the reply left as quoted goes, one with a byte
// changed anywhere, or a byte more or less, is kept.
TEST(LargeQuoteExchangeTest, CheckModeOnThreadsDeletesOnlyTheUnchangedQuote) {
  std::string message = "JOHN DOE\r\nMon Jun 14 21:35:08 1993\r\n";
  // Adds numbered lines until the message holds at least 2 MiB, with an empty line after each
  // seventh (i = 6, 13, 20), so that it has paragraphs.
  for (int i = 0; message.size() < 2 * 1024 * 1024; ++i) {
    message += "Line " + std::to_string(i) + " of a long message that goes on and on.\r\n";
    if (i % 7 == 6) message += "\r\n";
  }
  struct Case {
    const char* what;
    std::string (*change)(std::string quote);
    bool deleted;
  } cases[] = {
      {"left as quoted", [](std::string q) { return q; }, true},
      {"a byte changed at the start",
       [](std::string q) {
         // Flipping the lowest bit is sure to change the byte, whatever it was, and keeps the
         // length, so only the contents can give the change away.
         q[0] ^= 1;
         return q;
       },
       false},
      {"a byte changed in the middle",
       [](std::string q) {
         q[q.size() / 2] ^= 1;
         return q;
       },
       false},
      {"a byte changed at the end",
       [](std::string q) {
         q.back() ^= 1;
         return q;
       },
       false},
      {"a byte cut off",
       [](std::string q) {
         q.pop_back();
         return q;
       },
       false},
      {"a byte added", [](std::string q) { return q + "x"; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    WriteFileBytes(dir.At("MSGIN"), message);
    ASSERT_EQ(RunIn(dir, {"--threads=4", "MSGIN", "MSGOUT"}, "y1").exitCode, 0);
    std::string reply = c.change(ReadFileBytes(dir.At("MSGOUT")));
    // 524,288 bytes. Without this check, a shorter quote would let the cases pass without the
    // reading in parts ever being tried.
    ASSERT_GT(reply.size(), 8u * 64 * 1024) << "too small to be read in parts";
    WriteFileBytes(dir.At("MSGOUT"), reply);
    RunResult r = RunIn(dir, {"--threads=4", "MSGOUT", "/C"});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(PathExists(dir.At("MSGOUT")), !c.deleted);
    EXPECT_FALSE(PathExists(dir.At(kRecord)));
  }
}

// The quote is finished only once its record is closed: a quote without
// one would be handed to the editor and never judged in check mode.
TEST_F(QuoteExchangeTest, RecordThatCannotBeCreatedRemovesTheQuote) {
  // A directory under the record's name makes creating the file fail, for root as well, which
  // taking away write permission would not do.
  ASSERT_EQ(::mkdir(dir.At(kRecord).c_str(), 0755), 0);
  RunResult r = Quote("1");
  EXPECT_EQ(r.exitCode, 5);
  // Searched for anywhere in the output, unlike in the check mode tests, because the quote run has
  // already drawn its screens when the error comes.
  EXPECT_NE(r.output.find("Runtime error 005 at "), std::string::npos) << cp437::ToUtf8(r.output);
  EXPECT_FALSE(PathExists(dir.At("MSGOUT")));
}

}  // namespace
