// A stand-in file system for tests: passes every call on to the real one,
// records what was called on which path, and fails the calls that match a
// rule with the rule's errno.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

enum class FileCall {
  kOpen, kRead, kWrite, kClose, kUnlink, kStat, kLstat, kFstat, kRename, kReadlink,
  kFchmod, kFchown, kLseek, kFtruncate,
};
inline constexpr FileCall kLastFileCall = FileCall::kFtruncate;

std::string_view FileCallName(FileCall call);

struct FileFailure {
  FileCall call = FileCall::kOpen;
  // "" matches any; fd calls match the path their fd was opened on; a
  // path ending in '*' matches every path that begins with what is before
  // it (the names of new files made beside another, "QUOTES.CRC.*").
  std::string path;
  int nth = 1;       // the nth matching call fails; 0: every one
  int error = 0;     // the errno it fails with
};

struct RecordedCall {
  FileCall call;
  std::string path;
};

class FailingFileSystem final : public FileSystem {
 public:
  std::vector<FileFailure> failures;
  std::vector<RecordedCall> calls;  // every call, in order
  // Writes that succeed move at most this many bytes (0: no limit), to
  // show that callers loop over short counts.
  std::size_t shortWrites = 0;

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, std::size_t size) override;
  ssize_t Write(int fd, const void* bytes, std::size_t size) override;
  int Close(int fd) override;
  int Unlink(const char* path) override;
  int Stat(const char* path, struct stat* info) override;
  int Lstat(const char* path, struct stat* info) override;
  int Fstat(int fd, struct stat* info) override;
  int Rename(const char* from, const char* to) override;
  ssize_t Readlink(const char* path, char* buffer, std::size_t size) override;
  int Fchmod(int fd, mode_t mode) override;
  int Fchown(int fd, uid_t owner, gid_t group) override;
  off_t Lseek(int fd, off_t offset, int whence) override;
  int Ftruncate(int fd, off_t length) override;

 private:
  std::map<int, std::string> openPaths_{{0, "<stdin>"}, {1, "<stdout>"}, {2, "<stderr>"}};
  std::map<std::size_t, int> matches_;  // failure index -> matching calls so far
  // Records the call; true (with errno set) when it is to fail.
  bool Fails(FileCall call, const std::string& path);
  std::string PathOf(int fd) const;
};
