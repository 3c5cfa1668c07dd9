// Faults a door program meets on a BBS: a full or unusable disk, standard
// streams that are full or closed, and a caller who hangs up or a BBS that
// stops the door while it waits for a key. Through the real binary.
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/host_session.h"
#include "support/run_program.h"

namespace {

constexpr char kRecord[] = "QUOTES.CRC";

const std::string kHeader = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
const std::string kMessage = kHeader + "Thanks for the tip.\r\nIt works now.\r\n";

// Enough body lines for several screenfuls of preview, or for a quote
// larger than any output buffer.
std::string LongMessage(int bodyLines) {
  std::string message = kHeader;
  for (int i = 1; i <= bodyLines; ++i) {
    message += "Line " + std::to_string(i) + " of a long message that needs more than one screen.\r\n";
  }
  return message;
}

// "Runtime error NNN at RRRR:OOOO." and CR LF, as the last thing written.
bool EndsWithRuntimeError(const std::string& output, int number) {
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03d", number);
  const std::string head = std::string("Runtime error ") + digits + " at ";
  const std::size_t tail = head.size() + 12;  // "RRRR:OOOO." and CR LF
  if (output.size() < tail || output.compare(output.size() - tail, head.size(), head) != 0) return false;
  std::string_view location(output.data() + output.size() - 12, 12);
  for (std::size_t i = 0; i < 9; ++i) {
    bool isHex = (location[i] >= '0' && location[i] <= '9') || (location[i] >= 'A' && location[i] <= 'F');
    if (i == 4 ? location[i] != ':' : !isHex) return false;
  }
  return location.substr(9) == ".\r\n";
}

// ---------------------------------------------------------------------------
// Files that cannot be written.

struct FileFault {
  const char* name;
  std::string message;
  std::string quotePath;   // relative to the run's directory unless absolute
  bool recordIsDirectory;  // QUOTES.CRC cannot be created
  int exitCode;
  bool errorMessage;   // the run-time error message is written
  bool quoteComplete;  // the quote file equals a normal run's
};

TEST(FileFaultTest, EndsWithTheErrorAndLeavesNoFalseRecord) {
  const FileFault faults[] = {
      {"quote file on a full device", kMessage, "/dev/full", false, 101, true, false},
      {"large quote on a full device", LongMessage(5000), "/dev/full", false, 101, true, false},
      {"quote path is a directory", kMessage, "sub", false, 2, false, false},
      {"record cannot be created", kMessage, "quote.txt", true, 5, true, false},
      {"large quote, record cannot be created", LongMessage(5000), "quote.txt", true, 5, true, false},
  };
  for (const FileFault& f : faults) {
    TempDir reference;
    WriteFileBytes(reference.At("msg.txt"), f.message);
    ASSERT_EQ(RunIn(reference, {"msg.txt", "quote.txt"}, "y3").exitCode, 0) << f.name;

    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), f.message);
    ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
    if (f.recordIsDirectory) {
      ASSERT_EQ(::mkdir(dir.At(kRecord).c_str(), 0755), 0);
    }
    RunResult r = RunIn(dir, {"msg.txt", f.quotePath}, "y3");
    EXPECT_FALSE(r.timedOut) << f.name;
    EXPECT_EQ(r.exitCode, f.exitCode) << f.name;
    if (f.errorMessage) {
      EXPECT_TRUE(EndsWithRuntimeError(r.output, f.exitCode)) << f.name << ": " << cp437::ToUtf8(r.output);
    } else {
      EXPECT_EQ(r.output.find("Runtime error"), std::string::npos) << f.name;
    }
    // A quote counts as finished only once its record is written: without
    // one it goes too.
    EXPECT_FALSE(PathExists(dir.At("quote.txt"))) << f.name;
    if (!f.recordIsDirectory) {
      EXPECT_FALSE(PathExists(dir.At(kRecord))) << f.name;
    }
    EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), f.message) << f.name;
  }
}

// ---------------------------------------------------------------------------
// Standard streams that are full or closed.

// Runs citemakr in dir with keys on standard input and standard output closed.
RunResult RunWithStdoutClosed(const TempDir& dir, const std::vector<std::string>& args, const std::string& keys) {
  RunOptions options;
  options.args = args;
  options.keys = keys;
  options.workDir = dir.path;
  options.stdoutClosed = true;
  return RunCiteMaker(options);
}

// A umask without the owner's write bit makes the new quote file
// read-only; reading it back for its fingerprint must still work.
TEST(FileFaultTest, ReadOnlyNewQuoteStillGetsItsFingerprint) {
  TempDir dir;
  chmod(dir.path.c_str(), 0777);
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  RunOptions options;
  options.args = {"msg.txt", "quote.txt"};
  options.keys = "y1";
  options.workDir = dir.path;
  options.fileMask = 0277;
  options.unprivileged = true;
  std::string cannot = CannotRunAsAnotherUser(dir.path, {{CiteMakerBinary(), "--version"}});
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  RunResult r = RunCiteMaker(options);
  EXPECT_EQ(r.exitCode, 0);
  std::string record = ReadFileBytes(dir.At(kRecord));
  EXPECT_EQ(record.size(), 8u);
  EXPECT_NE(record, "00000000");
  EXPECT_FALSE(ReadFileBytes(dir.At("quote.txt")).empty());
}

// A run as the other user keeps no group of the tests' own: a message only
// such a group may read is not read (else a test of what the other user
// cannot do would pass for the wrong reason).
TEST(FileFaultTest, AnUnprivilegedRunKeepsNoGroupOfTheTests) {
  TempDir dir;
  chmod(dir.path.c_str(), 0777);
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  std::string cannot = CannotRunAsAnotherUser(dir.path, {{CiteMakerBinary(), "--version"}});
  if (geteuid() != 0) cannot = "not run as root: no other user to become";
  if (!cannot.empty()) GTEST_SKIP() << cannot;
  constexpr gid_t kTestsGroup = 4242;  // a group of the tests' only while this runs
  ASSERT_EQ(chown(dir.At("msg.txt").c_str(), 0, kTestsGroup), 0);
  ASSERT_EQ(chmod(dir.At("msg.txt").c_str(), 0640), 0);
  gid_t groups[] = {kTestsGroup};
  ASSERT_EQ(setgroups(1, groups), 0);
  RunOptions options;
  options.args = {"msg.txt", "quote.txt"};
  options.keys = "y1";
  options.workDir = dir.path;
  options.unprivileged = true;
  RunResult r = RunCiteMaker(options);
  ASSERT_EQ(setgroups(0, nullptr), 0);
  EXPECT_NE(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage);
}

TEST(StandardStreamTest, FullStandardOutputEndsBeforeAnythingIsWritten) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  RunOptions options;
  options.args = {"msg.txt", "quote.txt"};
  options.workDir = dir.path;
  options.stdoutPath = "/dev/full";
  for (const char* keys : {"y1", "y\x1b"}) {
    options.keys = keys;
    EXPECT_EQ(RunCiteMaker(options).exitCode, 101) << keys;
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_FALSE(PathExists(dir.At(kRecord)));
  }
  options.args = {};
  EXPECT_EQ(RunCiteMaker(options).exitCode, 101);  // the usage text cannot be written either
}

TEST(StandardStreamTest, ClosedStandardOutputIsAWriteErrorAndNeverReachesAFile) {
  // A closed descriptor 1 must not be handed to the message or the quote
  // file, where screen output would land.
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  RunResult r = RunWithStdoutClosed(dir, {"msg.txt", "quote.txt"}, "y1");
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 105);  // file not open for output
  EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_FALSE(PathExists(dir.At(kRecord)));

  // The usage text cannot be written either.
  EXPECT_EQ(RunWithStdoutClosed(dir, {}, "").exitCode, 105);
}

TEST(StandardStreamTest, CheckModeWritesNothingSoAClosedOutputDoesNotStopIt) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  ASSERT_EQ(RunIn(dir, {"msg.txt", "quote.txt"}, "y1").exitCode, 0);
  ASSERT_TRUE(PathExists(dir.At(kRecord)));
  RunResult r = RunWithStdoutClosed(dir, {"quote.txt", "/C"}, "");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_FALSE(PathExists(dir.At(kRecord)));
}

TEST(StandardStreamTest, ClosedStandardInputIsAHangUpNotTheMessage) {
  // Were descriptor 0 handed to the message, its bytes "y1" would be read
  // as keys and choose a style.
  const std::string message = "y1\r\n11\r\n1111\r\n";
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), message);
  RunOptions options;
  options.args = {"msg.txt", "quote.txt"};
  options.workDir = dir.path;
  options.stdinClosed = true;
  RunResult r = RunCiteMaker(options);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_FALSE(PathExists(dir.At(kRecord)));
  EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), message);
}

// ---------------------------------------------------------------------------
// The caller hangs up, or the BBS stops the door, while it waits for a key.

struct WaitPoint {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> keys;  // typed one after another to reach it
  const char* shown;              // on the screen when it waits there
};

const WaitPoint kWaitPoints[] = {
    {"the question", {"msg.txt", "quote.txt"}, {}, "Do you want to quote the message?"},
    {"the menu", {"msg.txt", "quote.txt"}, {"y"}, "Press the key of a style"},
    {"the information box", {"msg.txt", "quote.txt"}, {"y", "i"}, "INFORMATION"},
    {"the help box", {"msg.txt", "quote.txt"}, {"y", "h"}, "HELP"},
    {"Select Lines", {"msg.txt", "quote.txt"}, {"y", "s"}, "Select Lines: the first"},
    {"Select Lines, a number half typed", {"msg.txt", "quote.txt"}, {"y", "s", "2"}, "Select Lines: the first"},
    {"the preview's first screenful", {"msg.txt", "quote.txt"}, {"y", "p", "1"}, "More follows"},
    {"the preview's end", {"msg.txt", "quote.txt"}, {"y", "p", "1", " ", " "}, "End of the preview"},
    {"the setup screen", {"/S"}, {}, "[S] Save Changes"},
    {"the setup screen, colors changed but not saved", {"/S"}, {"1", "2"}, "[S] Save Changes"},
};

struct Ending {
  const char* name;
  int signal;
  bool hangUp;
};

const Ending kEndings[] = {
    {"hang-up", 0, true},
    {"SIGHUP", SIGHUP, false},
    {"SIGTERM", SIGTERM, false},
};

void PrintTo(const WaitPoint& point, std::ostream* out) { *out << point.name; }

class WaitPointTest : public testing::TestWithParam<WaitPoint> {};

TEST_P(WaitPointTest, EndsAtOnceWithNothingWritten) {
  const WaitPoint& point = GetParam();
  for (const Ending& ending : kEndings) {
    SCOPED_TRACE(std::string(point.name) + ", " + ending.name);
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), LongMessage(40));
    std::vector<PtyStep> steps;
    for (const std::string& keys : point.keys) steps.push_back({keys});
    steps.push_back({"", ending.signal, ending.hangUp, 300});
    PtyResult r = RunCiteMakerOnPty(point.args, steps, dir.path);
    // The run really waited where it should before the line dropped.
    EXPECT_NE(cp437::ToUtf8(r.output).find(point.shown), std::string::npos) << cp437::ToUtf8(r.output);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_LT(r.elapsedAfterLastStepMs, 1000);
    if (!ending.hangUp) {
      EXPECT_TRUE(r.modeRestored);
    }
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_FALSE(PathExists(dir.At(kRecord)));
    EXPECT_FALSE(PathExists(dir.At("CITEMAKR.CFG")));
  }
}

INSTANTIATE_TEST_SUITE_P(Points, WaitPointTest, testing::ValuesIn(kWaitPoints),
                         [](const testing::TestParamInfo<WaitPoint>& point) {
                           std::string name;
                           for (const char* c = point.param.name; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

}  // namespace

namespace {

// SIGTERM while a long quote is being written: the run ends as a user
// break, and the half-written quote does not stay behind as if finished.
TEST(SignalFaultTest, SignalDuringTheQuoteJobLeavesNoQuote) {
  TempDir dir;
  std::string message = kHeader;
  const std::string line = "An ordinary line of a message, the way an editor wraps it, 79 bytes long ....\r\n";
  message.reserve(120u << 20);
  while (message.size() < (120u << 20)) message += line;
  WriteFileBytes(dir.At("msg.txt"), message);
  message.clear();
  // 20 ms after the key: an optimised build on idle CPUs quotes the whole
  // 120 MB in well under a tenth of a second now.
  PtyResult r = RunCiteMakerOnPty({"msg.txt", "quote.txt"}, {{"y"}, {"1"}, {"", SIGTERM, false, 20}}, dir.path, 20000);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_FALSE(PathExists(dir.At(kRecord)));
  EXPECT_TRUE(r.modeRestored);
}

}  // namespace

namespace {

// A quote path that names the message, CITEMAKR.CFG or QUOTES.CRC (under
// any spelling) would destroy it: the run ends as when the quote file
// cannot be created, and every file stays as it was.
TEST(FileFaultTest, QuotePathNamingAKeptFileChangesNothing) {
  const std::string kConfig = "4701\r\nMine\r\nhead\r\nfoot\r\n";
  struct Case {
    const char* name;
    std::string quotePath;
    bool recordExists;
  } cases[] = {
      {"the message", "msg.txt", false},
      {"the message by another spelling", "./msg.txt", false},
      {"a hard link to the message", "link.txt", false},
      {"the configuration", "CITEMAKR.CFG", false},
      {"an existing record", "QUOTES.CRC", true},
      {"a record still to come", "QUOTES.CRC", false},
      {"a record still to come, by another spelling", "./QUOTES.CRC", false},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    ASSERT_EQ(link(dir.At("msg.txt").c_str(), dir.At("link.txt").c_str()), 0) << c.name;
    WriteFileBytes(dir.At("CITEMAKR.CFG"), kConfig);
    if (c.recordExists) WriteFileBytes(dir.At(kRecord), "12345678");
    RunResult r = RunIn(dir, {"msg.txt", c.quotePath}, "y1");
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage) << c.name;
    EXPECT_EQ(ReadFileBytes(dir.At("CITEMAKR.CFG")), kConfig) << c.name;
    EXPECT_EQ(PathExists(dir.At(kRecord)), c.recordExists) << c.name;
    if (c.recordExists) {
      EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), "12345678") << c.name;
    }
  }
}

}  // namespace

namespace {

// A BBS may pass a non-blocking pipe or socket that its reader drains
// slowly: a full pipe is a wait, not a failed write.
TEST(StandardStreamTest, NonBlockingOutputThatFillsUpIsWaitedFor) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  RunOptions options;
  options.args = {"msg.txt", "quote.txt"};
  options.keys = "yIxHxIx1";
  options.workDir = dir.path;
  options.nonBlockingOutput = true;
  options.timeoutMs = 20000;
  RunResult r = RunCiteMaker(options);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_TRUE(PathExists(dir.At("quote.txt")));
  EXPECT_GT(r.output.size(), 8000u);
}

}  // namespace
