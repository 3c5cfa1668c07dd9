// ReadConfiguration and SaveColors on real files in a scratch directory.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/config.h"
#include "config/save_colors.h"
#include "config/test_settings.h"
#include "support/fresh_dir_test.h"
#include "support/run_program.h"

namespace {

std::string Colors(const ColorSet& c) { return {c.headerColor, c.frameColor, c.textColor, c.tagColor}; }

// Runs each test inside a fresh directory, where CITEMAKR.CFG is looked for.
class ConfigFileTest : public InFreshDirTest {
 protected:
  // The configuration is shared by the tests of this program, so it is reset on both sides of each
  // test: no test sees what an earlier one read or leaves its own values behind.
  void SetUp() override {
    InFreshDirTest::SetUp();
    ResetTestConfiguration();
  }
  void TearDown() override {
    InFreshDirTest::TearDown();
    ResetTestConfiguration();
  }
  // Puts a file of the kernel under the configuration's name, to get errors that an ordinary file
  // would not give. It returns void because ASSERT_EQ needs that; a failure leaves this helper,
  // not the calling test.
  static void LinkConfigTo(const char* target) { ASSERT_EQ(::symlink(target, kConfigFileName), 0); }
};

// Root writes through permission bits; sysfs refuses the open all the same.
TEST_F(ConfigFileTest, MissingFileKeepsDefaults) {
  // A missing file is no error: the call returns, with colors "4701" and both custom styles off.
  TestConfiguration() = ReadConfiguration(TestConfigFile());
  EXPECT_EQ(Colors(TestConfiguration().colors), "4701");
  EXPECT_FALSE(IsCustomStyleDefined(TestConfiguration(), 'A'));
  EXPECT_FALSE(IsCustomStyleDefined(TestConfiguration(), 'B'));
}

TEST_F(ConfigFileTest, DirectoryOfThatNameIsNoConfiguration) {
  // A directory under the name counts as a missing file when reading, while a save over it ends
  // the program.
  ASSERT_EQ(::mkdir(kConfigFileName, 0755), 0);
  TestConfiguration() = ReadConfiguration(TestConfigFile());
  EXPECT_EQ(Colors(TestConfiguration().colors), "4701");
}

TEST_F(ConfigFileTest, ReadsFileInCurrentDirectory) {
  // Seven lines: colors, then name, header and footer of style A and of style B. The 03 byte and
  // the digit after it come through unchanged in the header and footer.
  WriteFileBytes(kConfigFileName,
                 "3652\r\nSig Box\r\n\x03"
                 "3--\r\n\x03"
                 "3==\r\nMinimal\r\n>\r\n<\r\n");
  TestConfiguration() = ReadConfiguration(TestConfigFile());
  EXPECT_EQ(Colors(TestConfiguration().colors), "3652");
  EXPECT_EQ(TestConfiguration().styleA.name, "Sig Box          ");
  EXPECT_EQ(TestConfiguration().styleA.headerLine,
            "\x03"
            "3--");
  EXPECT_EQ(TestConfiguration().styleA.footerLine,
            "\x03"
            "3==");
  EXPECT_EQ(TestConfiguration().styleB.name, "Minimal      ");
  EXPECT_EQ(TestConfiguration().styleB.headerLine, ">");
  EXPECT_EQ(TestConfiguration().styleB.footerLine, "<");
}

// Files larger than any read-ahead chunk still give the first lines only.
TEST_F(ConfigFileTest, LargeFileReadsOnlyItsFirstLines) {
  std::string bytes = "1234\r\nBig\r\n" + std::string(100000, 'h') + "\r\nF\r\n";
  WriteFileBytes(kConfigFileName, bytes);
  TestConfiguration() = ReadConfiguration(TestConfigFile());
  EXPECT_EQ(TestConfiguration().styleA.headerLine, std::string(255, 'h'));
  EXPECT_EQ(TestConfiguration().styleA.footerLine, "F");
  EXPECT_FALSE(IsCustomStyleDefined(TestConfiguration(), 'B'));
}

TEST_F(ConfigFileTest, UnreadableFileEndsWithReadError) {
  // Reading this process's memory at offset 0 fails with EIO.
  LinkConfigTo("/proc/self/mem");
  // EXPECT_EXIT runs the statement in a child process, so the exit does not end the test program.
  // The empty pattern accepts whatever is written to stderr; only the exit code 100 is checked.
  EXPECT_EXIT(TestConfiguration() = ReadConfiguration(TestConfigFile()), testing::ExitedWithCode(100), "");
}

TEST_F(ConfigFileTest, FileThatCannotBeOpenedEndsWithAccessDenied) {
  const char* writeOnly = "/sys/bus/pci/rescan";
  // Whether the system has this file and refuses to open it for reading depends on the machine, so
  // the test is skipped where it does not.
  if (!OpenIsRefused(writeOnly, O_RDONLY)) GTEST_SKIP() << "no write-only file to borrow";
  LinkConfigTo(writeOnly);
  EXPECT_EXIT(TestConfiguration() = ReadConfiguration(TestConfigFile()), testing::ExitedWithCode(5), "");
}

TEST_F(ConfigFileTest, SaveOnMissingFileWritesExactlyFourBytes) {
  // With no old file there is nothing to keep, so the new one holds the colors alone, without a
  // line end.
  TestConfiguration().colors = ColorSet{'3', '2', '1', '0'};
  SaveColors(TestConfiguration().colors, kConfigFileName);
  EXPECT_EQ(ReadFileBytes(kConfigFileName), "3210");
}

TEST_F(ConfigFileTest, SaveKeepsEverythingAfterTheColors) {
  const std::string rest = " trailing note\r\nSig Box\r\nHEAD\r\nFOOT\r\nMinimal\r\n>\r\n<\r\n\x1A";
  WriteFileBytes(kConfigFileName, "4701" + rest);
  TestConfiguration() = ReadConfiguration(TestConfigFile());
  TestConfiguration().colors = ColorSet{'6', '5', '\x1A', '\0'};
  SaveColors(TestConfiguration().colors, kConfigFileName);
  // The length 4 is given because the last color is a NUL, at which a string made from the bare
  // literal would end.
  EXPECT_EQ(ReadFileBytes(kConfigFileName), std::string("65\x1A\0", 4) + rest);
}

TEST_F(ConfigFileTest, SavedColorsAndKeptStylesReadBack) {
  WriteFileBytes(kConfigFileName, "4701\r\nSig Box\r\nHEAD\r\nFOOT\r\nMinimal\r\n>\r\n<\r\n");
  TestConfiguration().colors = ColorSet{'2', '3', '6', '5'};
  SaveColors(TestConfiguration().colors, kConfigFileName);
  // Clears the colors set above, so that "2365" can come only from the file.
  ResetTestConfiguration();
  TestConfiguration() = ReadConfiguration(TestConfigFile());
  EXPECT_EQ(Colors(TestConfiguration().colors), "2365");
  EXPECT_EQ(TestConfiguration().styleA.name, "Sig Box          ");
  EXPECT_EQ(TestConfiguration().styleB.footerLine, "<");
}

TEST_F(ConfigFileTest, SaveOnShorterFileGrowsItToFourBytes) {
  // The two old bytes are both replaced and two more are added, so nothing of "47" is left.
  WriteFileBytes(kConfigFileName, "47");
  TestConfiguration().colors = ColorSet{'1', '2', '3', '4'};
  SaveColors(TestConfiguration().colors, kConfigFileName);
  EXPECT_EQ(ReadFileBytes(kConfigFileName), "1234");
}

TEST_F(ConfigFileTest, SaveWhereADirectoryHasTheNameEndsWithAccessDenied) {
  ASSERT_EQ(::mkdir(kConfigFileName, 0755), 0);
  EXPECT_EXIT(SaveColors(TestConfiguration().colors, kConfigFileName), testing::ExitedWithCode(5), "");
  // The child process works in the same directory, so this shows that the failed save did not
  // remove or replace the directory.
  EXPECT_TRUE(std::filesystem::is_directory(kConfigFileName));
}

TEST_F(ConfigFileTest, SaveOnReadOnlyFileEndsWithAccessDenied) {
  const char* readOnly = "/sys/devices/system/cpu/online";
  // The save has to be refused by the system itself for this test to mean something, so it is
  // skipped where the file can be opened for writing.
  if (!OpenIsRefused(readOnly, O_RDWR)) GTEST_SKIP() << "no read-only file to borrow";
  LinkConfigTo(readOnly);
  EXPECT_EXIT(SaveColors(TestConfiguration().colors, kConfigFileName), testing::ExitedWithCode(5), "");
}

TEST_F(ConfigFileTest, SaveBesideAFileWhoseFolderTakesNoNewFileEndsWithItsError) {
  // The link leads into /proc, where no new file can be made. The exit code is therefore 2 and not
  // the 5 of a refused access.
  LinkConfigTo("/proc/version");
  EXPECT_EXIT(SaveColors(TestConfiguration().colors, kConfigFileName), testing::ExitedWithCode(2), "");
}

TEST_F(ConfigFileTest, SaveOverADeviceEndsWithAccessDenied) {
  LinkConfigTo("/dev/full");
  EXPECT_EXIT(SaveColors(TestConfiguration().colors, kConfigFileName), testing::ExitedWithCode(5), "");
  // is_symlink looks at the link itself, so this fails if the save has put an ordinary file in its
  // place.
  EXPECT_TRUE(std::filesystem::is_symlink(kConfigFileName));
}

// The save goes to a new file renamed over the old one; the path it is
// given is the configuration's, wherever that is.
TEST_F(ConfigFileTest, SaveToAnotherPathLeavesOnlyThatFile) {
  ASSERT_EQ(::mkdir("sub", 0755), 0);
  WriteFileBytes("sub/node.cfg", "4701 note\r\n");
  TestConfiguration().colors = ColorSet{'1', '2', '3', '4'};
  SaveColors(TestConfiguration().colors, "sub/node.cfg");
  EXPECT_EQ(ReadFileBytes("sub/node.cfg"), "1234 note\r\n");
  EXPECT_FALSE(std::filesystem::exists(kConfigFileName));
  // Counts the entries of the directory: a count of 1 shows that the new file took over the old
  // name and that no temporary one was left beside it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("sub"), std::filesystem::directory_iterator()), 1);
}

}  // namespace
