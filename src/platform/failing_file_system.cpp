/*
 * Sends each file call through one funnel: a public method finds the path that stands for the
 * call, Through lets Fails record it and decide whether it is refused, then either the real call
 * or a failure result is produced, and AfterCall raises the signals due. Calls that carry only a
 * descriptor or a folder handle get their path from two maps, which opening and closing keep up to
 * date. One mutex covers the maps, records and counts, but it is not held during the real call, so
 * a slow read on one thread does not hold up the others.
 */
#include "platform/failing_file_system.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <type_traits>

#include "platform/aligned_bytes.h"

// The enumerator's value is the index, so the names must stand in the enum's order: kPread is 22
// and picks "pread".
std::string_view FileCallName(FileCall call) {
  static constexpr std::string_view kNames[] = {
      "open",       "read",      "write",   "close",    "unlink",    "stat",      "lstat",   "fstat",    "rename",
      "readlink",   "fchmod",    "fchown",  "lseek",    "ftruncate", "openat",    "fstatat", "renameat", "unlinkat",
      "readlinkat", "fdopendir", "readdir", "closedir", "pread",     "fallocate", "fstatfs"};
  // kFstatfs is 24, so 25 names are required. This catches a missing name but not two that are
  // swapped, and it relies on kLastFileCall being the last enumerator.
  static_assert(std::size(kNames) == static_cast<std::size_t>(kLastFileCall) + 1);
  return kNames[static_cast<int>(call)];
}

namespace {

bool PathMatches(const std::string& pattern, const std::string& path) {
  if (pattern.empty()) return true;
  if (pattern.back() != '*') return pattern == path;
  // Compares only what stands before the star: "QUOTES.CRC.*" checks 11 characters, so
  // "QUOTES.CRC.1" matches and the shorter "QUOTES.CRC" does not. A lone "*" compares nothing and
  // matches every path.
  return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
}

// A failed close still releases the descriptor, as the real one does.
template <typename Release>
int FailedRelease(Release release) {
  // Fails has already put the rule's errno in place, and the real release may overwrite it, so it
  // is saved and put back for the caller.
  int error = errno;
  release();
  errno = error;
  return -1;
}

}  // namespace

bool FailingFileSystem::Fails(FileCall call, const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  // Recorded before the rules are looked at, so refused calls are in the list too.
  calls.push_back({call, path});
  for (std::size_t i = 0; i < failures.size(); ++i) {
    const FileFailure& failure = failures[i];
    if (failure.call != call || !PathMatches(failure.path, path)) continue;
    // Counts belong to a rule's position in the list, so rules should not be reordered or removed
    // once calls have been made. A rule that matches but is not due lets the search go on; the
    // first one due ends it, and later rules do not count that call. With two rules on the same
    // write, nth 1 and nth 2, the first write fails by the first rule and the third by the second.
    int seen = ++matches_[i];
    if (failure.nth == 0 || failure.nth == seen) {
      errno = failure.error;
      return true;
    }
  }
  return false;
}

void FailingFileSystem::AfterCall(FileCall call, const std::string& path) {
  // The caller reads errno after this returns, and kill or a signal handler may change it in
  // between.
  int error = errno;
  std::lock_guard<std::mutex> guard(lock_);
  // Unlike the search in Fails, this one does not stop at a rule that is due: each matching rule
  // counts the call, and one call can raise several signals.
  for (std::size_t i = 0; i < signals.size(); ++i) {
    const SignalAfterCall& due = signals[i];
    if (due.call != call || !PathMatches(due.path, path)) continue;
    int seen = ++signalMatches_[i];
    // To the process, not the calling thread: a worker blocks every
    // signal, and the run's own thread takes it as it would from outside.
    if (due.nth == 0 || due.nth == seen) ::kill(::getpid(), due.signal);
  }
  errno = error;
}

template <typename Real>
auto FailingFileSystem::Through(FileCall call, const std::string& path, Real real) -> decltype(real()) {
  using Result = decltype(real());
  // The result's type picks the failure value: nullptr for the folder calls that return pointers,
  // -1 for the rest. The choice is made at compile time because neither cast compiles for the
  // other kind of type.
  return Through(call, path, real, [] {
    if constexpr (std::is_pointer_v<Result>) {
      return static_cast<Result>(nullptr);
    } else {
      return static_cast<Result>(-1);
    }
  });
}

template <typename Real, typename Failed>
auto FailingFileSystem::Through(FileCall call, const std::string& path, Real real, Failed failed) -> decltype(real()) {
  // Only one of the two runs, so a refused call never reaches the real file system unless its
  // failed function does so itself, as the closing calls' do. AfterCall follows in both cases.
  decltype(real()) result = Fails(call, path) ? failed() : real();
  AfterCall(call, path);
  return result;
}

std::string FailingFileSystem::PathOf(int fd) {
  std::lock_guard<std::mutex> guard(lock_);
  auto found = openPaths_.find(fd);
  // A descriptor that was not opened through here still gets a name, such as "<fd 7>", which rules
  // can match. The path is returned as a copy, since another thread may change the map once the
  // lock is released.
  return found != openPaths_.end() ? found->second : "<fd " + std::to_string(fd) + ">";
}

void FailingFileSystem::NoteOpen(int fd, const std::string& path) {
  std::lock_guard<std::mutex> guard(lock_);
  // A failed open returns -1 and leaves no entry; a number handed out again replaces its old path.
  if (fd >= 0) openPaths_[fd] = path;
}

int FailingFileSystem::Open(const char* path, int flags, mode_t mode) {
  int fd = Through(FileCall::kOpen, path, [&] { return RealFileSystem().Open(path, flags, mode); });
  NoteOpen(fd, path);
  return fd;
}

void FailingFileSystem::NoteRead(const std::string& path, const void* buffer) {
  std::lock_guard<std::mutex> guard(lock_);
  reads.push_back({path, BytesToReadAlignment(buffer) == 0});
}

ssize_t FailingFileSystem::Read(int fd, void* buffer, std::size_t size) {
  std::string path = PathOf(fd);
  // Noted before the call is made, so a read that is refused or fails is listed as well.
  NoteRead(path, buffer);
  return Through(FileCall::kRead, path, [&] { return RealFileSystem().Read(fd, buffer, size); });
}

ssize_t FailingFileSystem::Pread(int fd, void* buffer, std::size_t size, off_t offset) {
  std::string path = PathOf(fd);
  NoteRead(path, buffer);
  return Through(FileCall::kPread, path, [&] { return RealFileSystem().Pread(fd, buffer, size, offset); });
}

ssize_t FailingFileSystem::Write(int fd, const void* bytes, std::size_t size) {
  return Through(FileCall::kWrite, PathOf(fd), [&] {
    // With shortWrites 4, a caller looping over 10 bytes makes writes of 4, 4 and 2, and each
    // counts as a call of its own for the rules.
    return RealFileSystem().Write(fd, bytes, shortWrites != 0 && size > shortWrites ? shortWrites : size);
  });
}

int FailingFileSystem::Close(int fd) {
  std::string path = PathOf(fd);
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Erased before the real close: once that is done, another open may get the same number, and a
    // later erase would drop the new file's entry.
    openPaths_.erase(fd);
  }
  return Through(
      FileCall::kClose, path, [&] { return RealFileSystem().Close(fd); },
      [&] { return FailedRelease([&] { RealFileSystem().Close(fd); }); });
}

int FailingFileSystem::Unlink(const char* path) {
  return Through(FileCall::kUnlink, path, [&] { return RealFileSystem().Unlink(path); });
}

int FailingFileSystem::Stat(const char* path, struct stat* info) {
  return Through(FileCall::kStat, path, [&] { return RealFileSystem().Stat(path, info); });
}

int FailingFileSystem::Lstat(const char* path, struct stat* info) {
  return Through(FileCall::kLstat, path, [&] { return RealFileSystem().Lstat(path, info); });
}

int FailingFileSystem::Fstat(int fd, struct stat* info) {
  return Through(FileCall::kFstat, PathOf(fd), [&] { return RealFileSystem().Fstat(fd, info); });
}

int FailingFileSystem::Rename(const char* from, const char* to) {
  // Matched and recorded by the old name only. Descriptors already open on the file also keep the
  // path they were opened with.
  return Through(FileCall::kRename, from, [&] { return RealFileSystem().Rename(from, to); });
}

ssize_t FailingFileSystem::Readlink(const char* path, char* buffer, std::size_t size) {
  return Through(FileCall::kReadlink, path, [&] { return RealFileSystem().Readlink(path, buffer, size); });
}

int FailingFileSystem::Fchmod(int fd, mode_t mode) {
  return Through(FileCall::kFchmod, PathOf(fd), [&] { return RealFileSystem().Fchmod(fd, mode); });
}

int FailingFileSystem::Fchown(int fd, uid_t owner, gid_t group) {
  return Through(FileCall::kFchown, PathOf(fd), [&] { return RealFileSystem().Fchown(fd, owner, group); });
}

off_t FailingFileSystem::Lseek(int fd, off_t offset, int whence) {
  return Through(FileCall::kLseek, PathOf(fd), [&] { return RealFileSystem().Lseek(fd, offset, whence); });
}

int FailingFileSystem::Ftruncate(int fd, off_t length) {
  return Through(FileCall::kFtruncate, PathOf(fd), [&] { return RealFileSystem().Ftruncate(fd, length); });
}

int FailingFileSystem::Fallocate(int fd, int mode, off_t offset, off_t length) {
  return Through(FileCall::kFallocate, PathOf(fd),
                 [&] { return RealFileSystem().Fallocate(fd, mode, offset, length); });
}

int FailingFileSystem::Fstatfs(int fd, struct statfs* info) {
  return Through(FileCall::kFstatfs, PathOf(fd), [&] { return RealFileSystem().Fstatfs(fd, info); });
}

int FailingFileSystem::Openat(int folder, const char* path, int flags, mode_t mode) {
  int fd = Through(FileCall::kOpenat, path, [&] { return RealFileSystem().Openat(folder, path, flags, mode); });
  NoteOpen(fd, path);
  return fd;
}

int FailingFileSystem::Fstatat(int folder, const char* path, struct stat* info, int flags) {
  return Through(FileCall::kFstatat, path, [&] { return RealFileSystem().Fstatat(folder, path, info, flags); });
}

int FailingFileSystem::Renameat(int fromFolder, const char* from, int toFolder, const char* to) {
  return Through(FileCall::kRenameat, from, [&] { return RealFileSystem().Renameat(fromFolder, from, toFolder, to); });
}

int FailingFileSystem::Unlinkat(int folder, const char* path, int flags) {
  return Through(FileCall::kUnlinkat, path, [&] { return RealFileSystem().Unlinkat(folder, path, flags); });
}

ssize_t FailingFileSystem::Readlinkat(int folder, const char* path, char* buffer, std::size_t size) {
  return Through(FileCall::kReadlinkat, path, [&] { return RealFileSystem().Readlinkat(folder, path, buffer, size); });
}

DIR* FailingFileSystem::Fdopendir(int fd) {
  // Looked up first because the entry moves from the descriptor to the folder handle on success.
  // On failure the descriptor is still the caller's and keeps its entry.
  std::string path = PathOf(fd);
  DIR* folder = Through(FileCall::kFdopendir, path, [&] { return RealFileSystem().Fdopendir(fd); });
  if (folder != nullptr) {
    std::lock_guard<std::mutex> guard(lock_);
    openPaths_.erase(fd);  // the folder's now
    folderPaths_[folder] = path;
  }
  return folder;
}

struct dirent* FailingFileSystem::Readdir(DIR* folder) {
  std::string path;
  {
    std::lock_guard<std::mutex> guard(lock_);
    path = folderPaths_[folder];
  }
  // A refused call returns nullptr just as the end of the folder does; only errno tells them
  // apart, so a caller has to clear it beforehand.
  return Through(FileCall::kReaddir, path, [&] { return RealFileSystem().Readdir(folder); });
}

int FailingFileSystem::Closedir(DIR* folder) {
  std::string path;
  {
    std::lock_guard<std::mutex> guard(lock_);
    path = folderPaths_[folder];
    // Dropped before the real closedir, since a folder opened later may be given the same address.
    folderPaths_.erase(folder);
  }
  return Through(
      FileCall::kClosedir, path, [&] { return RealFileSystem().Closedir(folder); },
      [&] { return FailedRelease([&] { RealFileSystem().Closedir(folder); }); });
}
