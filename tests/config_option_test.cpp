// --config=FILE through the real binary: FILE is read, saved and checked
// where CITEMAKR.CFG in the working directory would be, in every mode, and
// is kept from being overwritten or deleted as CITEMAKR.CFG is.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace {

std::string Notice() { return ReadFileBytes(TestDataPath("fingerprint/notice.msg")); }

// The shared configuration folder of these tests: beside the node's working
// directory, as /etc/citemakr/ is.
struct Node {
  TempDir work;
  TempDir shared;
  std::string config = shared.At("CITEMAKR.CFG");
  std::string Option() const { return "--config=" + config; }
};

RunResult RunWithTimeout(const TempDir& dir, std::vector<std::string> args, const std::string& keys) {
  RunOptions options;
  options.args = std::move(args);
  options.keys = keys;
  options.workDir = dir.path;
  options.timeoutMs = 1500;
  return RunCiteMaker(options);
}

TEST(ConfigOptionTest, TheNamedFileStylesTheQuoteAndOneInTheWorkingDirectoryIsIgnored) {
  Node node;
  WriteFileBytes(node.config, ExampleConfig());
  WriteFileBytes(node.work.At("CITEMAKR.CFG"), "1111\r\nOther\r\nH\r\nF\r\n");
  WriteFileBytes(node.work.At("msg"), Notice());
  RunResult r = RunIn(node.work, {node.Option(), "msg", "quote"}, "yb");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(ReadFileBytes(node.work.At("quote")).rfind(std::string("␃6>>> ␃3From the mail bag:"_cp), 0), 0u);
}

TEST(ConfigOptionTest, SetupSavesToTheNamedFileKeepingItsStyles) {
  Node node;
  const std::string original = ExampleConfig();
  WriteFileBytes(node.config, original);
  ASSERT_EQ(RunIn(node.work, {"/S", node.Option()}, "1s").exitCode, 0);
  EXPECT_EQ(cp437::ToUtf8(ReadFileBytes(node.config)), cp437::ToUtf8("4602" + original.substr(4)));
  EXPECT_FALSE(PathExists(node.work.At("CITEMAKR.CFG")));
  // A missing FILE starts from the defaults and is created by the save.
  Node fresh;
  ASSERT_EQ(RunIn(fresh.work, {fresh.Option(), "/S"}, "1s").exitCode, 0);
  EXPECT_EQ(ReadFileBytes(fresh.config), "5701");
  EXPECT_FALSE(PathExists(fresh.work.At("CITEMAKR.CFG")));
}

// A FILE reached through a link: the save follows it once and replaces
// the file it names, so the link and every node that uses it stay.
TEST(ConfigOptionTest, SetupSavesThroughALinkToTheSharedFile) {
  Node node;
  const std::string original = ExampleConfig();
  WriteFileBytes(node.shared.At("shared.cfg"), original);
  ASSERT_EQ(::symlink("shared.cfg", node.config.c_str()), 0);
  ASSERT_EQ(RunIn(node.work, {node.Option(), "/S"}, "1s").exitCode, 0);
  struct stat link {};
  ASSERT_EQ(::lstat(node.config.c_str(), &link), 0);
  EXPECT_TRUE(S_ISLNK(link.st_mode));
  EXPECT_EQ(cp437::ToUtf8(ReadFileBytes(node.shared.At("shared.cfg"))), cp437::ToUtf8("4602" + original.substr(4)));
}

TEST(ConfigOptionTest, CheckConfigReportsOnTheNamedFile) {
  Node node;
  WriteFileBytes(node.config, ExampleConfig());
  RunResult found = RunIn(node.work, {"--check-config", node.Option()});
  EXPECT_EQ(found.exitCode, 0);
  EXPECT_NE(found.output.find(node.config + ": every line was understood\n"), std::string::npos) << found.output;
  Node missing;
  RunResult none = RunIn(missing.work, {"--check-config", missing.Option()});
  EXPECT_EQ(none.exitCode, 0);
  EXPECT_EQ(none.output, missing.config + ": not found, so the defaults are used\n");
  // Control bytes in the name reach the sysop's terminal escaped.
  RunResult odd = RunIn(missing.work, {"--check-config", "--config=a\x1b[2Jb"});
  EXPECT_EQ(odd.output, "a\\x1B[2Jb: not found, so the defaults are used\n");
}

// Each way a configuration file can be odd, set up once as CITEMAKR.CFG in
// the working directory and once as --config's FILE elsewhere: the runs
// must end alike, on the screen and in the files.
struct OddFile {
  const char* label;
  std::function<void(const std::string& path)> make;
};

void ExpectAlike(const RunResult& cfg, const RunResult& option, const std::string& what) {
  EXPECT_EQ(option.timedOut, cfg.timedOut) << what;
  if (cfg.timedOut) return;
  EXPECT_EQ(option.exitCode, cfg.exitCode) << what;
  EXPECT_EQ(cp437::ToUtf8(option.output), cp437::ToUtf8(cfg.output)) << what;
}

TEST(ConfigOptionTest, OddFilesBehaveAsTheyDoAsCitemakrCfg) {
  const std::string example = TestDataPath("../../examples/CITEMAKR.CFG");
  const OddFile odd[] = {
      {"LinkToTheExample", [&](const std::string& p) { ASSERT_EQ(::symlink(example.c_str(), p.c_str()), 0); }},
      {"DanglingLink", [](const std::string& p) { ASSERT_EQ(::symlink("/no/such/file", p.c_str()), 0); }},
      {"Directory", [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); }},
      {"Fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
      {"ReadFails", [](const std::string& p) { ASSERT_EQ(::symlink("/proc/self/mem", p.c_str()), 0); }},
      {"OnlyLfLineEnds", [](const std::string& p) { WriteFileBytes(p, "3602\nMine\nH\nF\n"); }},
  };
  const std::vector<std::vector<std::string>> modes = {{"msg", "quote"}, {"/S"}, {"quote", "/C"}, {"--check-config"}};
  for (const OddFile& f : odd) {
    for (const auto& mode : modes) {
      std::string what = std::string(f.label) + " " + testing::PrintToString(mode);
      Node asCfg, asOption;
      f.make(asCfg.work.At("CITEMAKR.CFG"));
      f.make(asOption.config);
      for (const Node* n : {&asCfg, &asOption}) {
        WriteFileBytes(n->work.At("msg"), Notice());
        WriteFileBytes(n->work.At("quote"), "a quote\r\n");
      }
      std::vector<std::string> withOption = mode;
      withOption.push_back(asOption.Option());
      RunResult cfg = RunWithTimeout(asCfg.work, mode, "ya1s");
      RunResult option = RunWithTimeout(asOption.work, withOption, "ya1s");
      // The report names the file it read.
      if (mode[0] == "--check-config") {
        std::string named = option.output;
        for (std::size_t at; (at = named.find(asOption.config)) != std::string::npos;) {
          named.replace(at, asOption.config.size(), "CITEMAKR.CFG");
        }
        const std::string here = ": not found in the current directory,";
        for (std::size_t at; (at = cfg.output.find(here)) != std::string::npos;)
          cfg.output.replace(at, here.size(), ": not found,");
        option.output = named;
      }
      ExpectAlike(cfg, option, what);
      EXPECT_EQ(ReadFileBytes(asOption.work.At("quote")), ReadFileBytes(asCfg.work.At("quote"))) << what;
      EXPECT_FALSE(PathExists(asOption.work.At("CITEMAKR.CFG"))) << what;
    }
  }
}

// The quote never goes over the configuration, existing or still to be
// created, and check mode never deletes it under another name.
TEST(ConfigOptionTest, TheNamedFileIsKeptAsCitemakrCfgIs) {
  const std::string example = ExampleConfig();
  for (bool exists : {true, false}) {
    SCOPED_TRACE(exists ? "existing" : "still to be created");
    Node node;
    if (exists) WriteFileBytes(node.config, example);
    WriteFileBytes(node.work.At("msg"), Notice());
    RunResult r = RunIn(node.work, {node.Option(), "msg", node.config}, "y1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(ReadFileBytes(node.config), exists ? example : "");
    EXPECT_EQ(PathExists(node.config), exists);
  }
  // An untouched quote that is the configuration under another name stays;
  // the same quote deleted when the configuration is elsewhere shows the
  // record matched.
  for (bool isConfig : {true, false}) {
    SCOPED_TRACE(isConfig ? "the configuration" : "another file");
    Node node;
    WriteFileBytes(node.work.At("msg"), Notice());
    ASSERT_EQ(RunIn(node.work, {"msg", "quote"}, "y1").exitCode, 0);
    if (isConfig) {
      ASSERT_EQ(::link(node.work.At("quote").c_str(), node.config.c_str()), 0);
    }
    EXPECT_EQ(RunIn(node.work, {node.Option(), "quote", "/C"}).exitCode, 0);
    EXPECT_EQ(PathExists(node.work.At("quote")), isConfig);
  }
}

// A log naming the configuration would append to it: it is refused as one
// naming CITEMAKR.CFG is, and the run goes on.
TEST(ConfigOptionTest, LogNamingTheFileIsRefused) {
  Node node;
  const std::string example = ExampleConfig();
  WriteFileBytes(node.config, example);
  WriteFileBytes(node.work.At("msg"), Notice());
  RunOptions options;
  options.args = {node.Option(), "--log=" + node.config, "msg", "quote"};
  options.keys = "y1";
  options.workDir = node.work.path;
  options.stderrPath = node.work.At("errors");
  EXPECT_EQ(RunCiteMaker(options).exitCode, 0);
  EXPECT_EQ(ReadFileBytes(node.config), example);
  EXPECT_NE(ReadFileBytes(node.work.At("errors")).find("names a file the run uses"), std::string::npos);
  EXPECT_TRUE(PathExists(node.work.At("quote")));
}

}  // namespace
