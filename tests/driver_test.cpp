// The command line, the quote dialogue's exits and the console's ends,
// through the real binary.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace {

const std::string kUsage =
    "CiteMaker!  Version 2.3\r\n"
    "\r\n"
    "Usage: CITEMAKR [input msg] [output quoted text]  for normal quoting.\r\n"
    "       CITEMAKR [output quoted text] [/C]  to test for aborted messages.\r\n"
    "       CITEMAKR [/S]  to setup CiteMaker! quoting colors.\r\n"
    "\r\n"
    "Command Line Parameters Are Incorrect.  Please Inform Your Sysop.\r\n";

const std::string kQuestion = "\x1b[2JDo you want to quote the message? [Y/n]:";

const char kMessage[] = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks for the tip.\r\n";

TEST(CommandLineTest, UsageErrorsPrintTheUsageText) {
  const std::vector<std::string> cases[] = {{}, {"x"}, {"/c"}, {"/C"}};
  for (const auto& args : cases) {
    TempDir dir;
    RunResult r = RunIn(dir, args);
    EXPECT_EQ(r.exitCode, 1) << testing::PrintToString(args);
    EXPECT_EQ(r.output, kUsage);
  }
}

TEST(QuoteDialogueTest, MissingMessageEndsSilentlyWithTwo) {
  TempDir dir;
  for (std::string path : {dir.At("missing.txt"), dir.path, std::string("/S")}) {
    RunResult r = RunIn(dir, {path, "quote.txt"}, "y1");
    EXPECT_EQ(r.exitCode, 2) << path;
    EXPECT_EQ(r.output, "") << path;  // the screen is not touched
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  }
}

TEST(QuoteDialogueTest, AnswerNEndsWithTwoAndLeavesThePrompt) {
  for (std::string key : {"N", "n"}) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, key + "1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, kQuestion);
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  }
}

TEST(QuoteDialogueTest, EscInTheMenuEndsWithZeroAndNoFiles) {
  // Enter, ESC and other keys all answer yes; an arrow key in the menu is
  // ignored and does not act as ESC or as its letters.
  for (std::string keys : {"y\x1b", "\r\x1b", "\x1b\x1b", "Yq\x1b", "y\x1b[A\x1b", "y\x1b[C\x1bOP\x1b"}) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    WriteFileBytes(dir.At("QUOTES.CRC"), "12345678");
    RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, keys);
    EXPECT_EQ(r.exitCode, 0) << testing::PrintToString(keys);
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_EQ(ReadFileBytes(dir.At("QUOTES.CRC")), "12345678");
    ASSERT_GE(r.output.size(), 8u);
    EXPECT_EQ(r.output.substr(r.output.size() - 8), "\x1b[0m\x1b[2J");
  }
}

TEST(QuoteDialogueTest, CtrlCAndTheEndOfInputAreUserBreaks) {
  for (std::string keys : {"\x03", "y\x03", "y", "", "y\x1b[A"}) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, keys);
    EXPECT_EQ(r.exitCode, 255) << testing::PrintToString(keys);
    EXPECT_LT(r.elapsedMs, 1000);
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
    EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
    // Nothing is written after the break, not even a color reset.
    EXPECT_EQ(r.output.find("\x1b[0m\x1b[2J"), std::string::npos);
  }
}

TEST(ConsoleOutputTest, ClosedPipeIsAWriteErrorNotASignal) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  // The reader goes away before the menu is written: the write fails with
  // EPIPE, which must end the run with its error rather than kill it.
  std::string command = "cd " + dir.path + " && (sleep 0.3; printf 'y\\033') | " + CiteMakerBinary() +
                        " msg.txt quote.txt | true; echo ${PIPESTATUS[1]}";
  FILE* shell = popen(("bash -c '" + command + "'").c_str(), "r");
  ASSERT_NE(shell, nullptr);
  char status[16] = {};
  ASSERT_NE(fgets(status, sizeof status, shell), nullptr);
  pclose(shell);
  EXPECT_EQ(std::string(status), "101\n");
}

// Through a pseudo-terminal, as a BBS door would run it.
TEST(TerminalModeTest, RestoredAfterEveryEnd) {
  struct Case {
    const char* name;
    std::vector<PtyStep> steps;
    int exitCode;
  } cases[] = {
      {"ESC in the menu", {{"y"}, {"\x1b"}}, 0},       {"Ctrl-C at the question", {{"\x03"}}, 255},
      {"Ctrl-C in the menu", {{"y"}, {"\x03"}}, 255},  {"SIGTERM in the menu", {{"y"}, {"", SIGTERM}}, 255},
      {"SIGHUP at the question", {{"", SIGHUP}}, 255}, {"SIGINT in the menu", {{"y"}, {"", SIGINT}}, 255},
  };
  for (const auto& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    PtyResult r = RunCiteMakerOnPty({"msg.txt", "quote.txt"}, c.steps, dir.path);
    EXPECT_FALSE(r.timedOut) << c.name;
    EXPECT_EQ(r.exitCode, c.exitCode) << c.name;
    EXPECT_TRUE(r.modeRestored) << c.name;
    EXPECT_LT(r.elapsedAfterLastStepMs, 1000) << c.name;
    EXPECT_FALSE(PathExists(dir.At("quote.txt"))) << c.name;
    EXPECT_NE(r.output.find("Do you want to quote the message? [Y/n]:"), std::string::npos) << c.name;
  }
}

TEST(TerminalModeTest, HangUpEndsTheRunAtOnce) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  PtyResult r = RunCiteMakerOnPty({"msg.txt", "quote.txt"}, {{"y"}, {"", 0, true}}, dir.path);
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_LT(r.elapsedAfterLastStepMs, 1000);
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
}

TEST(TerminalModeTest, EnterArrivesAsCrAndKeysAreNotEchoed) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  // Enter answers the question; a backquote in the menu is neither echoed nor taken.
  PtyResult r = RunCiteMakerOnPty({"msg.txt", "quote.txt"}, {{"\r"}, {"`"}, {"\x1b"}}, dir.path);
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output.find('`'), std::string::npos);
  EXPECT_TRUE(r.modeRestored);
}

}  // namespace
