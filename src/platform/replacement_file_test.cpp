#include "platform/replacement_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// CreateReplacement and CommitReplacement are tested through their
// callers (driver/file_failures_test.cpp, tests/leftover_names_test.cpp);
// here the rule for the names a killed run leaves.
namespace {

// The names a run killed before its rename leaves, and no other.
TEST(StaleNewFileTest, OnlyTheProgramsOwnPatternOfTheRunningUserOlderThanAnHour) {
  const long now = 1'700'000'000;
  struct stat file {};
  file.st_mode = S_IFREG | 0644;
  file.st_uid = geteuid();
  file.st_mtime = now - 3601;
  struct stat link = file;
  link.st_mode = S_IFLNK | 0777;
  struct stat folder = file;
  folder.st_mode = S_IFDIR | 0755;
  struct stat theirs = file;
  theirs.st_uid = geteuid() + 1;
  struct stat fresh = file;
  fresh.st_mtime = now - 3600;
  struct Case {
    const char* entry;
    const struct stat& info;
    bool stale;
  } cases[] = {
      {"QUOTES.CRC.Ab3xY9", file, true},        {"QUOTES.CRC.000000", file, true},
      {"QUOTES.CRC.Ab3xY9", fresh, false},      {"QUOTES.CRC.Ab3xY9", link, false},
      {"QUOTES.CRC.Ab3xY9", folder, false},     {"QUOTES.CRC.Ab3xY9", theirs, false},
      {"QUOTES.CRC.Ab3xY", file, false},        {"QUOTES.CRC.Ab3xY90", file, false},
      {"QUOTES.CRC.Ab3-Y9", file, false},       {"QUOTES.CRC.Ab3.Y9", file, false},
      {"QUOTES.CRCxAb3xY9", file, false},       {"quotes.crc.Ab3xY9", file, false},
      {"XQUOTES.CRC.Ab3x", file, false},        {"QUOTES.CRC", file, false},
      {"QUOTES.CRC.Ab3x\xc3\xa9", file, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStaleNewFile(c.entry, "QUOTES.CRC", c.info, now), c.stale) << c.entry;
  }
}

}  // namespace
