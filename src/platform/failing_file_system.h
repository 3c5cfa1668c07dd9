// A stand-in file system for tests: passes every call on to the real one,
// records what was called on which path, fails the calls that match a
// rule with the rule's errno, and raises a signal after the calls that
// match another (as if it arrived just then). Safe to call from the
// workers (Pread) while the run's own thread makes its calls.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

enum class FileCall {
  kOpen,
  kRead,
  kWrite,
  kClose,
  kUnlink,
  kStat,
  kLstat,
  kFstat,
  kRename,
  kReadlink,
  kFchmod,
  kFchown,
  kLseek,
  kFtruncate,
  kOpenat,
  kFstatat,
  kRenameat,
  kUnlinkat,
  kReadlinkat,
  kFdopendir,
  kReaddir,
  kClosedir,
  kPread,
  kFallocate,
  kFstatfs,
};
inline constexpr FileCall kLastFileCall = FileCall::kFstatfs;

std::string_view FileCallName(FileCall call);

struct FileFailure {
  FileCall call = FileCall::kOpen;
  // "" matches any; fd calls match the path their fd was opened on (a
  // folder's names, the folder's); the *at calls match the name as given,
  // relative to their folder; a path ending in '*' matches every path that
  // begins with what is before it (the names of new files made beside
  // another, "QUOTES.CRC.*").
  std::string path;
  int nth = 1;    // the nth matching call fails; 0: every one
  int error = 0;  // the errno it fails with
};

// After the nth matching call (0: every one) has been made, whatever it
// returned, the signal is raised: the program's handler sets its flag, and
// the program finds it at its next look.
struct SignalAfterCall {
  FileCall call = FileCall::kOpen;
  std::string path;  // as FileFailure's
  int nth = 1;
  int signal = 0;
};

struct RecordedCall {
  FileCall call;
  std::string path;
};

// A read or positional read, and whether its buffer started on a 64-byte
// boundary.
struct RecordedRead {
  std::string path;
  bool aligned = false;
};

class FailingFileSystem final : public FileSystem {
 public:
  std::vector<FileFailure> failures;
  std::vector<SignalAfterCall> signals;
  std::vector<RecordedCall> calls;  // every call, in order
  std::vector<RecordedRead> reads;  // every Read and Pread, in order
  // Writes that succeed move at most this many bytes (0: no limit), to
  // show that callers loop over short counts.
  std::size_t shortWrites = 0;

  int Open(const char* path, int flags, mode_t mode) override;
  ssize_t Read(int fd, void* buffer, std::size_t size) override;
  ssize_t Pread(int fd, void* buffer, std::size_t size, off_t offset) override;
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
  int Fallocate(int fd, int mode, off_t offset, off_t length) override;
  int Fstatfs(int fd, struct statfs* info) override;
  int Openat(int folder, const char* path, int flags, mode_t mode) override;
  int Fstatat(int folder, const char* path, struct stat* info, int flags) override;
  int Renameat(int fromFolder, const char* from, int toFolder, const char* to) override;
  int Unlinkat(int folder, const char* path, int flags) override;
  ssize_t Readlinkat(int folder, const char* path, char* buffer, std::size_t size) override;
  DIR* Fdopendir(int fd) override;
  struct dirent* Readdir(DIR* folder) override;
  int Closedir(DIR* folder) override;

 private:
  std::mutex lock_;  // over everything here, calls and the rules' counts
  std::map<int, std::string> openPaths_{{0, "<stdin>"}, {1, "<stdout>"}, {2, "<stderr>"}};
  std::map<DIR*, std::string> folderPaths_;
  std::map<std::size_t, int> matches_;        // failure index -> matching calls so far
  std::map<std::size_t, int> signalMatches_;  // signal index -> matching calls so far
  // Records the call; true (with errno set) when it is to fail.
  bool Fails(FileCall call, const std::string& path);
  // Raises the signals due after the call (errno kept).
  void AfterCall(FileCall call, const std::string& path);
  // The call on path, failed (failed's result; -1 or nullptr by default)
  // or passed on (real), and then AfterCall.
  template <typename Real>
  auto Through(FileCall call, const std::string& path, Real real) -> decltype(real());
  template <typename Real, typename Failed>
  auto Through(FileCall call, const std::string& path, Real real, Failed failed) -> decltype(real());
  std::string PathOf(int fd);
  void NoteOpen(int fd, const std::string& path);
  void NoteRead(const std::string& path, const void* buffer);
};
