// citemakr-reply on its own: its command line, and the outcomes no host
// fixture brings about (a run-time error, a long reply path, Ctrl-C).
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "hosts_checks.h"
#include "platform/program_version.h"

namespace {

using hosts::Caller;
using hosts::RunWrapper;

struct UsageCase {
  const char* name;
  std::vector<std::string> words;
  const char* says;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.name; }

class WrapperUsageTest : public testing::TestWithParam<UsageCase> {};

TEST_P(WrapperUsageTest, RefusesWithoutTouchingTheReply) {
  const UsageCase& c = GetParam();
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSessionResult run = RunWrapper(dir, c.words);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
  // The terminal turns each LF into CR LF.
  std::string tryHelp = TryHelpLine("citemakr-reply");
  tryHelp.insert(tryHelp.size() - 1, "\r");
  ASSERT_GE(run.output.size(), tryHelp.size());
  EXPECT_EQ(run.output.substr(run.output.size() - tryHelp.size()), tryHelp) << run.output;
  EXPECT_EQ(run.output.find(hosts::kQuestion), std::string::npos);
  EXPECT_EQ(ReadFileBytes(dir.At("MSGTMP")), "the original\r\n");
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
}

const UsageCase kUsageCases[] = {
    {"NoWords", {}, "MESSAGE, REPLY and EDITOR are needed"},
    {"NoEditor", {"MSGTMP", "MSGTMP"}, "MESSAGE, REPLY and EDITOR are needed"},
    {"NoEditorAfterDashes", {"MSGTMP", "MSGTMP", "--"}, "EDITOR is needed"},
    {"UnknownHost", {"--host=mystic", "MSGTMP", "MSGTMP", "true"}, "unknown host mystic"},
    {"OptionWithoutValue", {"--quiet", "MSGTMP", "MSGTMP", "true"}, "unknown option --quiet"},
};

INSTANTIATE_TEST_SUITE_P(Words, WrapperUsageTest, testing::ValuesIn(kUsageCases),
                         [](const testing::TestParamInfo<UsageCase>& param) { return std::string(param.param.name); });

TEST(Wrapper, HelpAndVersion) {
  TempDir dir;
  HostSessionResult help = RunWrapper(dir, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("usage: citemakr-reply"), std::string::npos);
  const std::string bugs = BugReportLine();
  ASSERT_GE(help.output.size(), bugs.size() + 1);
  EXPECT_EQ(help.output.substr(help.output.size() - bugs.size() - 1), bugs.substr(0, bugs.size() - 1) + "\r\n");
  HostSessionResult version = RunWrapper(dir, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // The terminal turns each LF into CR LF.
  std::string expected;
  for (char c : VersionText("citemakr-reply")) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  EXPECT_EQ(version.output, expected);
}

// A run-time error (here QUOTES.CRC cannot be created, after the quote was
// written): the quote is not trusted, the caller still gets the editor,
// without the original text, and the sysop gets a note.
TEST(Wrapper, RunTimeErrorIsNotedAndTheCallerStillReplies) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
  mkdir(dir.At("QUOTES.CRC").c_str(), 0755);
  HostSessionResult run =
      RunWrapper(dir, {"--wrapper-log=notes.log", "MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                 hosts::StepsOf(Caller::kQuotesAndWrites));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(dir.At("editor-saw")), "\r\n");
  EXPECT_EQ(ReadFileBytes(dir.At("MSGTMP")), "\r\n" + std::string(hosts::kTypedLine) + "\n");
  EXPECT_NE(ReadFileBytes(dir.At("notes.log")).find("citemakr ended with exit status 5"), std::string::npos);
  EXPECT_TRUE(hosts::LeftoverWorkDirs(dir.path).empty());
}

// A reply deep in a directory tree is checked where it is, under its whole
// name.
TEST(Wrapper, UntouchedQuoteUnderALongPathIsDeleted) {
  TempDir dir;
  std::string deep = dir.path;
  while (deep.size() < 340) {
    deep += "/a-rather-long-directory-name-of-a-node";
    mkdir(deep.c_str(), 0755);
  }
  std::string reply = deep + "/INPUT.MSG";
  ASSERT_GE(reply.size(), 356u);
  WriteFileBytes(dir.At("message.txt"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nHello.\r\n");
  HostSessionResult run = RunWrapper(dir, {"message.txt", reply, hosts::StandInEditor(), "leave"},
                                     hosts::StepsOf(Caller::kQuotesAndLeaves));
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_TRUE(PathExists(dir.At("editor-saw")));
  EXPECT_FALSE(PathExists(reply));
  EXPECT_FALSE(PathExists(dir.At("QUOTES.CRC")));
}

// Ctrl-C at the menu: the caller wants out, the editor is not run.
TEST(Wrapper, CtrlCAtTheMenuAbandonsWithoutTheEditor) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSessionResult run = RunWrapper(dir, {"MSGTMP", "MSGTMP", hosts::StandInEditor(), "type"},
                                     {{hosts::kQuestion, "y"}, {hosts::kMenu, "\x03"}});
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 255);
  EXPECT_FALSE(PathExists(dir.At("MSGTMP")));
  EXPECT_FALSE(PathExists(dir.At("editor-saw")));
  EXPECT_FALSE(PathExists(dir.At("editor-saw-nothing")));
}

// An editor that cannot be run: noted, and nothing is posted, least of all
// the original text.
TEST(Wrapper, EditorThatCannotRunIsNotedAndNothingIsPosted) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSessionResult run = RunWrapper(dir, {"--wrapper-log=notes.log", "MSGTMP", "MSGTMP", dir.At("no-such-editor")},
                                     {{hosts::kQuestion, "n"}});
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(PathExists(dir.At("MSGTMP")));
  EXPECT_NE(ReadFileBytes(dir.At("notes.log")).find("cannot run the editor"), std::string::npos);
}

// A host that may never say its caller has gone (WWIV 5 with a binary
// editor) must not hold the node: each host's preset sets a limit on the
// wait for a key, which the sysop's own option overrides. Each preset
// also leaves out the message's control lines, and none trims the quote.
TEST(Wrapper, HostPresetsLimitTheWaitForAKey) {
  struct Case {
    const char* host;
    std::vector<std::string> more;  // the sysop's own citemakr options
    const char* limit;              // the last --idle-timeout citemakr gets; "" for none
  };
  const Case cases[] = {
      {"synchronet", {}, "--idle-timeout=300"},
      {"wwiv5", {}, "--idle-timeout=300"},
      {"magicka", {}, "--idle-timeout=300"},
      {"generic", {}, ""},
      {"wwiv5", {"--idle-timeout=60"}, "--idle-timeout=60"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host);
    TempDir dir;
    // A citemakr that only notes its options, and quotes nothing.
    WriteFileBytes(dir.At("fake-citemakr"), "#!/bin/sh\nprintf '%s\\n' \"$@\" >citemakr-args\nexit 2\n");
    chmod(dir.At("fake-citemakr").c_str(), 0755);
    WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
    std::vector<std::string> words = {"--host=" + std::string(c.host), "--citemakr=" + dir.At("fake-citemakr"),
                                      "--drop-file=none"};
    words.insert(words.end(), c.more.begin(), c.more.end());
    for (const char* word : {"MSGTMP", "REPLY", "--"}) words.push_back(word);
    words.push_back(hosts::StandInEditor());
    words.push_back("leave");
    HostSessionResult run = RunWrapper(dir, words, {{hosts::kEditorReady, "\r"}});
    ASSERT_EQ(run.stuckAt, "") << run.output;
    std::string args = ReadFileBytes(dir.At("citemakr-args"));
    std::size_t last = args.rfind("--idle-timeout=");
    std::string given = last == std::string::npos ? "" : args.substr(last, args.find('\n', last) - last);
    EXPECT_EQ(given, c.limit) << args;
    bool drops = args.find("--control-lines=drop\n") != std::string::npos;
    EXPECT_EQ(drops, std::string(c.host) != "generic") << args;
    // No preset trims the quote: every level and signature stays.
    EXPECT_EQ(args.find("--quote-depth="), std::string::npos) << args;
    EXPECT_EQ(args.find("--signature="), std::string::npos) << args;
  }
}

// Notes for the sysop never reach the caller's screen: with --wrapper-log
// they go there, without it to syslog, citemakr's own error line
// included. Here citemakr refuses an option, so the caller goes straight
// to the editor.
TEST(Wrapper, NotesGoToTheLogOrSyslogNeverToTheCaller) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* notesIn;
  } cases[] = {
      {"WrapperLog", {"--wrapper-log=notes.log"}, "notes.log"},
      {"Syslog", {}, "syslog"},
      {"WrapperLogThatCannotBeWrittenFallsBackToSyslog", {"--wrapper-log=no/such/dir/notes.log"}, "syslog"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
    std::vector<std::string> words = c.words;
    for (const char* word : {"--colors=bogus", "MSGTMP", "MSGTMP"}) words.push_back(word);
    words.push_back(hosts::StandInEditor());
    words.push_back("type");
    HostSessionResult run = RunWrapper(dir, words, hosts::StepsOf(Caller::kJustWrites));
    ASSERT_EQ(run.stuckAt, "") << run.output;
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output.find("bogus"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("citemakr-reply"), std::string::npos) << run.output;
    std::string notes = ReadFileBytes(dir.At(c.notesIn));
    EXPECT_NE(notes.find("citemakr: bad value \"bogus\" for --colors"), std::string::npos) << notes;
    EXPECT_NE(notes.find("citemakr ended with exit status 1"), std::string::npos) << notes;
  }
}

// Standard error that is no terminal (a host's log) keeps the notes.
TEST(Wrapper, NotesGoToStandardErrorWhenItIsNotTheCallersScreen) {
  TempDir dir;
  WriteFileBytes(dir.At("MSGTMP"), "the original\r\n");
  HostSession session;
  session.argv = {"/bin/sh",       "-c", "exec \"$0\" \"$@\" 2>errors", CiteMakerReplyScript(), "MSGTMP", "MSGTMP",
                  "no-such-editor"};
  session.workDir = dir.path;
  session.env = {hosts::InstalledPath()};
  session.steps = {{hosts::kQuestion, "n"}};
  HostSessionResult run = RunHostSession(session);
  ASSERT_EQ(run.stuckAt, "") << run.output;
  EXPECT_NE(ReadFileBytes(dir.At("errors")).find("cannot run the editor no-such-editor"), std::string::npos);
  EXPECT_FALSE(PathExists(dir.At("syslog")));
}

// A node directory without a CITEMAKR.CFG (WWIV empties its own) gets the
// shared one of the install's configuration folder; its own, or --config
// on the command line, wins.
TEST(Wrapper, SharedConfigurationForANodeWithoutItsOwn) {
  const std::string mailBag = std::string(
      "\x03"
      "6>>> \x03"
      "3From the mail bag:");
  const std::string own = "4701\r\nOwn\r\nOWN HEADER\r\nOWN FOOTER\r\nMine\r\nMINE HEADER\r\nMINE FOOTER\r\n";
  struct Case {
    const char* name;
    bool shared;
    const char* nodeConfig;  // nullptr: none; "link": a link that leads nowhere
    std::vector<std::string> words;
    std::string replyStarts;
  } cases[] = {
      {"Shared", true, nullptr, {}, mailBag},
      {"NoSharedOne",
       false,
       nullptr,
       {},
       "    \x03"
       "4From: "},
      {"TheNodesOwn", true, "own", {}, "MINE HEADER"},
      {"ALinkThatLeadsNowhereIsTheNodesOwn",
       true,
       "link",
       {},
       "    \x03"
       "4From: "},
      {"ConfigOnTheCommandLine", true, nullptr, {"--config=other.cfg"}, "MINE HEADER"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir install, dir;
    std::string wrapper = hosts::InstallWrapper(install, c.shared ? ExampleConfig() : "");
    ASSERT_FALSE(wrapper.empty());
    if (c.nodeConfig != nullptr && std::string(c.nodeConfig) == "own") WriteFileBytes(dir.At("CITEMAKR.CFG"), own);
    if (c.nodeConfig != nullptr && std::string(c.nodeConfig) == "link") {
      ASSERT_EQ(symlink("gone.cfg", dir.At("CITEMAKR.CFG").c_str()), 0);
    }
    WriteFileBytes(dir.At("other.cfg"), own);
    WriteFileBytes(dir.At("MSGTMP"), "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nthe original\r\n");
    HostSession session;
    session.argv = {wrapper};
    session.argv.insert(session.argv.end(), c.words.begin(), c.words.end());
    for (const std::string& word :
         {std::string("MSGTMP"), std::string("MSGTMP"), hosts::StandInEditor(), std::string("type")}) {
      session.argv.push_back(word);
    }
    session.workDir = dir.path;
    session.env = {hosts::InstalledPath()};
    session.steps = {{hosts::kQuestion, "y"}, {hosts::kMenu, "b1"}, {hosts::kEditorReady, "\r"}};
    HostSessionResult run = RunHostSession(session);
    ASSERT_EQ(run.stuckAt, "") << run.output;
    EXPECT_EQ(run.exitCode, 0);
    std::string reply = ReadFileBytes(dir.At("MSGTMP"));
    EXPECT_EQ(reply.rfind(c.replyStarts, 0), 0u) << reply.substr(0, 80);
  }
}

}  // namespace
