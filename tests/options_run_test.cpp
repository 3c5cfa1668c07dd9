// The long options' grammar through the real binary: --help, --version,
// a bad option's error line and exit code, and the --log line of each way
// a run can end.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "options/option_values.h"
#include "platform/program_version.h"
#include "support/run_program.h"

namespace {

// Runs the built program once or more per test, each time in a fresh temporary folder, and judges
// it from outside: exit code, standard output, standard error, the files left behind and the
// fields of its log line. RunWithErrors is used where standard error matters, and the bad options
// and the ways a run ends come from parameter tables. A test plants its files before the run,
// because the program finds them there by name. Log text goes through OnlyLogLine, which checks
// the shape of a single line and splits it with ParseLogLine. FIFOs stand in for files that must
// not be read: a run that opens one waits until its timeout.
const char kMessage[] = "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks for the tip.\r\n";

// Keeps the two streams apart, so a test can demand that help leaves standard error empty and that
// a bad option leaves the screen empty.
struct ErrorsRun {
  RunResult result;
  std::string errors;  // standard error
};

// Standard error goes to stderr.txt in the run's own folder; it is read back and then deleted, so
// a test that later looks at the folder, or runs there again, does not meet it.
ErrorsRun RunWithErrors(const TempDir& dir, std::vector<std::string> args, std::string keys = "") {
  RunOptions options;
  options.args = std::move(args);
  options.keys = std::move(keys);
  options.workDir = dir.path;
  options.stderrPath = dir.At("stderr.txt");
  // Bounds a run that blocks, as on a FIFO no one writes; the test then sees timedOut instead of
  // hanging itself.
  options.timeoutMs = 3000;
  ErrorsRun run;
  run.result = RunCiteMaker(options);
  run.errors = ReadFileBytes(dir.At("stderr.txt"));
  unlink(dir.At("stderr.txt").c_str());
  return run;
}

TEST(HelpTest, DescribesTheProgramItsCommandLinesAndEveryOption) {
  TempDir dir;
  ErrorsRun run = RunWithErrors(dir, {"--help"});
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  const std::string& help = run.result.output;
  // A byte of 0x80 or more fails whether char is signed (it is negative, so below 32) or unsigned
  // (it is not below 127). CR and tab fail too.
  for (char c : help) {
    ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "not printable ASCII with LF ends: " << int(c);
  }
  // This must stop the test, not just record a failure: back() on an empty string is undefined.
  ASSERT_FALSE(help.empty());
  EXPECT_EQ(help.back(), '\n');
  const std::string bugs = BugReportLine();
  // Guards the subtraction below. Were help shorter than the bug line, the unsigned difference
  // would wrap and substr would throw.
  ASSERT_GE(help.size(), bugs.size());
  EXPECT_EQ(help.substr(help.size() - bugs.size()), bugs) << "ends with where to report bugs";
  EXPECT_NE(help.find("3 --check-config found"), std::string::npos) << "exit status 3";
  for (const char* text :
       {"bulletin-board", "MESSAGE QUOTE", "QUOTE /C", "/S", "--colors=heart|ctrl-a|pipe|none", "default heart"}) {
    EXPECT_NE(help.find(text), std::string::npos) << text;
  }
  // Every option of the table begins a line of its own.
  for (const OptionRow& option : OptionTable()) {
    // The LF and two blanks in front tie the name to the start of a line, and the blank searched
    // for after it stops a longer name from passing for a shorter one. For --help, which takes no
    // value, the text sought is LF, two blanks, "--help" and a blank.
    std::string head = "\n  " + std::string(option.name);
    if (!option.valueForm.empty()) head += "=" + std::string(option.valueForm);
    EXPECT_NE(help.find(head + " "), std::string::npos) << option.name;
  }
  // Counting bytes is counting columns here, since the loop above has already stopped the test on
  // anything but printable ASCII.
  for (const std::string& line : SplitLines(help)) EXPECT_LE(line.size(), 79u) << line;
}

// --check-config says what a --width makes of the frames; without one it
// says nothing of it.
TEST(WidthRunTest, CheckConfigTellsTheColumnsOfTheFrames) {
  TempDir dir;
  RunResult wide = RunIn(dir, {"--check-config", "--width=100"});
  EXPECT_EQ(wide.exitCode, 0);
  // The expected range is the 100 columns asked for plus 5 to 9 for frame and shadow. A change to
  // the frames' borders has to be carried into these numbers.
  EXPECT_EQ(SplitLines(wide.output).front(),
            "--width=100: the framed styles re-flow the message to 100 columns; their lines take 105 to 109 "
            "columns with frame and shadow");
  RunResult plain = RunIn(dir, {"--check-config"});
  EXPECT_EQ(plain.output.find("--width"), std::string::npos) << plain.output;
}

TEST(HelpTest, VersionIsTheGnuForm) {
  TempDir dir;
  ErrorsRun run = RunWithErrors(dir, {"--version"});
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.result.output, VersionText("citemakr"));
  // The comparison above takes its expected text from VersionText, so it would follow a change of
  // wording there; this literal pins the first two lines. rfind with position 0 can match only at
  // the start, so a result of 0 means "begins with".
  EXPECT_EQ(run.result.output.rfind(
                "citemakr (CiteMaker) " CITEMAKR_VERSION "\nCopyright (C) 2026 The CiteMaker developers\n", 0),
            0u);
  EXPECT_EQ(run.errors, "");
}

TEST(HelpTest, AnsweredBeforeAnythingElseWhateverTheLineHolds) {
  // A CITEMAKR.CFG that cannot be read to its end (a FIFO no one writes)
  // would hold up any run that reads it.
  TempDir dir;
  ASSERT_EQ(mkfifo(dir.At("CITEMAKR.CFG").c_str(), 0644), 0);
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  // Help has to win over parameters that would start a quote, an unknown option, a bad value and
  // setup mode, wherever it stands on the line. In the last case it also wins over --version,
  // which comes after it.
  const std::vector<std::string> lines[] = {{"--help"},
                                            {"msg.txt", "quote.txt", "--help"},
                                            {"--nonsense", "--help"},
                                            {"--colors=x", "--help", "/S"},
                                            {"--help", "--version"}};
  for (const auto& args : lines) {
    ErrorsRun run = RunWithErrors(dir, args);
    EXPECT_FALSE(run.result.timedOut) << testing::PrintToString(args);
    EXPECT_EQ(run.result.exitCode, 0) << testing::PrintToString(args);
    EXPECT_EQ(run.result.output.rfind("citemakr - ", 0), 0u) << testing::PrintToString(args);
    EXPECT_EQ(run.errors, "");
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  }
  // The counterpart of the table's last case: with --version before --help the version is shown,
  // so the earlier of the two decides.
  ErrorsRun version = RunWithErrors(dir, {"/C", "--version", "--help"});
  EXPECT_EQ(version.result.output, VersionText("citemakr"));
}

// The error text leaves out the "citemakr: " in front as well; the test adds it, and the line that
// points to --help after it.
struct BadLine {
  const char* label;
  std::vector<std::string> args;
  std::string error;  // the line on standard error, without its LF
};
// GoogleTest finds this overload through the type's namespace, so it has to stay beside BadLine.
// Without it a failure would print the struct's raw bytes instead of the label.
void PrintTo(const BadLine& c, std::ostream* os) { *os << c.label; }

class BadOptionRunTest : public testing::TestWithParam<BadLine> {};

TEST_P(BadOptionRunTest, OneErrorLineExitOneAndNothingTouched) {
  const BadLine& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  WriteFileBytes(dir.At("QUOTES.CRC"), "12345678");
  // A FIFO configuration: reading it would hang the run.
  ASSERT_EQ(mkfifo(dir.At("CITEMAKR.CFG").c_str(), 0644), 0);
  // These keys would carry an accepted line through the menu to a written quote, so a run that
  // went on after the bad option would leave quote.txt or change QUOTES.CRC.
  ErrorsRun run = RunWithErrors(dir, c.args, "y1");
  EXPECT_FALSE(run.result.timedOut);
  EXPECT_EQ(run.result.exitCode, 1);
  EXPECT_EQ(run.result.output, "");  // no screen, not even the usage text
  EXPECT_EQ(run.errors, "citemakr: " + c.error + "\n" + TryHelpLine("citemakr"));
  EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  EXPECT_EQ(ReadFileBytes(dir.At("QUOTES.CRC")), "12345678");
}

// The labels become test names, so they must be unique and hold only letters, digits and
// underscores. The first case spells out the option list in order, so adding or moving an option
// means changing it here. An empty value (--charset=) and a missing one (--log) get different
// messages, and a control byte is shown escaped: byte 0x1B appears as \x1B.
INSTANTIATE_TEST_SUITE_P(
    Lines, BadOptionRunTest,
    testing::Values(
        BadLine{"UnknownAmongParameters",
                {"msg.txt", "--quote-style=3", "quote.txt"},
                "unknown option --quote-style; the options are --colors, --message-form, --line-ends, "
                "--control-lines, --from, --to, --date, --charset, --screen-charset, --log, --config, "
                "--threads, --idle-timeout, --reflow, --width, --quote-depth, --signature, --check-config, --help, "
                "--version"},
        BadLine{"BadColors",
                {"msg.txt", "quote.txt", "--colors=ansi"},
                "bad value \"ansi\" for --colors; valid values: heart, ctrl-a, pipe or none"},
        BadLine{"NotADate",
                {"--date=1993-02-30", "msg.txt", "quote.txt"},
                "bad value \"1993-02-30\" for --date; valid values: a calendar date written YYYY-MM-DD"},
        BadLine{"FromWithAnEscape",
                {"--from=\x1b[2J", "msg.txt", "quote.txt"},
                "bad value \"\\x1B[2J\" for --from; valid values: a name without control bytes, or nothing"},
        BadLine{"InCheckMode",
                {"quote.txt", "/C", "--line-ends=unix"},
                "bad value \"unix\" for --line-ends; valid values: dos or any"},
        BadLine{"InSetupMode", {"/S", "--charset="}, "bad value \"\" for --charset; valid values: cp437 or utf-8"},
        BadLine{"AloneIsNotTheUsageText", {"--log"}, "--log needs a value, as --log=VALUE; valid values: a file name"}),
    [](const testing::TestParamInfo<BadLine>& p) { return std::string(p.param.label); });

TEST(OptionGrammarRunTest, OptionsDoNotCountAsParameters) {
  // Two options and "/S": still setup mode, which ESC leaves.
  TempDir dir;
  ErrorsRun setup = RunWithErrors(dir, {"--colors=pipe", "/S", "--message-form=body"}, "\x1b");
  EXPECT_EQ(setup.result.exitCode, 0);
  EXPECT_NE(setup.result.output, "");
  // Options alone leave no parameter: the usage text, as with none.
  ErrorsRun usage = RunWithErrors(dir, {"--colors=pipe"});
  // The exit code is 1, as for a bad option, but the streams are the other way round: the usage
  // text is on standard output and standard error stays empty.
  EXPECT_EQ(usage.result.exitCode, 1);
  EXPECT_EQ(usage.result.output.rfind("CiteMaker!  Version 2.3\r\n", 0), 0u);
  EXPECT_EQ(usage.errors, "");
}

TEST(OptionGrammarRunTest, DoubleDashLetsAFileNameBeginWithTwoDashes) {
  TempDir dir;
  WriteFileBytes(dir.At("--msg"), kMessage);
  // The option before the bare "--" still counts as one, while the two words after it are file
  // names. Without the "--", --msg would be refused as an unknown option.
  ErrorsRun run = RunWithErrors(dir, {"--colors=heart", "--", "--msg", "--quote"}, "y1");
  EXPECT_EQ(run.result.exitCode, 0);
  EXPECT_EQ(run.errors, "");
  EXPECT_TRUE(PathExists(dir.At("--quote")));
}

// The fields of one log line.
struct LogLine {
  // The members stand in the order of the fields on the line. All are kept as text, so the exit
  // code is compared with std::to_string of the expected number.
  std::string time, pid, mode, args, exitCode, reason;
};

// Splits at tabs and tolerates a short line: "a", tab, "b" gives time "a" and pid "b", and the
// other fields stay empty. It checks nothing itself; OnlyLogLine counts the tabs first.
LogLine ParseLogLine(const std::string& line) {
  LogLine log;
  std::vector<std::string*> fields = {&log.time, &log.pid, &log.mode, &log.args, &log.exitCode, &log.reason};
  std::size_t from = 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // The last field is not searched for a tab and takes the rest of the line, so a surplus tab
    // would end up in reason.
    std::size_t tab = i + 1 < fields.size() ? line.find('\t', from) : std::string::npos;
    *fields[i] = line.substr(from, tab == std::string::npos ? std::string::npos : tab - from);
    if (tab == std::string::npos) break;
    from = tab + 1;
  }
  return log;
}

// True when text has the shape of pattern: "d" a digit, "+" a sign, any
// other character itself.
bool Matches(const std::string& text, const std::string& pattern) {
  // Equal lengths keep pattern[i] in range below and make the match cover the whole text.
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only the shape is checked: "99:99:99" fits "dd:dd:dd". In a pattern "d" and "+" cannot stand
    // for themselves, but "-", ":" and "T" do.
    bool ok = pattern[i] == 'd'   ? text[i] >= '0' && text[i] <= '9'
              : pattern[i] == '+' ? text[i] == '+' || text[i] == '-'
                                  : text[i] == pattern[i];
    if (!ok) return false;
  }
  return true;
}

// Checks the file holds exactly one well-formed line and returns it.
LogLine OnlyLogLine(const std::string& path) {
  std::string text = ReadFileBytes(path);
  EXPECT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
  // Five tabs separate six fields. A raw tab from a parameter would raise the count, and a raw
  // line end would raise the count of LFs above.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\t'), 5) << text;
  LogLine log = ParseLogLine(text.substr(0, text.size() - 1));
  EXPECT_TRUE(Matches(log.time, "dddd-dd-ddTdd:dd:dd+dd:dd")) << log.time;
  // The pattern is built to the pid's own length, so "4711" is held against "dddd": digits only,
  // however many, with no leading zero.
  EXPECT_TRUE(!log.pid.empty() && log.pid[0] != '0' && Matches(log.pid, std::string(log.pid.size(), 'd'))) << log.pid;
  return log;
}

// prepare is called without a null test, so a case that needs no files names Nothing. mode,
// params, exitCode and reason are the expected log fields; params holds the parameters without the
// options, so "msg.txt --help" is logged as "msg.txt".
struct LogCase {
  const char* label;
  std::vector<std::string> args;  // --log=run.log is added in front
  std::string keys;
  void (*prepare)(const TempDir& dir);
  std::string mode, params;
  int exitCode;
  std::string reason;
};
void PrintTo(const LogCase& c, std::ostream* os) { *os << c.label; }

void MessageOnly(const TempDir& dir) { WriteFileBytes(dir.At("msg.txt"), kMessage); }
// Has the same three-line form as kMessage but ends its lines with LF alone. A quote made from it
// is logged with "(LF line ends)", unless --line-ends=any was given.
void LfMessage(const TempDir& dir) { WriteFileBytes(dir.At("msg.txt"), "Ada Orr\nTue Dec 22 19:32:45 2026\nHi.\n"); }
void Nothing(const TempDir&) {}
void QuoteAndRecord(const TempDir& dir) {
  // A quote run leaves both files as they are after an untouched edit.
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  // Lets the program make quote.txt and QUOTES.CRC itself, so that they agree. The run has no
  // --log, so run.log still holds one line after the run under test.
  RunIn(dir, {"msg.txt", "quote.txt"}, "y1");
}
// The order matters: the record is made for the first quote, and overwriting the quote afterwards
// makes the two disagree, which check mode takes as an edit.
void ChangedQuote(const TempDir& dir) {
  QuoteAndRecord(dir);
  WriteFileBytes(dir.At("quote.txt"), "edited\r\n");
}
void GoodConfig(const TempDir& dir) { WriteFileBytes(dir.At("CITEMAKR.CFG"), "3602\r\n"); }
void NulColorConfig(const TempDir& dir) {
  // The length is given because the string would otherwise end at the NUL, after "36". The literal
  // is split because \0 followed by 2 would be read as the single octal escape \02. The six bytes
  // are 3, 6, NUL, 2, CR and LF.
  WriteFileBytes(dir.At("CITEMAKR.CFG"), std::string("36\0"
                                                     "2\r\n",
                                                     6));
}
void QuoteWithoutRecord(const TempDir& dir) { WriteFileBytes(dir.At("quote.txt"), "a quote\r\n"); }

class LogRunTest : public testing::TestWithParam<LogCase> {};

TEST_P(LogRunTest, OneLineSaysHowTheRunEnded) {
  const LogCase& c = GetParam();
  TempDir dir;
  c.prepare(dir);
  // Put in front so that in the bad-option cases the log's name has already been given when the
  // refused word comes.
  std::vector<std::string> args = {"--log=run.log"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  ErrorsRun run = RunWithErrors(dir, args, c.keys);
  EXPECT_EQ(run.result.exitCode, c.exitCode);
  LogLine log = OnlyLogLine(dir.At("run.log"));
  EXPECT_EQ(log.mode, c.mode);
  EXPECT_EQ(log.args, c.params);
  EXPECT_EQ(log.exitCode, std::to_string(c.exitCode));
  EXPECT_EQ(log.reason, c.reason);
}

// The parameters are logged as one string, in a form that keeps them apart: an empty word, or one
// with a blank or tab, is put in quotes, a control byte becomes \x and two hex digits, and a
// backslash is doubled. So "x y" in quotes is one parameter, not two. Switches are logged as
// typed, /c as well as /C. The note on LF line ends belongs to a written quote: ESC on the same
// message does not carry it.
INSTANTIATE_TEST_SUITE_P(
    Ends, LogRunTest,
    testing::Values(
        LogCase{"QuoteWritten",
                {"msg.txt", "quote.txt"},
                "y1",
                MessageOnly,
                "quote",
                "msg.txt quote.txt",
                0,
                "quote written"},
        LogCase{"QuoteOfLfMessage",
                {"msg.txt", "quote.txt"},
                "y1",
                LfMessage,
                "quote",
                "msg.txt quote.txt",
                0,
                "quote written (LF line ends)"},
        LogCase{"QuoteOfLfMessageAsTold",
                {"--line-ends=any", "msg.txt", "quote.txt"},
                "y1",
                LfMessage,
                "quote",
                "msg.txt quote.txt",
                0,
                "quote written"},
        LogCase{"EscOnLfMessage",
                {"msg.txt", "quote.txt"},
                "y\x1b",
                LfMessage,
                "quote",
                "msg.txt quote.txt",
                0,
                "no style taken (ESC)"},
        LogCase{"Esc",
                {"msg.txt", "quote.txt"},
                "y\x1b",
                MessageOnly,
                "quote",
                "msg.txt quote.txt",
                0,
                "no style taken (ESC)"},
        LogCase{"AnsweredN",
                {"msg.txt", "quote.txt"},
                "n",
                MessageOnly,
                "quote",
                "msg.txt quote.txt",
                2,
                "caller answered N"},
        LogCase{"NoMessage",
                {"gone.txt", "quote.txt"},
                "y1",
                Nothing,
                "quote",
                "gone.txt quote.txt",
                2,
                "cannot open the message file: No such file or directory"},
        LogCase{"QuoteCannotBeCreated",
                {"msg.txt", "no/such/dir/quote.txt"},
                "y1",
                MessageOnly,
                "quote",
                "msg.txt no/such/dir/quote.txt",
                2,
                "cannot create the quote file: No such file or directory"},
        LogCase{"QuoteOverTheMessage",
                {"msg.txt", "msg.txt"},
                "y1",
                MessageOnly,
                "quote",
                "msg.txt msg.txt",
                2,
                "cannot create the quote file: its name is that of the message, CITEMAKR.CFG or QUOTES.CRC"},
        LogCase{"CtrlC", {"msg.txt", "quote.txt"}, "y\x03", MessageOnly, "quote", "msg.txt quote.txt", 255, "Ctrl-C"},
        LogCase{"EndOfInput",
                {"msg.txt", "quote.txt"},
                "y",
                MessageOnly,
                "quote",
                "msg.txt quote.txt",
                255,
                "end of input"},
        LogCase{"ControlBytesEscaped",
                {"m\tsg.txt", "q\x1bte"},
                "",
                Nothing,
                "quote",
                "\"m\\x09sg.txt\" q\\x1Bte",
                2,
                "cannot open the message file: No such file or directory"},
        // A line end in a name, a blank, an empty word, a backslash, C1
        // controls raw and in UTF-8: each in the one form it has.
        LogCase{"EveryParameterInOneUnambiguousForm",
                {"a\nb", "", "x y", "\\", "\x85", "\xC2\x85", "\xC3\xA9\xE2\x82\xAC", "say \"hi\""},
                "",
                Nothing,
                "quote",
                "a\\x0Ab \"\" \"x y\" \\\\ \\x85 \\xC2\\x85 \xC3\xA9\xE2\x82\xAC \"say \\x22hi\\x22\"",
                2,
                "cannot open the message file: No such file or directory"},
        LogCase{"CheckDeletes",
                {"quote.txt", "/C"},
                "",
                QuoteAndRecord,
                "check",
                "quote.txt /C",
                0,
                "quote deleted (unchanged)"},
        LogCase{
            "CheckKeeps", {"/c", "quote.txt"}, "", ChangedQuote, "check", "/c quote.txt", 0, "quote kept (changed)"},
        LogCase{"CheckWithoutRecord",
                {"quote.txt", "/C"},
                "",
                QuoteWithoutRecord,
                "check",
                "quote.txt /C",
                0,
                "quote kept (no QUOTES.CRC)"},
        LogCase{"CheckWithoutQuote", {"quote.txt", "/C"}, "", Nothing, "check", "quote.txt /C", 0, "no quote file"},
        LogCase{"ColorsSaved", {"/S"}, "1S", Nothing, "setup", "/S", 0, "colours saved"},
        LogCase{"ColorsNotSaved", {"/s"}, "1A", Nothing, "setup", "/s", 0, "colours not saved"},
        LogCase{"Usage", {"only-one"}, "", Nothing, "usage", "only-one", 1, "usage text shown"},
        LogCase{"Help", {"msg.txt", "--help"}, "", Nothing, "help", "msg.txt", 0, "help shown"},
        LogCase{"Version", {"--version"}, "", Nothing, "help", "", 0, "version shown"},
        LogCase{"CheckConfigWithoutFile",
                {"--check-config"},
                "",
                Nothing,
                "check-config",
                "",
                0,
                "configuration understood"},
        LogCase{"CheckConfigUnderstood",
                {"--check-config"},
                "",
                GoodConfig,
                "check-config",
                "",
                0,
                "configuration understood"},
        LogCase{"CheckConfigProblems",
                {"--check-config"},
                "",
                NulColorConfig,
                "check-config",
                "",
                3,
                "configuration has problems"},
        LogCase{"BadOption",
                {"msg.txt", "quote.txt", "--colors=\x01"},
                "",
                MessageOnly,
                "usage",
                "msg.txt quote.txt",
                1,
                "bad option: --colors=\\x01"},
        LogCase{"BadOptionBeforeTheLog", {"--nope"}, "", Nothing, "usage", "", 1, "bad option: --nope"}),
    [](const testing::TestParamInfo<LogCase>& p) { return std::string(p.param.label); });

TEST(LogTest, RunTimeErrorWithTheSystemsWords) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  RunOptions options;
  options.args = {"--log=" + dir.At("run.log"), "msg.txt", "quote.txt"};
  options.keys = "y\x1b";
  options.workDir = dir.path;
  // On Linux each write to /dev/full fails with "No space left on device", so the screen output
  // fails while the log, a file of its own, can still be written.
  options.stdoutPath = "/dev/full";
  EXPECT_EQ(RunCiteMaker(options).exitCode, 101);
  LogLine log = OnlyLogLine(dir.At("run.log"));
  EXPECT_EQ(log.exitCode, "101");
  EXPECT_EQ(log.reason, "run-time error 101 at 0001:0004 (No space left on device)");
}

// A line longer than one pipe write (a FIFO to a log collector) would
// arrive in pieces: it is cut to fit, and says so.
TEST(LogTest, ALongLineIsCutToOneWhole4096ByteLine) {
  TempDir dir;
  ASSERT_EQ(::mkfifo(dir.At("run.fifo").c_str(), 0644), 0);
  // The reader has to be open before the run, or the FIFO would have no one to write to. Without
  // O_NONBLOCK this open would itself wait for a writer, and the run starts only below. The line
  // stays in the pipe after the run ends, because this end is still open.
  int reader = ::open(dir.At("run.fifo").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  const std::string longName(6000, 'n');
  RunResult r = RunIn(dir, {"--log=run.fifo", "msg.txt", "quote.txt", longName});
  EXPECT_EQ(r.exitCode, 2);
  // Larger than the 4096 allowed, so an uncut line of over 6000 bytes shows up as too long instead
  // of being trimmed by the read to a size that passes.
  std::string text(8192, '\0');
  ssize_t n = ::read(reader, text.data(), text.size());
  ::close(reader);
  // Also guards the conversion below: a failed read returns -1, which would become a huge size.
  ASSERT_GT(n, 0);
  text.resize(static_cast<std::size_t>(n));
  EXPECT_LE(text.size(), 4096u);
  EXPECT_EQ(text.back(), '\n');
  LogLine log = ParseLogLine(text.substr(0, text.size() - 1));
  // "msg.txt quote.txt " takes 18 bytes, so 102 letters of the long name fill the 120 compared.
  EXPECT_EQ(log.args.substr(0, 120), "msg.txt quote.txt " + longName.substr(0, 102));
  // The mark of a cut is a blank and an ellipsis, which is three bytes in UTF-8, so four in all.
  // Only the parameters are shortened; the reason after them arrives whole.
  EXPECT_EQ(log.args.substr(log.args.size() - 4), " \xE2\x80\xA6");
  EXPECT_EQ(log.reason, "cannot open the message file: No such file or directory");
}

// A log that names a file the run reads or writes would change it: the
// line after an untouched quote makes check mode keep it, or check mode
// deletes the quote and the log creates it again. Such a log is not
// written, standard error says so once, and the run goes on as without it.
TEST(LogTest, ALogNamingAFileOfTheRunIsNotWritten) {
  // The log's name is given directly, by a roundabout path, through a symbolic link and as a hard
  // link, so comparing the names as text would not catch every case. One case names a file that
  // does not exist until the run creates it.
  struct Case {
    const char* label;
    std::string log;
    std::vector<std::string> args;
    std::string keys;
    bool quoteStays;  // in check mode: whether the untouched quote.txt stays
  } cases[] = {
      {"the quote in check mode", "quote.txt", {"quote.txt", "/C"}, "", false},
      {"QUOTES.CRC in check mode", "QUOTES.CRC", {"quote.txt", "/C"}, "", false},
      {"the quote by another spelling", "./sub/../quote.txt", {"/c", "quote.txt"}, "", false},
      {"the message", "msg.txt", {"msg.txt", "new.txt"}, "y1", true},
      {"a quote still to be made", "new.txt", {"msg.txt", "new.txt"}, "y1", true},
      {"a link to the configuration", "to-config", {"/S"}, "1s", true},
      {"the configuration's hard link", "config-too", {"quote.txt", "/C"}, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    // The spelling "./sub/../quote.txt" resolves only if sub exists.
    ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
    QuoteAndRecord(dir);
    const std::string quote = ReadFileBytes(dir.At("quote.txt"));
    WriteFileBytes(dir.At("CITEMAKR.CFG"), "4701\r\n");
    ASSERT_EQ(::symlink("CITEMAKR.CFG", dir.At("to-config").c_str()), 0);
    ASSERT_EQ(::link(dir.At("CITEMAKR.CFG").c_str(), dir.At("config-too").c_str()), 0);
    std::vector<std::string> args = {"--log=" + c.log};
    args.insert(args.end(), c.args.begin(), c.args.end());
    ErrorsRun run = RunWithErrors(dir, args, c.keys);
    EXPECT_EQ(run.result.exitCode, 0);
    // Exactly one line, and it has to quote the refused option as given.
    EXPECT_EQ(SplitLines(run.errors).size(), 1u) << run.errors;
    EXPECT_NE(run.errors.find("--log=" + c.log), std::string::npos) << run.errors;
    EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage);
    EXPECT_EQ(PathExists(dir.At("quote.txt")), c.quoteStays);
    if (c.quoteStays) {
      EXPECT_EQ(ReadFileBytes(dir.At("quote.txt")), quote);
    }
    if (c.args[0] == "msg.txt") {  // the new quote is the quote alone: check mode takes it for untouched
      // Check mode deletes a quote only when it still agrees with the record, so a single log line
      // added to new.txt would make it stay.
      EXPECT_EQ(RunIn(dir, {"new.txt", "/C"}).exitCode, 0);
      EXPECT_FALSE(PathExists(dir.At("new.txt")));
    }
    // The setup case may change the colour digits, so they are not compared. What has to hold is
    // that there is no tab, as a log line would bring, and that just CR LF follows the four
    // digits.
    std::string config = ReadFileBytes(dir.At("CITEMAKR.CFG"));
    EXPECT_EQ(config.find('\t'), std::string::npos) << config;
    EXPECT_EQ(config.substr(4), "\r\n");
  }
}

TEST(LogTest, SignalIsNamed) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  // The second step types nothing and sends SIGTERM. Ctrl-C and end of input also end with 255, so
  // the logged reason is what tells the three apart.
  PtyResult r = RunCiteMakerOnPty({"--log=run.log", "msg.txt", "quote.txt"}, {{"y"}, {"", SIGTERM}}, dir.path);
  EXPECT_EQ(r.exitCode, 255);
  EXPECT_EQ(OnlyLogLine(dir.At("run.log")).reason, "signal SIGTERM");
}

TEST(LogTest, RunsAppendAndTheLastLogOptionCounts) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  RunIn(dir, {"--log=other.log", "--log=run.log", "msg.txt", "quote.txt"}, "y1");
  // Here the option stands after the parameters, and the line is added to the one from the quote
  // run rather than replacing it.
  RunIn(dir, {"quote.txt", "/C", "--log=run.log"});
  EXPECT_FALSE(PathExists(dir.At("other.log")));
  std::vector<std::string> lines = SplitLines(ReadFileBytes(dir.At("run.log")));
  // Stops the test before lines[0] and lines[1] are read from a shorter list.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(ParseLogLine(lines[0]).reason, "quote written");
  EXPECT_EQ(ParseLogLine(lines[1]).reason, "quote deleted (unchanged)");
}

TEST(LogTest, ALogThatCannotBeWrittenDoesNotEndTheRun) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  mkdir(dir.At("adir").c_str(), 0755);
  mkfifo(dir.At("fifo").c_str(), 0644);  // no one reads it
  // Four ways to fail: a folder that does not exist, a name that is a folder, a device whose
  // writes fail, and a FIFO without a reader, where an ordinary open for writing would wait
  // without end.
  for (std::string log : {"--log=no/such/dir/run.log", "--log=adir", "--log=/dev/full", "--log=fifo"}) {
    RunResult r = RunIn(dir, {log, "msg.txt", "quote.txt"}, "y1");
    EXPECT_FALSE(r.timedOut) << log;
    EXPECT_EQ(r.exitCode, 0) << log;
    EXPECT_TRUE(PathExists(dir.At("quote.txt"))) << log;
    // Removed so that the next pass has to write its own quote and cannot pass on this one's.
    unlink(dir.At("quote.txt").c_str());
  }
}

TEST(LogTest, WithoutTheOptionNoFileAppears) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  RunIn(dir, {"msg.txt", "quote.txt"}, "y1");
  for (const char* name : {"msg.txt", "quote.txt", "QUOTES.CRC"}) EXPECT_TRUE(PathExists(dir.At(name)));
  auto entries = std::filesystem::directory_iterator(dir.path);
  // With the three names found above, a count of three proves that nothing else was left; the
  // iterator does not report "." and "..".
  EXPECT_EQ(std::distance(std::filesystem::begin(entries), std::filesystem::end(entries)), 3);
}

}  // namespace
