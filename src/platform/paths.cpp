/*
 * Splits paths at their last slash, follows symbolic links one step at a time and compares files
 * by device and inode. NamesSameFile builds on the rest: it follows both paths to their ends,
 * compares the files there, and falls back to folder and name when neither exists.
 */
#include "platform/paths.h"

#include <fcntl.h>

#include <cerrno>
#include <climits>

#include "platform/file_system.h"

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  // Cutting at slash 0 would leave an empty folder for "/quote.txt".
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

int ReadLinkIn(int folderFd, const std::string& name, std::string& target) {
  char bytes[PATH_MAX];
  ssize_t n = Files().Readlinkat(folderFd, name.c_str(), bytes, sizeof bytes);
  if (n < 0) return errno;
  if (n == 0 || static_cast<std::size_t>(n) == sizeof bytes) return ENAMETOOLONG;  // empty, or perhaps cut short
  target.assign(bytes, static_cast<std::size_t>(n));
  return 0;
}

bool ReadLinkTarget(const std::string& linkPath, std::string& target) {
  std::string next;
  if (int error = ReadLinkIn(AT_FDCWD, linkPath, next); error != 0) {
    errno = error;
    return false;
  }
  // front() needs a target that is not empty, which ReadLinkIn ensures. "../missing.txt" in
  // "sub/dangling" gives "sub/../missing.txt"; the ".." stays in the text.
  target = next.front() == '/' ? next : FolderOf(linkPath) + "/" + next;
  return true;
}

std::string FollowLinks(const std::string& path) {
  std::string current = path;
  for (int i = 0; i < kKernelLinkLimit; ++i) {
    struct stat info {};
    // A missing file ends the walk as well: its path is where a new file would be made.
    if (Files().Lstat(current.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return current;
    std::string next;
    if (!ReadLinkTarget(current, next)) return current;
    current = next;
  }
  return current;
}

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

bool SameNameInSameFolder(const std::string& a, const std::string& b) {
  if (NameOf(a) != NameOf(b)) return false;
  struct stat folderA {};
  struct stat folderB {};
  return Files().Stat(FolderOf(a).c_str(), &folderA) == 0 && Files().Stat(FolderOf(b).c_str(), &folderB) == 0 &&
         SameFile(folderA, folderB);
}

bool NamesSameFile(const std::string& a, const std::string& b) {
  std::string endA = FollowLinks(a);
  std::string endB = FollowLinks(b);
  struct stat fileA {};
  struct stat fileB {};
  bool existsA = Files().Stat(endA.c_str(), &fileA) == 0;
  bool existsB = Files().Stat(endB.c_str(), &fileB) == 0;
  // When just one of them exists they cannot be the same file, so names are compared only when
  // both are missing.
  if (existsA || existsB) return existsA && existsB && SameFile(fileA, fileB);
  return SameNameInSameFolder(endA, endB);
}
