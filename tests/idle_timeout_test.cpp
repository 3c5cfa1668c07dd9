// --idle-timeout: a caller who never types ends the run as a hang-up does,
// in every wait for a key; a caller who types keeps it going.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace {

const std::string kConfig = "3602\r\nSig\r\nH\r\nF\r\nUNDEFINED\r\n\r\n\r\n";

std::string LongMessage() {
  std::string message = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\n";
  for (int i = 1; i <= 60; ++i) message += "Line " + std::to_string(i) + " of a long message.\r\n";
  return message;
}

struct IdleWait {
  const char* where;
  std::vector<std::string> args;
  std::vector<std::string> keys;  // typed one after another; then nothing more
};

TEST(IdleTimeoutTest, NoKeyEndsEveryWaitAsAHangUp) {
  const IdleWait cases[] = {
      {"the question", {"msg.txt", "quote.txt"}, {}},
      {"the menu", {"msg.txt", "quote.txt"}, {"y"}},
      {"the information box", {"msg.txt", "quote.txt"}, {"y", "i"}},
      {"the help box", {"msg.txt", "quote.txt"}, {"y", "h"}},
      {"Select Lines", {"msg.txt", "quote.txt"}, {"y", "s", "2"}},
      {"Preview's next page", {"msg.txt", "quote.txt"}, {"y", "p", "1"}},
      {"the end of the preview", {"msg.txt", "quote.txt"}, {"y", "p", "1", " ", " ", " "}},
      {"the setup screen", {"/S"}, {"1", "2"}},
  };
  for (const IdleWait& c : cases) {
    SCOPED_TRACE(c.where);
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), LongMessage());
    WriteFileBytes(dir.At("CITEMAKR.CFG"), kConfig);
    std::vector<std::string> args = {"--idle-timeout=1", "--log=run.log"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<PtyStep> steps;
    for (const std::string& key : c.keys) steps.push_back({key});
    PtyResult r = RunCiteMakerOnPty(args, steps, dir.path, 6000);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 255);
    EXPECT_LT(r.elapsedAfterLastStepMs, 4000);
    EXPECT_TRUE(r.modeRestored);
    std::string log = ReadFileBytes(dir.At("run.log"));
    EXPECT_NE(log.find("\t255\tno key for 1 seconds\n"), std::string::npos) << log;
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
    EXPECT_EQ(ReadFileBytes(dir.At("CITEMAKR.CFG")), kConfig);
  }
}

// The limit is for each wait, not for the run: keys that come in time,
// however long the run takes, keep it going; 0 waits for ever.
TEST(IdleTimeoutTest, KeysInTimeKeepTheRunGoing) {
  struct Case {
    const char* label;
    std::string option;
    std::vector<PtyStep> steps;
  };
  const Case cases[] = {
      {"keys within the limit",
       "--idle-timeout=2",
       {{"y", 0, false, 1200}, {"i", 0, false, 1200}, {"x", 0, false, 1200}, {"\x1b", 0, false, 1200}}},
      {"no limit", "--idle-timeout=0", {{"y"}, {"\x1b", 0, false, 2500}}},
      {"no option", "--log=other.log", {{"y"}, {"\x1b", 0, false, 2500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), LongMessage());
    PtyResult r = RunCiteMakerOnPty({c.option, "--log=run.log", "msg.txt", "quote.txt"}, c.steps, dir.path, 8000);
    EXPECT_FALSE(r.timedOut);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_NE(ReadFileBytes(dir.At("run.log")).find("no style taken (ESC)"), std::string::npos);
  }
}

}  // namespace
