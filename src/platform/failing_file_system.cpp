/*
 * Puts a set of failure rules in front of the real file system. Each operation first goes through
 * Fails, which logs the call and looks for a rule that applies; on a hit the operation returns -1
 * with the rule's errno, otherwise it goes on to RealFileSystem. Open remembers the path behind
 * each descriptor, so that later calls on the descriptor can be logged and matched by path.
 */
#include "platform/failing_file_system.h"

#include <cerrno>

std::string_view FileCallName(FileCall call) {
  // Indexed by the enum's value, so the order must stay that of FileCall, and a new call needs its
  // name at the same place.
  static constexpr std::string_view kNames[] = {"open",   "read",     "write",  "close",  "unlink",
                                                "stat",   "lstat",    "fstat",  "rename", "readlink",
                                                "fchmod", "fchown",   "lseek",  "ftruncate"};
  return kNames[static_cast<int>(call)];
}

namespace {

// With "QUOTES.CRC.*" the first 11 characters are compared: "QUOTES.CRC.1" matches, while
// "QUOTES.CRC" is one character short and does not. A lone "*" matches every path.
bool PathMatches(const std::string& pattern, const std::string& path) {
  if (pattern.empty()) return true;
  if (pattern.back() != '*') return pattern == path;
  return path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0;
}

}  // namespace

bool FailingFileSystem::Fails(FileCall call, const std::string& path) {
  // Logged before the rules are tried, so calls that are made to fail appear in the list too.
  calls.push_back({call, path});
  for (std::size_t i = 0; i < failures.size(); ++i) {
    const FileFailure& failure = failures[i];
    if (failure.call != call || !PathMatches(failure.path, path)) continue;
    // Counts per rule, by its index, so rules should not be reordered or removed once calls have
    // been made. With nth 2 the first match passes, the second fails and the third passes again. A
    // call failed by an earlier rule is not counted by the later ones.
    int seen = ++matches_[i];
    if (failure.nth == 0 || failure.nth == seen) {
      errno = failure.error;
      return true;
    }
  }
  return false;
}

std::string FailingFileSystem::PathOf(int fd) const {
  auto found = openPaths_.find(fd);
  // A descriptor that was not opened through this object, or is closed already, gets a made-up
  // name such as "<fd 7>".
  return found != openPaths_.end() ? found->second : "<fd " + std::to_string(fd) + ">";
}

int FailingFileSystem::Open(const char* path, int flags, mode_t mode) {
  if (Fails(FileCall::kOpen, path)) return -1;
  int fd = RealFileSystem().Open(path, flags, mode);
  // Overwrites an older entry, since the system hands out descriptor numbers again after a close.
  if (fd >= 0) openPaths_[fd] = path;
  return fd;
}

ssize_t FailingFileSystem::Read(int fd, void* buffer, std::size_t size) {
  if (Fails(FileCall::kRead, PathOf(fd))) return -1;
  return RealFileSystem().Read(fd, buffer, size);
}

ssize_t FailingFileSystem::Write(int fd, const void* bytes, std::size_t size) {
  if (Fails(FileCall::kWrite, PathOf(fd))) return -1;
  // With a limit of 3, a caller writing 10 bytes has to come back for them in steps of 3, 3, 3 and
  // 1.
  if (shortWrites != 0 && size > shortWrites) size = shortWrites;
  return RealFileSystem().Write(fd, bytes, size);
}

int FailingFileSystem::Close(int fd) {
  // Looked up before the entry is erased, as the log and the rules still need the path.
  std::string path = PathOf(fd);
  openPaths_.erase(fd);
  if (Fails(FileCall::kClose, path)) {
    // The real close may change errno, so the rule's value is kept and put back.
    int error = errno;
    RealFileSystem().Close(fd);  // a failed close still releases the descriptor
    errno = error;
    return -1;
  }
  return RealFileSystem().Close(fd);
}

int FailingFileSystem::Unlink(const char* path) {
  if (Fails(FileCall::kUnlink, path)) return -1;
  return RealFileSystem().Unlink(path);
}

int FailingFileSystem::Stat(const char* path, struct stat* info) {
  if (Fails(FileCall::kStat, path)) return -1;
  return RealFileSystem().Stat(path, info);
}

int FailingFileSystem::Lstat(const char* path, struct stat* info) {
  if (Fails(FileCall::kLstat, path)) return -1;
  return RealFileSystem().Lstat(path, info);
}

int FailingFileSystem::Fstat(int fd, struct stat* info) {
  if (Fails(FileCall::kFstat, PathOf(fd))) return -1;
  return RealFileSystem().Fstat(fd, info);
}

int FailingFileSystem::Rename(const char* from, const char* to) {
  // Only the old name is logged and matched; a rule on the new name has no effect here.
  if (Fails(FileCall::kRename, from)) return -1;
  return RealFileSystem().Rename(from, to);
}

ssize_t FailingFileSystem::Readlink(const char* path, char* buffer, std::size_t size) {
  if (Fails(FileCall::kReadlink, path)) return -1;
  return RealFileSystem().Readlink(path, buffer, size);
}

int FailingFileSystem::Fchmod(int fd, mode_t mode) {
  if (Fails(FileCall::kFchmod, PathOf(fd))) return -1;
  return RealFileSystem().Fchmod(fd, mode);
}

int FailingFileSystem::Fchown(int fd, uid_t owner, gid_t group) {
  if (Fails(FileCall::kFchown, PathOf(fd))) return -1;
  return RealFileSystem().Fchown(fd, owner, group);
}

off_t FailingFileSystem::Lseek(int fd, off_t offset, int whence) {
  if (Fails(FileCall::kLseek, PathOf(fd))) return -1;
  return RealFileSystem().Lseek(fd, offset, whence);
}

int FailingFileSystem::Ftruncate(int fd, off_t length) {
  if (Fails(FileCall::kFtruncate, PathOf(fd))) return -1;
  return RealFileSystem().Ftruncate(fd, length);
}
