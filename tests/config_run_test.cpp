// CITEMAKR.CFG through the real binary: read before the command line in
// every mode, custom styles A and B in quotes, colors saved by setup mode.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "support/run_program.h"

namespace {

constexpr char kConfig[] = "CITEMAKR.CFG";

// The names in folder, sorted, one a line: what a run left there.
std::string ListFolder(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

// A run-time error message alone, whatever location it names.
void ExpectOnlyRuntimeError(const RunResult& r, const std::string& number) {
  const std::string prefix = "Runtime error " + number + " at ";
  EXPECT_EQ(r.output.substr(0, prefix.size()), prefix) << cp437::ToUtf8(r.output);
  EXPECT_EQ(r.output.size(), prefix.size() + 12) << cp437::ToUtf8(r.output);  // "RRRR:OOOO." CR LF
}

// Reading CITEMAKR.CFG comes before the command line, so a broken file
// stops usage errors, setup, check and quote runs alike.
TEST(ConfigRunTest, UnreadableConfigurationStopsEveryMode) {
  const std::vector<std::vector<std::string>> commandLines = {
      {}, {"/S"}, {"/C"}, {"x"}, {"REPLY.TXT", "/C"}, {"MSGIN", "MSGOUT"}};
  for (const auto& args : commandLines) {
    TempDir dir;
    // Reading this process's memory at offset 0 fails with EIO.
    ASSERT_EQ(::symlink("/proc/self/mem", dir.At(kConfig).c_str()), 0);
    WriteFileBytes(dir.At("MSGIN"), ReadFileBytes(TestDataPath("fingerprint/notice.msg")));
    WriteFileBytes(dir.At("REPLY.TXT"), "unchanged");
    WriteFileBytes(dir.At("QUOTES.CRC"), "00000000");
    RunResult r = RunIn(dir, args, "y1");
    EXPECT_EQ(r.exitCode, 100) << testing::PrintToString(args);
    ExpectOnlyRuntimeError(r, "100");
    EXPECT_TRUE(PathExists(dir.At("REPLY.TXT")));
    EXPECT_FALSE(PathExists(dir.At("MSGOUT")));
    EXPECT_EQ(ReadFileBytes(dir.At("QUOTES.CRC")), "00000000");
  }
}

TEST(ConfigRunTest, ConfigurationThatCannotBeOpenedStopsWithAccessDenied) {
  const char* writeOnly = "/sys/bus/pci/rescan";
  if (!OpenIsRefused(writeOnly, O_RDONLY)) GTEST_SKIP() << "no write-only file to borrow";
  TempDir dir;
  ASSERT_EQ(::symlink(writeOnly, dir.At(kConfig).c_str()), 0);
  RunResult r = RunIn(dir, {});
  EXPECT_EQ(r.exitCode, 5);
  ExpectOnlyRuntimeError(r, "005");
}

TEST(ConfigRunTest, DirectoryNamedLikeTheConfigurationIsIgnored) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.At(kConfig).c_str(), 0755), 0);
  RunResult r = RunIn(dir, {});
  EXPECT_EQ(r.exitCode, 1);  // the usage text, as without a file
}

// Quotes the notice with the given configuration and keys.
std::string QuoteWith(const std::string& config, const std::string& keys, int* exitCode = nullptr) {
  TempDir dir;
  if (!config.empty()) WriteFileBytes(dir.At(kConfig), config);
  WriteFileBytes(dir.At("MSGIN"), ReadFileBytes(TestDataPath("fingerprint/notice.msg")));
  RunResult r = RunIn(dir, {"MSGIN", "MSGOUT"}, keys);
  if (exitCode != nullptr) *exitCode = r.exitCode;
  return ReadFileBytes(dir.At("MSGOUT"));
}

bool StartsWith(const std::string& text, const std::string& head) { return text.rfind(head, 0) == 0; }
bool EndsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

struct CustomCase {
  const char* label;
  std::string keys;
  std::string header;
  std::string footer;
};

void PrintTo(const CustomCase& c, std::ostream* os) { *os << c.label; }

class ExampleConfigTest : public testing::TestWithParam<CustomCase> {};

// The shipped example defines both custom styles; their lines frame the
// quote exactly as written in the file, color codes included.
TEST_P(ExampleConfigTest, CustomStyleFramesTheQuote) {
  const CustomCase& c = GetParam();
  std::string config = ExampleConfig();
  ASSERT_FALSE(config.empty());
  int exitCode = -1;
  std::string quote = QuoteWith(config, c.keys, &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(StartsWith(quote, c.header + "\r\n")) << cp437::ToUtf8(quote);
  EXPECT_TRUE(EndsWith(quote, "\r\n" + c.footer + "\r\n")) << cp437::ToUtf8(quote);
  EXPECT_NE(quote.find("The file area is back up."), std::string::npos) << cp437::ToUtf8(quote);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ExampleConfigTest,
    testing::Values(
        CustomCase{"UpperA", "yA",
                   std::string("␃6┌──────────────────────────[ ␃3Quoted␃6 ]──────────────────────────┐␃0"_cp),
                   std::string("␃6└───────────────────────[ ␃2end of quote␃6 ]───────────────────────┘␃0"_cp)},
        CustomCase{"LowerB", "yb", std::string("␃6>>> ␃3From the mail bag:␃0"_cp),
                   std::string("␃6<<< ␃3Back to my reply.␃0"_cp)}),
    [](const testing::TestParamInfo<CustomCase>& p) { return std::string(p.param.label); });

// The second example puts the message's facts into style A's header and
// style B's; the footers are the file's lines 4 and 7.
TEST(ConfigRunTest, HeadersExampleNamesSenderRecipientAndDate) {
  std::string config = ReadFileBytes(TestDataPath("../../examples/CITEMAKR-headers.CFG"));
  ASSERT_FALSE(config.empty());
  std::string quoteA = QuoteWith(config, "yA");
  EXPECT_TRUE(StartsWith(quoteA, std::string("␃3 -=> Quoting ␃6SYSOP␃3 to ␃6ALL␃3 <=-␃0\r\n"_cp)))
      << cp437::ToUtf8(quoteA);
  EXPECT_TRUE(EndsWith(
      quoteA, std::string("\r\n␃6└───────────────────────[ ␃2end of quote␃6 ]───────────────────────┘␃0\r\n"_cp)));
  std::string quoteB = QuoteWith(config, "yB");
  EXPECT_TRUE(StartsWith(quoteB, "On 12-22-26, SYSOP wrote:\r\n S> The file area")) << cp437::ToUtf8(quoteB);
  EXPECT_TRUE(EndsWith(quoteB, std::string("\r\n␃6<<< ␃3Back to my reply.␃0\r\n"_cp)));
  TempDir dir;
  WriteFileBytes(dir.At(kConfig), config);
  EXPECT_EQ(RunIn(dir, {"--check-config"}).exitCode, 0);
  // A "%" the run does not understand is a problem for the sysop's check.
  WriteFileBytes(dir.At(kConfig), config + "A.footer=%n wrote\r\n");
  RunResult check = RunIn(dir, {"--check-config"});
  EXPECT_EQ(check.exitCode, 3);
  EXPECT_NE(check.output.find("\"%n\" is no placeholder"), std::string::npos) << check.output;
}

// Colors then a bare line end: style A counts as defined, with a blank name
// and empty lines, because the end of the file is tested before line 1 ends.
TEST(ConfigRunTest, ColorsWithLineEndDefineAnEmptyStyleA) {
  int exitCode = -1;
  std::string quote = QuoteWith("4701\r\n", "ya", &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(StartsWith(quote, "\r\n")) << cp437::ToUtf8(quote);
  EXPECT_TRUE(EndsWith(quote, "\r\n\r\n")) << cp437::ToUtf8(quote);
}

// An undefined style's key is ignored, so the next key picks the style.
TEST(ConfigRunTest, UndefinedCustomStyleKeysAreIgnored) {
  const std::string plain = QuoteWith("", "y1");
  ASSERT_FALSE(plain.empty());
  struct {
    const char* config;
    const char* keys;
  } cases[] = {
      {"", "yab1"},
      {"4701\r\nMine\r\nH\r\nF\r\n", "yb1"},
      {"4701\r\nUNDEFINED\r\nH\r\nF\r\nUNDEFINED\r\nH\r\nF\r\n", "yaAbB1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cp437::ToUtf8(QuoteWith(c.config, c.keys)), cp437::ToUtf8(plain)) << c.keys;
  }
}

struct SaveCase {
  const char* label;
  bool fileExists;
  std::string keys;
  std::string firstFour;  // expected; "" = the file is left as it was
};

void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.label; }

class SetupSaveTest : public testing::TestWithParam<SaveCase> {};

// Setup mode rewrites only the four color bytes; the custom styles behind
// them are the sysop's and stay.
TEST_P(SetupSaveTest, OnlyTheColorBytesChange) {
  const SaveCase& c = GetParam();
  TempDir dir;
  const std::string original = ExampleConfig();
  if (c.fileExists) WriteFileBytes(dir.At(kConfig), original);
  RunResult r = RunIn(dir, {"/S"}, c.keys);
  EXPECT_EQ(r.exitCode, 0);
  std::string after = ReadFileBytes(dir.At(kConfig));
  if (c.firstFour.empty()) {
    EXPECT_EQ(PathExists(dir.At(kConfig)), c.fileExists);
    if (c.fileExists) {
      EXPECT_EQ(after, original);
    }
  } else if (c.fileExists) {
    EXPECT_EQ(cp437::ToUtf8(after), cp437::ToUtf8(c.firstFour + original.substr(4)));
  } else {
    EXPECT_EQ(after, c.firstFour);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, SetupSaveTest,
                         testing::Values(SaveCase{"ExistingSaved", true, "1s", "4602"},
                                         SaveCase{"ExistingWrapsFrameToZero", true, "22S", "3002"},
                                         SaveCase{"ExistingAborted", true, "1a", ""},
                                         SaveCase{"ExistingEscaped", true, "1\x1b", ""},
                                         SaveCase{"MissingSaved", false, "1s", "5701"},
                                         SaveCase{"MissingDefaultsSaved", false, "s", "4701"},
                                         SaveCase{"MissingAborted", false, "1A", ""}),
                         [](const testing::TestParamInfo<SaveCase>& p) { return std::string(p.param.label); });

TEST(SetupRunTest, SavedColorsAndKeptStylesWorkInTheNextQuote) {
  TempDir dir;
  WriteFileBytes(dir.At(kConfig), ExampleConfig());
  ASSERT_EQ(RunIn(dir, {"/S"}, "1s").exitCode, 0);
  WriteFileBytes(dir.At("MSGIN"), ReadFileBytes(TestDataPath("fingerprint/notice.msg")));
  ASSERT_EQ(RunIn(dir, {"MSGIN", "MSGOUT"}, "yb").exitCode, 0);
  EXPECT_TRUE(StartsWith(ReadFileBytes(dir.At("MSGOUT")), std::string("␃6>>> "_cp)));
}

// Setup saves only over a regular file: reached straight or through one
// link. Anything else is refused with 5 and left as it was; a file whose
// folder takes no new file ends with that error, unchanged.
TEST(SetupRunTest, SaveThatCannotWriteStopsWithItsError) {
  const std::string kept = "4701\r\nkept\r\n";
  struct {
    const char* label;
    const char* linkTarget;  // CITEMAKR.CFG is this link, or nullptr
    void (*prepare)(const TempDir& dir);
    int exitCode;
  } cases[] = {
      {"DirectoryOfThatName", nullptr, [](const TempDir& d) { ASSERT_EQ(::mkdir(d.At(kConfig).c_str(), 0755), 0); }, 5},
      {"FifoOfThatName", nullptr, [](const TempDir& d) { ASSERT_EQ(::mkfifo(d.At(kConfig).c_str(), 0644), 0); }, 5},
      {"LinkToADevice", "/dev/full", nullptr, 5},
      {"DanglingLink", "shared.cfg", nullptr, 5},
      {"LinkToADirectory", "sub", [](const TempDir& d) { ASSERT_EQ(::mkdir(d.At("sub").c_str(), 0755), 0); }, 5},
      {"LinkToALink", "next.cfg",
       [](const TempDir& d) {
         WriteFileBytes(d.At("shared.cfg"), "4701\r\nkept\r\n");
         ASSERT_EQ(::symlink("shared.cfg", d.At("next.cfg").c_str()), 0);
       },
       5},
      {"FolderTakesNoNewFile", "/proc/version", nullptr, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    TempDir dir;
    if (c.prepare != nullptr) c.prepare(dir);
    if (c.linkTarget != nullptr) {
      ASSERT_EQ(::symlink(c.linkTarget, dir.At(kConfig).c_str()), 0);
    }
    const std::string listing = ListFolder(dir.path);
    RunResult r = RunIn(dir, {"/S"}, "1s");
    EXPECT_EQ(r.exitCode, c.exitCode);
    char expected[40];
    std::snprintf(expected, sizeof expected, "Runtime error %03d at 0003:", c.exitCode);
    EXPECT_NE(r.output.find(expected), std::string::npos);
    EXPECT_EQ(ListFolder(dir.path), listing);
    if (c.linkTarget != nullptr) {
      EXPECT_EQ(std::filesystem::read_symlink(dir.At(kConfig)).string(), c.linkTarget);
    }
    if (PathExists(dir.At("shared.cfg"))) {
      EXPECT_EQ(ReadFileBytes(dir.At("shared.cfg")), kept);
    }
  }
}

// A configuration shared by the nodes through a link: the file it names is
// rewritten (beside itself, then renamed), keeps its mode, owner and
// group, and the link stays a link. Run as root, the BBS's account (here
// nobody) owns the node folder, the link and the shared file: root follows
// only a link to a file of root's or of the link's owner.
TEST(SetupRunTest, SaveThroughALinkRewritesTheSharedFile) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.At("node1").c_str(), 0755), 0);
  ASSERT_EQ(::mkdir(dir.At("shared").c_str(), 0755), 0);
  const std::string shared = dir.At("shared/CITEMAKR.CFG");
  WriteFileBytes(shared, ExampleConfig());
  ASSERT_EQ(::chmod(shared.c_str(), 0640), 0);
  bool asRoot = ::geteuid() == 0;
  if (asRoot) {
    ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
  }
  ASSERT_EQ(::symlink("../shared/CITEMAKR.CFG", dir.At("node1/CITEMAKR.CFG").c_str()), 0);
  if (asRoot) {
    ASSERT_EQ(::lchown(dir.At("node1/CITEMAKR.CFG").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chown(dir.At("node1").c_str(), 65534, 65534), 0);
  }
  RunOptions options;
  options.args = {"/S"};
  options.keys = "1s";
  options.workDir = dir.At("node1");
  ASSERT_EQ(RunCiteMaker(options).exitCode, 0);
  EXPECT_EQ(std::filesystem::read_symlink(dir.At("node1/CITEMAKR.CFG")).string(), "../shared/CITEMAKR.CFG");
  EXPECT_EQ(ReadFileBytes(shared), "4" + ExampleConfig().substr(1));
  struct stat info {};
  ASSERT_EQ(::stat(shared.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  if (asRoot) {
    EXPECT_EQ(info.st_uid, 65534u);
    EXPECT_EQ(info.st_gid, 65534u);
  }
  EXPECT_EQ(ListFolder(dir.At("shared")), "CITEMAKR.CFG\n");
  EXPECT_EQ(ListFolder(dir.At("node1")), "CITEMAKR.CFG\n");
}

}  // namespace
