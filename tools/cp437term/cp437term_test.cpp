// cp437term end to end: the built binary runs small commands and citemakr.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>

#include "platform/program_version.h"
#include "run_term_for_test.h"

namespace {

// The pseudo-terminal turns LF into CR LF; drop every CR to compare lines.
std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

// Counts matches that do not overlap, since each search goes on behind the last match: "aa" is
// found once in "aaa". part must not be empty, or the search would find the same place for ever.
std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A failed ASSERT leaves only this helper; the calling test runs on, though it is marked as
// failed. The mode counts only when the file is created, and the umask still applies to it.
void WriteFile(const std::string& path, const std::string& bytes, mode_t mode = 0644) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, mode);
  ASSERT_GE(fd, 0) << path;
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  ASSERT_EQ(close(fd), 0);
}

TEST(Cp437Term, ShowsCodePage437AsUtf8AndKeepsSequences) {
  // printf turns the octal escapes into single bytes, so cp437term receives code page 437 and not
  // UTF-8. An escape takes at most three digits: \0334 is ESC followed by the character 4. Bytes 1
  // and 3 are shown as pictures, while ESC passes through unchanged.
  TermResult r = RunCp437Term({.args = {"printf", "\\332\\304\\277 \\033[1;37mA\\001\\003\\0334 \\376"}});
  EXPECT_EQ(r.exitCode, 0);
  // The literal is split after \x1B because a hex escape takes every hex digit that follows, and
  // the 4 would become part of it.
  EXPECT_EQ(r.output,
            "┌─┐ \x1B[1;37mA☺♥\x1B"
            "4 ■");
  EXPECT_EQ(r.errors, "");
}

TEST(Cp437Term, ShowsAllOfALargeOutputOfAnEndedCommand) {
  // tr makes each zero byte the code page 437 full block. The command may end while much of this
  // is still unread in the pseudo-terminal, and none of it may be lost.
  TermResult r = RunCp437Term({.args = {"sh", "-c", "head -c 50000 /dev/zero | tr '\\000' '\\333'"}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(CountOf(r.output, "█"), 50000u);
  // Each block takes three bytes in UTF-8, so 150000 bytes for 50000 blocks leave no room for
  // anything else in the output.
  EXPECT_EQ(r.output.size(), 50000u * 3);
}

struct ExitCase {
  const char* name;
  std::vector<std::string> args;
  int exitCode;
};

void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }

class ExitCodes : public ::testing::TestWithParam<ExitCase> {};

TEST_P(ExitCodes, PassesTheCommandsCodeOn) {
  TermResult r = RunCp437Term({.args = GetParam().args});
  // Checked apart from the code, so that a run stopped by the time limit is reported as such.
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, GetParam().exitCode) << GetParam().name << "\n" << r.errors;
}

// A command ended by a signal gives 128 plus the signal's number, as in a shell: SIGTERM is 15, so
// 143. The first "--" belongs to cp437term and is not passed on as the command.
INSTANTIATE_TEST_SUITE_P(Commands, ExitCodes,
                         ::testing::Values(ExitCase{"Success", {"true"}, 0},
                                           ExitCase{"OwnCode", {"sh", "-c", "exit 42"}, 42},
                                           ExitCase{"Code255", {"sh", "-c", "exit 255"}, 255},
                                           ExitCase{"KilledBySignal", {"sh", "-c", "kill -TERM $$"}, 128 + SIGTERM},
                                           ExitCase{"CommandAfterDoubleDash", {"--", "sh", "-c", "exit 5"}, 5}),
                         [](const testing::TestParamInfo<ExitCase>& p) { return std::string(p.param.name); });

TEST(Cp437Term, CommandNotFoundEndsWith127LikeAShell) {
  TermResult r = RunCp437Term({.args = {"no-such-command-cp437term"}});
  EXPECT_EQ(r.exitCode, 127);
  // Comparing the whole text also shows that the failed start is reported once and by cp437term
  // alone.
  EXPECT_EQ(r.errors, "cp437term: no-such-command-cp437term: command not found\n");
  EXPECT_EQ(r.output, "");
}

TEST(Cp437Term, CommandThatCannotRunEndsWith126) {
  std::string dir = MakeScratchDir();
  // Without an execute bit the file cannot be run even by root, so the result does not depend on
  // who runs the tests. 126 means found but not runnable, unlike 127 for not found.
  WriteFile(dir + "/not-executable", "echo no\n", 0644);
  TermResult r = RunCp437Term({.args = {dir + "/not-executable"}});
  EXPECT_EQ(r.exitCode, 126);
  EXPECT_NE(r.errors.find("not-executable: cannot run the command"), std::string::npos) << r.errors;
  std::filesystem::remove_all(dir);
}

TEST(Cp437Term, WithoutCommandPrintsUsageAndFails) {
  TermResult r = RunCp437Term({});
  EXPECT_EQ(r.exitCode, 1);
  // A missing command is an error, so the usage goes to standard error and standard output stays
  // empty; the --help text goes to standard output.
  EXPECT_EQ(r.errors, "usage: cp437term [--] COMMAND [ARGS...]\n" + TryHelpLine("cp437term"));
  EXPECT_EQ(r.output, "");
}

// --version and --help answer for cp437term itself, as in every program of
// the package, instead of running a command of that name.
TEST(Cp437Term, AnswersVersionAndHelpItself) {
  TermResult version = RunCp437Term({.args = {"--version"}});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, VersionText("cp437term"));
  TermResult help = RunCp437Term({.args = {"--help"}});
  EXPECT_EQ(help.exitCode, 0);
  // rfind with position 0 looks only at the start of the text, so 0 means that the help begins
  // with this line.
  EXPECT_EQ(help.output.rfind("usage: cp437term [--] COMMAND [ARGS...]\n", 0), 0u) << help.output;
  // The line feed in front ties each text to the start of a line, so an option merely mentioned in
  // a sentence does not count.
  for (const char* option : {"\n  --  ", "\n  -h, --help  ", "\n  --version  ", "\nExit status: "}) {
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  }
  const std::string bugs = BugReportLine();
  // The subtraction below is unsigned: with a shorter help text it would wrap round and substr
  // would throw, so the test must end here first.
  ASSERT_GE(help.output.size(), bugs.size());
  EXPECT_EQ(help.output.substr(help.output.size() - bugs.size()), bugs);
}

TEST(Cp437Term, CommandSeesAnEightyByTwentyFiveTerminal) {
  TermResult r = RunCp437Term({.args = {"sh", "-c", "stty size; tty"}});
  EXPECT_EQ(r.exitCode, 0);
  // stty prints rows before columns, hence 25 80. The number after /dev/pts/ differs from run to
  // run, so only the beginning is compared.
  EXPECT_EQ(WithoutCr(r.output).rfind("25 80\n/dev/pts/", 0), 0u) << r.output;
}

TEST(Cp437Term, EndOfInputLeavesTheCommandRunning) {
  // There are no keys to send, so the input can end while the command still sleeps. The word
  // "done" appears only if cp437term waits for the command instead of ending with its input.
  TermResult r = RunCp437Term({.args = {"sh", "-c", "sleep 0.3; printf done"}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.output, "done");
}

// The command prints R only once its terminal is raw, and the keys wait for that. In the normal
// mode Ctrl-C would raise a signal, DEL would erase and CR would become LF, so the five bytes
// would not arrive as sent.
TEST(Cp437Term, PassesKeysFromAPipeByteForByte) {
  TermResult r = RunCp437Term({.args = {"sh", "-c", "stty raw -echo; printf R; head -c 5 | od -An -tx1"},
                               .steps = {{.waitFor = "R", .keys = "\x03y\x1B\x7F\r"}}});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("03 79 1b 7f 0d"), std::string::npos) << r.output;
}

TEST(Cp437Term, OnATerminalSendsCtrlCAsAByteAndRestoresTheMode) {
  // Two terminals are involved here: the command makes its own raw with stty, while cp437term has
  // to make the outer one raw, or Ctrl-C typed there would become SIGINT.
  TermResult r = RunCp437Term({.args = {"sh", "-c", "stty raw -echo; printf R; head -c 2 | od -An -tx1"},
                               .steps = {{.waitFor = "R", .keys = "\x03q"}},
                               .onTerminal = true});
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_NE(r.output.find("03 71"), std::string::npos) << r.output;
  // modeRestored tells something only if the mode was changed at all, so both are checked.
  EXPECT_TRUE(r.wasRaw);
  EXPECT_TRUE(r.modeRestored);
}

TEST(Cp437Term, ForwardsAStopSignalAndPassesTheCommandsCode) {
  // A shell runs a trap only after its current foreground command ends, so the loop sleeps in
  // short pieces and answers within about 0.05 seconds. Code 7 can come only from the trap, which
  // shows that the signal reached the command.
  TermResult r =
      RunCp437Term({.args = {"sh", "-c", "trap 'printf got; exit 7' TERM; printf R; while :; do sleep 0.05; done"},
                    .steps = {{.waitFor = "R", .signal = SIGTERM}},
                    .closeInputAfterSteps = false});
  EXPECT_EQ(r.exitCode, 7);
  EXPECT_NE(r.output.find("got"), std::string::npos) << r.output;
}

TEST(Cp437Term, EndsSoonAfterAStopSignalTheCommandIgnores) {
  // An ignored signal stays ignored in the programs a shell starts, so sleep does not end on
  // SIGTERM either. The limit of 6 seconds is below the 10 of the sleep: a run that ends in time
  // was ended by cp437term and did not wait for the command.
  TermResult r = RunCp437Term({.args = {"sh", "-c", "trap '' TERM; printf R; sleep 10"},
                               .steps = {{.waitFor = "R", .signal = SIGTERM}},
                               .closeInputAfterSteps = false,
                               .timeoutMs = 6000});
  EXPECT_FALSE(r.timedOut);
  EXPECT_EQ(r.exitCode, 128 + SIGTERM);
}

TEST(Cp437Term, OnATerminalRestoresTheModeAfterAStopSignal) {
  TermResult r = RunCp437Term(
      {.args = {"sh", "-c", "printf R; sleep 10"}, .steps = {{.waitFor = "R", .signal = SIGHUP}}, .onTerminal = true});
  EXPECT_FALSE(r.timedOut);
  // The command sets no trap here, so the code is 128 plus SIGHUP's 1, which is 129.
  EXPECT_EQ(r.exitCode, 128 + SIGHUP);
  EXPECT_TRUE(r.wasRaw);
  EXPECT_TRUE(r.modeRestored);
}

// citemakr itself, as a sysop would run it.

TEST(Cp437TermWithCiteMaker, ShowsTheUsageText) {
  TermResult r = RunCp437Term({.args = {CiteMakerBinaryPath(), "/x"}});
  EXPECT_EQ(r.exitCode, 1);
  // The whole output is compared, so a stray escape sequence or a line changed on the way through
  // the pseudo-terminal would fail the test.
  EXPECT_EQ(WithoutCr(r.output),
            "CiteMaker!  Version 2.3\n"
            "\n"
            "Usage: CITEMAKR [input msg] [output quoted text]  for normal quoting.\n"
            "       CITEMAKR [output quoted text] [/C]  to test for aborted messages.\n"
            "       CITEMAKR [/S]  to setup CiteMaker! quoting colors.\n"
            "\n"
            "Command Line Parameters Are Incorrect.  Please Inform Your Sysop.\n");
}

// Two header lines, the author with a number and the date, come before the text to quote. The
// lines end in CR LF.
const char kMessage[] =
    "JOHN DOE #5\r\n"
    "Mon Jun 14 21:35:08 1993\r\n"
    "Thanks for the tip.\r\n"
    "It works now.\r\n";

TEST(Cp437TermWithCiteMaker, QuotesWithKeysTypedThroughIt) {
  std::string dir = MakeScratchDir();
  WriteFile(dir + "/MSG", kMessage);
  // MSG and QUOTE are relative names, so they depend on workDir. Each key waits for its own
  // prompt: y accepts quoting, 2 picks a style from the menu.
  TermResult r = RunCp437Term({.args = {CiteMakerBinaryPath(), "MSG", "QUOTE"},
                               .steps = {{.waitFor = "[Y/n]:", .keys = "y", .pauseMs = 200},
                                         {.waitFor = "Please choose a quoting style:", .keys = "2", .pauseMs = 200}},
                               .workDir = dir});
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(access((dir + "/QUOTE").c_str(), F_OK), 0);
  // citemakr leaves this file beside the quote, so a finished run is recognised by both.
  EXPECT_EQ(access((dir + "/QUOTES.CRC").c_str(), F_OK), 0);
  // The menu's frame arrives as UTF-8 box drawing.
  EXPECT_NE(r.output.find("┌───"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(Cp437TermWithCiteMaker, CtrlCAtTheQuestionIsAUserBreak) {
  std::string dir = MakeScratchDir();
  WriteFile(dir + "/MSG", kMessage);
  TermResult r = RunCp437Term({.args = {CiteMakerBinaryPath(), "MSG", "QUOTE"},
                               .steps = {{.waitFor = "[Y/n]:", .keys = "\x03", .pauseMs = 200}},
                               .workDir = dir});
  // Ctrl-C is sent as byte 3, and citemakr itself answers it with 255. Death by SIGINT would have
  // given 128 + 2, or 130.
  EXPECT_EQ(r.exitCode, 255) << r.output;
  // A nonzero result means that the file does not exist: the break came at the question, before
  // any quote was written.
  EXPECT_NE(access((dir + "/QUOTE").c_str(), F_OK), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
