// FingerprintFile, WriteFingerprintRecord and RunCheckMode on real files in
// a scratch directory, where QUOTES.CRC is kept.
#include "fingerprint/fingerprint.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "fingerprint/check_mode.h"
#include "fingerprint/crc32.h"
#include "support/fresh_dir_test.h"
#include "support/random_bytes.h"
#include "support/run_program.h"

namespace {

// Tests the name itself, not what it leads to: symlink_status does not follow a link, so a
// dangling link counts as existing. Any error, not only a missing name, gives false, because
// exists() on an unknown status is false.
bool Exists(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// The definition, one byte at a time, as the reference.
std::string ReferenceFingerprint(const std::string& bytes) {
  // The register starts at 0 and is not inverted at the end. The loop stays off UpdateCrcBlock,
  // which FingerprintFile uses, so a fault in the block path cannot hide in both values.
  std::uint32_t crc = 0;
  for (char c : bytes) crc = UpdateCrc(crc, static_cast<unsigned char>(c));
  return FormatHex8(crc);
}

// Root ignores permission bits; these sysfs files refuse all the same.
constexpr char kReadOnlyFile[] = "/sys/devices/system/cpu/online";
// Refuses to be opened for reading. The test that borrows it first checks this with OpenIsRefused,
// and skips on a system where the refusal does not happen.
constexpr char kWriteOnlyFile[] = "/sys/bus/pci/rescan";

// The tests use bare names such as quote.txt, and kRecordFileName has no directory part, so they
// depend on the scratch directory being the current one.
class FingerprintTest : public InFreshDirTest {};

// WithParamInterface adds only the parameter. TestWithParam would bring in testing::Test a second
// time beside the one the fixture already has.
class FingerprintSizeTest : public FingerprintTest, public testing::WithParamInterface<std::size_t> {};

// Around the old 1024-byte block and the 64 KiB buffer: every size must
// cover the whole file, including the read that returns nothing.
TEST_P(FingerprintSizeTest, CoversTheWholeFile) {
  // The size is also the seed, so each size gets its own bytes and a failure can be repeated.
  std::string bytes = RandomBytes(GetParam(), static_cast<unsigned>(GetParam()));
  WriteFileBytes("quote.txt", bytes);
  EXPECT_EQ(FingerprintFile("quote.txt"), ReferenceFingerprint(bytes));
  EXPECT_EQ(ReadFileBytes("quote.txt"), bytes);  // read-write open, yet unchanged
}

INSTANTIATE_TEST_SUITE_P(Sizes, FingerprintSizeTest,
                         testing::Values(0, 1, 1023, 1024, 1025, 2048, 65535, 65536, 65537, 131072, 3 * 65536 + 5),
                         [](const testing::TestParamInfo<std::size_t>& p) {
                           // Test names may hold only letters, digits and underscores, and must
                           // differ within the suite; 65536 becomes Bytes65536.
                           return "Bytes" + std::to_string(p.param);
                         });

// Fixed texts rather than ReferenceFingerprint, so a slip in UpdateCrc itself shows too. A
// register of 0 stays 0 through zero bytes, so 512 zeros and an empty file share one fingerprint.
TEST_F(FingerprintTest, KnownFiles) {
  WriteFileBytes("abc", "abc");
  WriteFileBytes("zeros", std::string(512, '\0'));
  WriteFileBytes("empty", "");
  EXPECT_EQ(FingerprintFile("abc"), "CA6598D0");
  EXPECT_EQ(FingerprintFile("zeros"), "00000000");
  EXPECT_EQ(FingerprintFile("empty"), "00000000");
}

// The failing open ends the program, so EXPECT_EXIT runs the call in a child process. The empty
// pattern accepts any error output.
TEST_F(FingerprintTest, MissingFileIsFileNotOpen) {
  EXPECT_EXIT(FingerprintFile("missing.txt"), testing::ExitedWithCode(103), "");
}

// The default open is read-write, which the system refuses for a directory. A read-only open of a
// directory would succeed, and the failure would come later, at the read.
TEST_F(FingerprintTest, DirectoryIsFileNotOpen) {
  ASSERT_EQ(::mkdir("quote.txt", 0755), 0);
  EXPECT_EXIT(FingerprintFile("quote.txt"), testing::ExitedWithCode(103), "");
}

TEST_F(FingerprintTest, ReadOnlyFileIsFileNotOpen) {
  if (!OpenIsRefused(kReadOnlyFile, O_RDWR)) GTEST_SKIP() << "no read-only file to borrow";
  EXPECT_EXIT(FingerprintFile(kReadOnlyFile), testing::ExitedWithCode(103), "");
}

// This file opens read-write, but its offset 0 is an address that is not mapped, so the first read
// fails. Exit code 100 instead of 103 shows that the open was passed.
TEST_F(FingerprintTest, FailingReadIsReadError) {
  EXPECT_EXIT(FingerprintFile("/proc/self/mem"), testing::ExitedWithCode(100), "");
}

// Writes bytes to path through a writer that folds the fingerprint, in
// pieces of pieceSize bytes (all at once when 0), as the quote job writes
// its quote; returns the folded CRC.
std::uint32_t WriteFolded(const std::string& path, const std::string& bytes, std::size_t pieceSize = 0) {
  // Folding must be switched on after the file is created and before the first write, or the first
  // bytes are missing from the CRC. foldedValue is read only after the close, when the last block
  // has gone out.
  ByteWriter writer;
  EXPECT_EQ(CreateByteFile(path, FileRole::kQuote, writer), 0);
  FoldFingerprint(writer);
  // One more than the size makes a single step cover everything, and keeps the step above 0 for
  // empty input; a step of 0 would never advance the loop.
  if (pieceSize == 0) pieceSize = bytes.size() + 1;
  for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
    // substr shortens the last piece to what is left: 70000 bytes in pieces of 81 make 864 full
    // pieces and one of 16.
    WriteBytes(writer, std::string_view(bytes).substr(at, pieceSize));
  }
  CloseByteFile(writer);
  return writer.foldedValue;
}

// One file to write: size is its length in bytes, and a pieceSize of 0 hands it over in a single
// write.
struct FoldCase {
  const char* label;
  std::size_t size;
  std::size_t pieceSize;
};

// gtest finds this by the argument's type, so it must stay in the same namespace as FoldCase.
void PrintTo(const FoldCase& c, std::ostream* os) { *os << c.label; }

class FingerprintFoldTest : public FingerprintTest, public testing::WithParamInterface<FoldCase> {};

// Around the write block and across it, in small pieces and in pieces
// larger than the block (which go out without it): the CRC folded on the
// way out is that of the whole file as it lies on disk.
TEST_P(FingerprintFoldTest, FoldedCrcIsThatOfTheWholeFile) {
  const FoldCase& c = GetParam();
  std::string bytes = RandomBytes(c.size, static_cast<unsigned>(c.size + c.pieceSize));
  std::uint32_t crc = WriteFolded("quote.txt", bytes, c.pieceSize);
  // Stops here if the file itself is wrong, since comparing CRCs would then say nothing about the
  // folding.
  ASSERT_EQ(ReadFileBytes("quote.txt"), bytes);
  EXPECT_EQ(FormatHex8(crc), ReferenceFingerprint(bytes));
  // The value folded while writing must also equal the one read back, because check mode compares
  // a record made the first way with a fingerprint made the second way.
  EXPECT_EQ(FormatHex8(crc), FingerprintFile("quote.txt"));
}

constexpr std::size_t kBlock = kWriteBlockBytes;

// Three pieces of kBlock / 3 + 7 come to at least kBlock + 19 bytes, so those pieces do not line
// up with the end of the first block.
INSTANTIATE_TEST_SUITE_P(Sizes, FingerprintFoldTest,
                         testing::Values(FoldCase{"Empty", 0, 0}, FoldCase{"OneByte", 1, 0},
                                         FoldCase{"Lines", 70000, 81}, FoldCase{"BlockLessOne", kBlock - 1, 0},
                                         FoldCase{"Block", kBlock, 0}, FoldCase{"BlockAndOne", kBlock + 1, 0},
                                         FoldCase{"BlocksInLines", 3 * kBlock + 5, 84},
                                         FoldCase{"PiecesAcrossTheBlockEnd", 3 * kBlock + 5, kBlock / 3 + 7},
                                         FoldCase{"PiecesLargerThanTheBlock", 3 * kBlock + 5, kBlock + 9}),
                         [](const testing::TestParamInfo<FoldCase>& p) { return std::string(p.param.label); });

// The old record has 25 bytes, so writing 8 digits over it without dropping the rest would leave a
// tail that the exact comparison catches. No line end follows the digits.
TEST_F(FingerprintTest, RecordHoldsEightDigitsAndNothingElse) {
  WriteFileBytes(kRecordFileName, "an older, longer record\r\n");
  WriteFingerprintRecord(WriteFolded("quote.txt", "Hello, sysop.\r\n"));
  EXPECT_EQ(ReadFileBytes(kRecordFileName), ReferenceFingerprint("Hello, sysop.\r\n"));
}

TEST_F(FingerprintTest, RecordOfEmptyQuote) {
  WriteFingerprintRecord(WriteFolded("quote.txt", ""));
  EXPECT_EQ(ReadFileBytes(kRecordFileName), "00000000");
}

// A file cannot be renamed over a directory, not even by root, so the record fails wherever the
// test runs. The quote was closed before that and must keep its bytes.
TEST_F(FingerprintTest, RecordThatCannotBeCreatedEndsAndLeavesQuoteAlone) {
  std::uint32_t crc = WriteFolded("quote.txt", "complete\r\n");
  ASSERT_EQ(::mkdir(kRecordFileName, 0755), 0);
  EXPECT_EXIT(WriteFingerprintRecord(crc), testing::ExitedWithCode(5), "");
  EXPECT_EQ(ReadFileBytes("quote.txt"), "complete\r\n");
}

// A link at QUOTES.CRC (planted in the node folder) is replaced by the
// record; what it led to is never written, created or removed.
TEST_F(FingerprintTest, RecordReplacesALinkAndLeavesItsTargetAlone) {
  struct Case {
    const char* label;
    const char* linkTarget;
    const char* victim;  // a file at the target, "" for none
  } cases[] = {
      {"link to a file", "victim.txt", "the sysop's file\r\n"},
      {"dangling link", "created.txt", ""},
      {"link to a device", "/dev/full", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Clears the record left by the previous case, as symlink fails on a name that is taken.
    // remove takes away a link, not its target.
    std::filesystem::remove(kRecordFileName);
    if (c.victim[0] != '\0') WriteFileBytes(c.linkTarget, c.victim);
    ASSERT_EQ(::symlink(c.linkTarget, kRecordFileName), 0);
    WriteFingerprintRecord(WriteFolded("quote.txt", "complete\r\n"));
    struct stat record {};
    // lstat looks at the name itself. stat would follow a link that was left in place and could
    // report its target as a regular file.
    ASSERT_EQ(::lstat(kRecordFileName, &record), 0);
    EXPECT_TRUE(S_ISREG(record.st_mode));
    EXPECT_EQ(ReadFileBytes(kRecordFileName), ReferenceFingerprint("complete\r\n"));
    if (c.victim[0] != '\0') {
      EXPECT_EQ(ReadFileBytes(c.linkTarget), c.victim);
    } else if (c.linkTarget[0] != '/') {
      EXPECT_FALSE(Exists(c.linkTarget));
    }
  }
  // The device node must still be a character device, neither removed nor replaced by a regular
  // file, which a run as root could do.
  struct stat device {};
  EXPECT_EQ(::stat("/dev/full", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
  // Nothing but the files named above: no new file left beside the record.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
  // Directory order is unspecified, so the names are sorted; upper case sorts first. victim.txt
  // remains from the first case, and created.txt must be absent.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{kRecordFileName, "quote.txt", "victim.txt"}));
}

// Check mode: every outcome as (quote file, record) before and after.
struct CheckCase {
  // The last two fields say whether each name exists afterwards. For a file that was not there
  // before, false means that check mode did not create it.
  const char* label;
  bool quoteExists;
  std::string quoteAfterRecord;  // the quote file's bytes when check mode runs
  bool recordExists;
  std::string recordSuffix;  // appended to the true fingerprint
  bool lowerCaseRecord;
  std::string recordPrefix;
  bool quoteKept;
  bool recordKept;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.label; }

// The literals are split after \x03 because a hex escape takes in all hex digits that follow:
// "\x037" would be read as one escape, not as byte 3 and the digit 7.
const std::string kQuote =
    "\x03"
    "7Quoted line one.\r\n\x03"
    "0And two.\r\n";

class CheckModeTest : public FingerprintTest, public testing::WithParamInterface<CheckCase> {};

// The record is made from kQuote, while the file gets quoteAfterRecord, so a case alters the quote
// simply by giving other bytes there.
TEST_P(CheckModeTest, DeletesOnlyAnUnchangedQuote) {
  const CheckCase& c = GetParam();
  if (c.recordExists) {
    std::string record = ReferenceFingerprint(kQuote);
    // This changes the record only if kQuote's fingerprint contains a letter. Whoever edits kQuote
    // must keep that true, or the RecordInLowerCase case tests an exact match.
    if (c.lowerCaseRecord) {
      for (char& ch : record) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    WriteFileBytes(kRecordFileName, c.recordPrefix + record + c.recordSuffix);
  }
  if (c.quoteExists) WriteFileBytes("quote.txt", c.quoteAfterRecord);
  std::string recordBefore = ReadFileBytes(kRecordFileName);
  RunCheckMode("quote.txt", "CITEMAKR.CFG");
  EXPECT_EQ(Exists("quote.txt"), c.quoteKept);
  if (c.quoteKept && c.quoteExists) {
    EXPECT_EQ(ReadFileBytes("quote.txt"), c.quoteAfterRecord);
  }
  EXPECT_EQ(Exists(kRecordFileName), c.recordKept);
  if (c.recordKept) {
    EXPECT_EQ(ReadFileBytes(kRecordFileName), recordBefore);
  }
}

// A CR or Ctrl-Z ends the record's text, and what follows is ignored. A lone LF or a blank counts
// as text and spoils the match. A mismatch keeps the quote but still removes the record; without a
// quote file the record stays.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckModeTest,
    testing::Values(CheckCase{"Unchanged", true, kQuote, true, "", false, "", false, false},
                    CheckCase{"ByteAdded", true, kQuote + "x", true, "", false, "", true, false},
                    CheckCase{"ByteRemoved", true, kQuote.substr(1), true, "", false, "", true, false},
                    CheckCase{"ByteAltered", true,
                              "\x03"
                              "7Quoted line One.\r\n\x03"
                              "0And two.\r\n",
                              true, "", false, "", true, false},
                    CheckCase{"RecordWithCrLf", true, kQuote, true, "\r\n", false, "", false, false},
                    CheckCase{"RecordWithCtrlZ", true, kQuote, true,
                              "\x1A"
                              "junk",
                              false, "", false, false},
                    CheckCase{"RecordWithLoneCrAndMore", true, kQuote, true, "\rjunk", false, "", false, false},
                    CheckCase{"RecordWithLoneLf", true, kQuote, true, "\n", false, "", true, false},
                    CheckCase{"RecordWithTrailingBlank", true, kQuote, true, " ", false, "", true, false},
                    CheckCase{"RecordInLowerCase", true, kQuote, true, "", true, "", true, false},
                    CheckCase{"RecordWithLeadingBlank", true, kQuote, true, "", false, " ", true, false},
                    CheckCase{"NoRecord", true, kQuote, false, "", false, "", true, false},
                    CheckCase{"NoQuoteFile", false, "", true, "", false, "", false, true}),
    [](const testing::TestParamInfo<CheckCase>& p) { return std::string(p.param.label); });

// Seven correct digits are not enough: the comparison must cover the full length, not just the
// characters the record has.
TEST_F(FingerprintTest, RecordShorterThanFingerprintDoesNotMatch) {
  WriteFileBytes("quote.txt", kQuote);
  WriteFileBytes(kRecordFileName, ReferenceFingerprint(kQuote).substr(0, 7));
  RunCheckMode("quote.txt", "CITEMAKR.CFG");
  EXPECT_TRUE(Exists("quote.txt"));
  EXPECT_FALSE(Exists(kRecordFileName));
}

// Runs the whole path: the CRC folded over 875 writes of 80 bytes goes into the record, and check
// mode, reading the file back, must find it equal and remove both files.
TEST_F(FingerprintTest, RecordAfterQuoteJobMatchesInCheckMode) {
  WriteFingerprintRecord(WriteFolded("quote.txt", RandomBytes(70000, 9), 80));
  RunCheckMode("quote.txt", "CITEMAKR.CFG");
  EXPECT_FALSE(Exists("quote.txt"));
  EXPECT_FALSE(Exists(kRecordFileName));
}

// Only the quote is looked up by the given path. The record is found in the current directory, not
// beside the quote in sub.
TEST_F(FingerprintTest, CheckModeTakesAPathInAnotherDirectory) {
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  WriteFileBytes("sub/quote.txt", kQuote);
  WriteFileBytes(kRecordFileName, ReferenceFingerprint(kQuote));
  RunCheckMode(dir_ + "/sub/quote.txt", "CITEMAKR.CFG");
  EXPECT_FALSE(Exists("sub/quote.txt"));
  EXPECT_FALSE(Exists(kRecordFileName));
}

// The call returns normally here, without ending the program. The directory is empty, so deleting
// the record with a call that also takes empty directories, such as std::filesystem::remove, would
// break the last check.
TEST_F(FingerprintTest, CheckModeIgnoresARecordItCannotDelete) {
  WriteFileBytes("quote.txt", kQuote);
  ASSERT_EQ(::mkdir(kRecordFileName, 0755), 0);  // not a file: never compared
  RunCheckMode("quote.txt", "CITEMAKR.CFG");
  EXPECT_TRUE(Exists("quote.txt"));
  EXPECT_TRUE(std::filesystem::is_directory(kRecordFileName));
}

// The quote is opened before the record is touched, so error 103 leaves the record in place for a
// later run. The child shares the directory, so its changes would be seen here.
TEST_F(FingerprintTest, CheckModeOnReadOnlyQuoteStopsBeforeTheRecord) {
  if (!OpenIsRefused(kReadOnlyFile, O_RDWR)) GTEST_SKIP() << "no read-only file to borrow";
  WriteFileBytes(kRecordFileName, "00000000");
  EXPECT_EXIT(RunCheckMode(kReadOnlyFile, "CITEMAKR.CFG"), testing::ExitedWithCode(103), "");
  EXPECT_EQ(ReadFileBytes(kRecordFileName), "00000000");
}

// A record that exists but refuses to open ends the program with 5; it is not treated like a
// missing record, where check mode returns. The quote is kept.
TEST_F(FingerprintTest, CheckModeWhenRecordCannotBeOpened) {
  if (!OpenIsRefused(kWriteOnlyFile, O_RDONLY)) GTEST_SKIP() << "no write-only file to borrow";
  WriteFileBytes("quote.txt", kQuote);
  ASSERT_EQ(::symlink(kWriteOnlyFile, kRecordFileName), 0);
  EXPECT_EXIT(RunCheckMode("quote.txt", "CITEMAKR.CFG"), testing::ExitedWithCode(5), "");
  EXPECT_TRUE(Exists("quote.txt"));
}

// The link opens for reading, but the read at offset 0 fails, so the exit code is 100 rather than
// the 5 of a failed open. An unread record must not cost the quote.
TEST_F(FingerprintTest, CheckModeWhenRecordCannotBeRead) {
  WriteFileBytes("quote.txt", kQuote);
  ASSERT_EQ(::symlink("/proc/self/mem", kRecordFileName), 0);
  EXPECT_EXIT(RunCheckMode("quote.txt", "CITEMAKR.CFG"), testing::ExitedWithCode(100), "");
  EXPECT_TRUE(Exists("quote.txt"));
}

TEST_F(FingerprintTest, CheckModeWhenMatchingQuoteCannotBeDeleted) {
  // A stable file that opens read-write for any user but cannot be removed.
  const std::string quote = "/proc/self/oom_score_adj";
  // The record has to match, or check mode would keep the quote and never reach the deletion that
  // is meant to fail.
  WriteFileBytes(kRecordFileName, FingerprintFile(quote));
  EXPECT_EXIT(RunCheckMode(quote, "CITEMAKR.CFG"), testing::ExitedWithCode(5), "");
}

}  // namespace
