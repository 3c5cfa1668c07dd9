// A quote path that leads, through links or a redirection, to a file the
// run needs or keeps is refused like a quote file that cannot be created
// (exit code 2), and check mode deletes nothing but a plain quote file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/reference_crc.h"
#include "support/run_program.h"

namespace {

constexpr char kRecord[] = "QUOTES.CRC";
constexpr char kConfig[] = "CITEMAKR.CFG";
const std::string kMessage =
    "JOHN DOE #5\r\nMon Jun 14 21:35:08 1993\r\nThanks for the tip.\r\nIt works now.\r\n";

struct PlantedLink {
  const char* name;
  const char* linkPath;
  const char* target;     // what the link holds
  bool configExists;
};

TEST(PlantedLinkTest, QuotePathLeadingToAKeptFileIsRefused) {
  const PlantedLink cases[] = {
      {"dangling link to the configuration", "quote.txt", kConfig, false},
      {"dangling link to the record", "quote.txt", kRecord, false},
      {"link to the configuration", "quote.txt", kConfig, true},
      {"link to the message", "quote.txt", "msg.txt", false},
      {"dangling link by another spelling", "quote.txt", "./sub/../QUOTES.CRC", false},
      {"dangling chain of links from a folder", "sub/quote.txt", "../next.txt", false},
  };
  for (const PlantedLink& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(kRecord, dir.At("next.txt").c_str()), 0);  // the chain's second link
    if (c.configExists) WriteFileBytes(dir.At(kConfig), "4701\r\n");
    ASSERT_EQ(::symlink(c.target, dir.At(c.linkPath).c_str()), 0);
    RunResult r = RunIn(dir, {"msg.txt", c.linkPath}, "y1");
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_EQ(ReadFileBytes(dir.At("msg.txt")), kMessage) << c.name;
    EXPECT_EQ(PathExists(dir.At(kConfig)), c.configExists) << c.name;
    if (c.configExists) {
      EXPECT_EQ(ReadFileBytes(dir.At(kConfig)), "4701\r\n") << c.name;
    }
    EXPECT_FALSE(PathExists(dir.At(kRecord))) << c.name;
  }
}

TEST(PlantedLinkTest, LinkToAnOrdinaryNewFileIsFollowed) {
  TempDir dir;
  WriteFileBytes(dir.At("msg.txt"), kMessage);
  ASSERT_EQ(::mkdir(dir.At("sub").c_str(), 0755), 0);
  ASSERT_EQ(::symlink("sub/real.txt", dir.At("quote.txt").c_str()), 0);
  RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, "y1");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_FALSE(ReadFileBytes(dir.At("sub/real.txt")).empty());
  EXPECT_TRUE(PathExists(dir.At(kRecord)));
}

// The shell opens the redirected file before the run: screens written
// into the quote, or keys read from it, would mix with it.
TEST(PlantedLinkTest, QuotePathThatIsTheRedirectedOutputOrInputIsRefused) {
  {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    RunOptions options;
    options.args = {"msg.txt", "quote.txt"};
    options.keys = "y1";
    options.workDir = dir.path;
    options.stdoutPath = dir.At("quote.txt");
    EXPECT_EQ(RunCiteMaker(options).exitCode, 2) << "standard output";
    EXPECT_FALSE(PathExists(dir.At(kRecord)));
  }
  {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    WriteFileBytes(dir.At("quote.txt"), "y1");
    RunOptions options;
    options.args = {"msg.txt", "quote.txt"};
    options.workDir = dir.path;
    options.stdinPath = dir.At("quote.txt");
    EXPECT_EQ(RunCiteMaker(options).exitCode, 2) << "standard input";
    EXPECT_EQ(ReadFileBytes(dir.At("quote.txt")), "y1");
    EXPECT_FALSE(PathExists(dir.At(kRecord)));
  }
}

// A link planted at QUOTES.CRC: the record takes the name by a rename, so
// the link is replaced and what it led to is never written, created or
// removed; check mode then works on the record as ever.
TEST(PlantedLinkTest, RecordReplacesALinkAtItsName) {
  struct Case {
    const char* name;
    const char* target;
    bool victimExists;
  } cases[] = {
      {"link to a file", "victim.txt", true},
      {"dangling link", "victim.txt", false},
      {"link to a device", "/dev/full", false},
      {"link to the quote", "quote.txt", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    if (c.victimExists) WriteFileBytes(dir.At(c.target), "kept\r\n");
    ASSERT_EQ(::symlink(c.target, dir.At(kRecord).c_str()), 0);
    RunResult r = RunIn(dir, {"msg.txt", "quote.txt"}, "y1");
    // A quote named as the record's link target would be the record.
    if (std::string(c.target) == "quote.txt") {
      EXPECT_EQ(r.exitCode, 2);
      EXPECT_FALSE(PathExists(dir.At("quote.txt")));
      continue;
    }
    EXPECT_EQ(r.exitCode, 0);
    struct stat record {};
    ASSERT_EQ(::lstat(dir.At(kRecord).c_str(), &record), 0);
    EXPECT_TRUE(S_ISREG(record.st_mode));
    EXPECT_EQ(ReadFileBytes(dir.At(kRecord)), Fingerprint(ReadFileBytes(dir.At("quote.txt"))));
    if (c.victimExists) {
      EXPECT_EQ(ReadFileBytes(dir.At(c.target)), "kept\r\n");
    } else if (c.target[0] != '/') {
      EXPECT_FALSE(PathExists(dir.At(c.target)));
    }
    EXPECT_EQ(RunIn(dir, {"quote.txt", "/C"}).exitCode, 0);
    EXPECT_FALSE(PathExists(dir.At("quote.txt")));
  }
  struct stat device {};
  ASSERT_EQ(::stat("/dev/full", &device), 0);
  EXPECT_TRUE(S_ISCHR(device.st_mode));
}

// A record that matches the file named as the quote (here made so by
// giving it the bytes of a real quote) must still not delete it when it
// is the configuration or a link.
TEST(CheckModeDeletionTest, DeletesOnlyAPlainQuoteFile) {
  struct Case {
    const char* name;
    const char* quotePath;  // named in check mode
    bool asLink;            // quote.txt becomes a link to real.txt
  } cases[] = {
      {"the configuration", kConfig, false},
      {"a link to the quote", "quote.txt", true},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFileBytes(dir.At("msg.txt"), kMessage);
    ASSERT_EQ(RunIn(dir, {"msg.txt", "quote.txt"}, "y1").exitCode, 0);
    const std::string quote = ReadFileBytes(dir.At("quote.txt"));
    if (c.asLink) {
      ASSERT_EQ(::rename(dir.At("quote.txt").c_str(), dir.At("real.txt").c_str()), 0);
      ASSERT_EQ(::symlink("real.txt", dir.At("quote.txt").c_str()), 0);
    } else {
      WriteFileBytes(dir.At(c.quotePath), quote);
    }
    EXPECT_EQ(RunIn(dir, {c.quotePath, "/C"}).exitCode, 0) << c.name;
    EXPECT_TRUE(PathExists(dir.At(c.quotePath))) << c.name;
    if (c.asLink) {
      EXPECT_EQ(ReadFileBytes(dir.At("real.txt")), quote) << c.name;
    }
    EXPECT_FALSE(PathExists(dir.At(kRecord))) << c.name;  // a record is used once, as ever
  }
}

}  // namespace
